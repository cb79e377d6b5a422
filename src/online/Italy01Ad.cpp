/*
 * Shows a promotional panel for the Italy01 pack and waits until it is answered or closed. Show
 * checks the connection, fills in text and picture, then polls the shared Result once per frame.
 * The button handlers set Result and call Hide, which ends that wait, and Show finally stores the
 * shown mark.
 */
#include "online/Italy01Ad.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/Database.h"
#include "ui/TermCatalog.h"

using e_DialogResult = Menus::e_DialogResult;
using e_Menu = Menus::e_Menu;

Italy01Ad* Italy01Ad::Instance() {
  if (Italy01Ad* cached = instance.Get()) return cached;
  // Registers the cleanup once; ClearStatics resets the flag, so the next uncached lookup
  // registers it again.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&Italy01Ad::ClearStatics);
  }
  Italy01Ad* found = engine::GameObject::FindObjectOfType<Italy01Ad>(true);
  instance.Reset(found);
  return found;
}

bool Italy01Ad::Shown() { return engine::PlainStore::Instance().Has(c_ShownKey); }

// Passing false changes nothing: a stored mark is not removed here.
void Italy01Ad::Shown(bool value) {
  if (value) (void)engine::PlainStore::Instance().SetBool(c_ShownKey, true);
}

engine::Routine Italy01Ad::Show(bool force) {
  // Without force the panel is not shown, whatever the stored mark says.
  if (!force || !Instance()) co_return;

  co_await Database::iCheckNetworkConnection(false, true);
  Database* database = Database::Instance();
  if (!database || !database->m_connected.value_or(false)) co_return;
  Italy01Ad* panel = Instance();  // the wait may have outlived it
  if (!panel || !Menus::GetMenuObj(e_Menu::Italy01Ad)) co_return;

  // The translation is data, not a pattern: only its one placeholder is filled.
  std::string text = TermCatalog::Translate("Expansions/Italy01_Ad");
  if (const std::size_t at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, TermCatalog::Translate("Expansions/Italy01_Title"));
  if (engine::Text* label = panel->m_text.Get()) label->SetText(text);
  if (engine::Image* image = panel->m_promoImage.Get()) {
    image->SetSprite(engine::Resources::Load<engine::Sprite>(c_imageName));
    image->SetColor(engine::Color::White());
  }
  // Must be reset before the wait, or the answer from an earlier showing would end it at once.
  Result = e_DialogResult::Null;
  Menus::ShowMenu(e_Menu::Italy01Ad);
  while (Result == e_DialogResult::Null && Menus::IsShowing(e_Menu::Italy01Ad)) co_await engine::NextFrame();
  // Reached however the panel was closed, with or without an answer; the early exits above leave
  // the mark unset.
  Shown(true);
}

void Italy01Ad::Hide() {
  if (Italy01Ad* panel = Instance()) {
    // The picture is released before the unload below, so that the panel no longer holds it in
    // use.
    if (engine::Image* image = panel->m_promoImage.Get()) image->SetSprite(nullptr);
  }
  Menus::HideMenu(e_Menu::Italy01Ad);
  if (engine::Engine::HasCurrent()) engine::Resources::Current().UnloadUnusedAssets();
}

// Either answer closes the panel: an answer that left it open would hold the start-up on it.
void Italy01Ad::NoClicked() {
  Result = e_DialogResult::No;
  Hide();
}

void Italy01Ad::YesClicked() {
  Result = e_DialogResult::Yes;
  Hide();
}

void Italy01Ad::OnDestroy() {
  // Only the cached panel clears the cache, so destroying another one leaves it intact.
  if (instance == this) instance.Reset();
}

void Italy01Ad::ClearStatics() {
  s_clearRegistered = false;
  instance.Reset();
  Result = e_DialogResult::Null;
}

void Italy01Ad::RegisterType() {
  engine::TypeRegistry::Register<Italy01Ad>("Italy01Ad")
      .Base<Menu>()
      .Field("m_text", &Italy01Ad::m_text)
      .Field("m_promoImage", &Italy01Ad::m_promoImage)
      .Method("NoClicked", &Italy01Ad::NoClicked)
      .Method("YesClicked", &Italy01Ad::YesClicked);
}
