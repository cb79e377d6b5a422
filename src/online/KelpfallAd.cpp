/*
 * Runs a start-up offer as a routine: Show goes through the launch and connection tests, loads the
 * picture, opens the panel and then checks Result once a frame. The button handlers run outside
 * that routine and reach it through the static Result, which they set before calling Hide. The
 * panel found in the scene is cached in a static reference that OnDestroy and ClearStatics empty
 * again.
 */
#include "online/KelpfallAd.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/platform/Config.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Image.h"
#include "foundation/GameState.h"
#include "foundation/Stats.h"
#include "online/Database.h"

using e_DialogResult = Menus::e_DialogResult;
using e_Menu = Menus::e_Menu;

KelpfallAd* KelpfallAd::Instance() {
  if (KelpfallAd* cached = instance.Get()) return cached;
  // ClearStatics lowers this flag again, so the first uncached lookup after a clear registers the
  // callback anew.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&KelpfallAd::ClearStatics);
  }
  engine::GameObject* obj = engine::GameObject::FindIncludingInactive(c_ObjectName);
  KelpfallAd* found = obj ? obj->GetComponent<KelpfallAd>() : nullptr;
  // A failed lookup stores null, so the next call searches the scene again instead of remembering
  // the miss.
  instance.Reset(found);
  return found;
}

bool KelpfallAd::Shown() { return engine::PlainStore::Instance().Has(c_ShownKey); }

void KelpfallAd::Shown(bool value) {
  if (!value) return;
  if (engine::StorageResult stored = engine::PlainStore::Instance().SetBool(c_ShownKey, true); !stored)
    engine::Log::Warning(std::string("Could not store ") + c_ShownKey + ": " + stored.message);
}

std::string KelpfallAd::StoreLink() { return engine::Config::Get("OtherGameStoreLink", ""); }

engine::Routine KelpfallAd::Show(bool force) {
  // With c_FirstLaunch at 5, a launch count of 4 stops here and 5 goes on. Forcing skips both
  // tests but not the connection check below.
  if (!force && (Shown() || Stats::GamesLaunches() < c_FirstLaunch)) co_return;

  co_await Database::iCheckNetworkConnection(false, true);
  Database* database = Database::Instance();
  if (!database || !database->m_connected.value_or(false)) co_return;

  auto picture = engine::Resources::Load<engine::Sprite>(c_ImageName);
  if (!picture) {
    engine::Log::Error("Failed to load Kelpfall Ad image");
    co_return;
  }
  // Without the panel nobody could answer: the start-up goes on, and the panel is offered
  // again at the next launch.
  KelpfallAd* panel = Instance();
  engine::Image* image = panel ? panel->m_promoImage.Get() : nullptr;
  if (!image || !Menus::GetMenuObj(e_Menu::KelpfallAd)) {
    engine::Log::Warning("No Kelpfall panel in this scene: the panel is skipped");
    co_return;
  }
  image->SetSprite(std::move(picture));
  image->SetColor(engine::Color::White());
  // Result is static and may still hold an earlier answer. Left at Yes, it would end the wait
  // below at once and open the store page.
  Result = e_DialogResult::Null;
  Menus::ShowMenu(e_Menu::KelpfallAd);
  Shown(true);

  // Another screen taking its place ends the wait as well: nobody can answer it any more.
  while (Result == e_DialogResult::Null && Menus::IsShowing(e_Menu::KelpfallAd)) co_await engine::NextFrame();
  if (Result != e_DialogResult::Yes) co_return;
  engine::Platform::OpenUrl(StoreLink());
  GameState::State(e_GameState::MainMenu);
  co_await engine::NextFrame();
}

void KelpfallAd::Hide() {
  if (KelpfallAd* panel = Instance()) {
    // The image holds the picture that Show moved into it, so it has to let go before
    // UnloadUnusedAssets runs.
    if (engine::Image* image = panel->m_promoImage.Get()) image->SetSprite(nullptr);
  }
  Menus::HideMenu(e_Menu::KelpfallAd);
  if (engine::Engine::HasCurrent()) engine::Resources::Current().UnloadUnusedAssets();
}

void KelpfallAd::YesClicked() {
  Result = e_DialogResult::Yes;
  Hide();
}

void KelpfallAd::NoClicked() {
  Result = e_DialogResult::No;
  Hide();
}

void KelpfallAd::OnDestroy() {
  // Only the cached panel empties the cache; another one being destroyed leaves it alone.
  if (instance == this) instance.Reset();
}

void KelpfallAd::ClearStatics() {
  s_clearRegistered = false;
  instance.Reset();
  Result = e_DialogResult::Null;
}

void KelpfallAd::RegisterType() {
  engine::TypeRegistry::Register<KelpfallAd>("KelpfallAd")
      .Base<Menu>()
      .Field("m_promoImage", &KelpfallAd::m_promoImage)
      .Method("YesClicked", &KelpfallAd::YesClicked)
      .Method("NoClicked", &KelpfallAd::NoClicked);
}
