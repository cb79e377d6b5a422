/*
 * Drives the war-bond screen from opening to closing. Init fills it and records the instance that
 * the static entry points work on; until it has run, they find no screen and skip the parts that
 * need one. A row button locks the input and starts the advert routine, which polls until the
 * advert has ended and then opens the screen again with the same back target. Close drops the
 * poster, while the advert subscription lasts until OnDestroy.
 */
#include "ui/MenuBuyBonds.h"

#include <string>

#include "combat/Player.h"
#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameState.h"
#include "foundation/SoundManager.h"
#include "online/Adverts.h"
#include "online/WarBonds.h"
#include "scenery/LensFlare.h"

using e_Menu = Menus::e_Menu;

MenuBuyBonds* MenuBuyBonds::Instance() { return s_instance.Get(); }

// Menus::PreviousMenu is written after ShowMenu, so the caller's back screen is what it holds when
// Show returns, whatever the switch put there.
void MenuBuyBonds::Show(e_Menu backMenu) {
  s_backMenu = backMenu;
  Menus::ShowMenu(e_Menu::BuyBonds);
  Menus::PreviousMenu = backMenu;
}

void MenuBuyBonds::Show() {
  // Read before ShowMenu: after the switch, the current screen would no longer be the one to go
  // back to.
  s_backMenu = Menus::CurrentMenu;
  Menus::ShowMenu(e_Menu::BuyBonds);
}

void MenuBuyBonds::Hide() {
  // Ends an iWatchAd that is still waiting; otherwise its closing Show would bring the hidden
  // screen back. The busy state it leaves behind is lifted by the next Init.
  if (MenuBuyBonds* screen = Instance()) screen->StopAllRoutines();
  Menus::HideMenu(e_Menu::BuyBonds);
}

bool MenuBuyBonds::Interactable() {
  MenuBuyBonds* screen = Instance();
  auto* group = screen ? screen->GetGameObject().GetComponent<engine::CanvasGroup>() : nullptr;
  // A screen without a CanvasGroup also counts as taking no input.
  return group && group->Interactable();
}

void MenuBuyBonds::Interactable(bool value) {
  MenuBuyBonds* screen = Instance();
  if (!screen) return;
  if (auto* group = screen->GetGameObject().GetComponent<engine::CanvasGroup>()) group->SetInteractable(value);
  if (engine::GameObject* overlay = screen->m_busyOverlay.Get()) overlay->SetActive(!value);
}

void MenuBuyBonds::SetCoins() {
  if (engine::Text* label = m_bondsText.Get()) label->SetText(std::to_string(Player::Coins()));
}

// The flare is looked up below the balance label and is optional. The sound plays even when there
// is no screen to update.
void MenuBuyBonds::AddCoins() {
  MenuBuyBonds* screen = Instance();
  if (screen) {
    screen->SetCoins();
    engine::Text* label = screen->m_bondsText.Get();
    engine::Transform* flare =
        label ? Extensions::FindRecursive(label->GetGameObject().GetTransform(), "LensFlare") : nullptr;
    if (auto* lensFlare = flare ? flare->GetGameObject().GetComponent<LensFlare>() : nullptr) lensFlare->Play();
  }
  SoundManager::PlayClip("Purchase01");
}

void MenuBuyBonds::Button_BuyBonds(int index) {
  Interactable(false);
  BuyBonds(index);
}

void MenuBuyBonds::BuyBonds(int index) {
  if (index == 0) StartRoutine(iWatchAd());
}

engine::Routine MenuBuyBonds::iWatchAd() {
  Interactable(false);
  Adverts::ShowAd(Adverts::e_reward::Bonds);
  // At least one frame passes before ShowAdComplete is first asked, even if the advert ends at
  // once.
  co_await engine::NextFrame();
  while (!Adverts::ShowAdComplete()) co_await engine::NextFrame();
  Show(s_backMenu);
  Interactable(true);
}

void MenuBuyBonds::AdPlayed() {
  // The event can unlock the screen before iWatchAd sees the advert as complete; setting the same
  // state twice does no harm.
  Interactable(true);
  GUIDebug::Log("Ad Played.");
}

void MenuBuyBonds::Init() {
  s_instance.Reset(this);
  GUIDebug::Log("MenuBuyBonds.init() GameState: {0}  InGame: {1} CurrentMenu: {2}",
                {GameState::StateName(GameState::State()), GameState::InGame(), Menus::MenuName(Menus::CurrentMenu)});
  SetCoins();

  // The bounds passed are 1 and 22; the upper one is exclusive, so the numbers run from 1 to 21
  // like the poster files.
  m_posterNumber = engine::Random::Range(1, c_PosterCount + 1);
  // A missing picture leaves the one shown before.
  if (auto poster = engine::Resources::Load<engine::Sprite>(c_PosterPath + std::to_string(m_posterNumber))) {
    if (engine::Image* image = m_buyBondsPoster.Get()) {
      image->SetSprite(std::move(poster));
      image->SetColor(engine::Color::White());
    }
  }

  // Only the rows the screen has: a layout with fewer labels than amounts shows what it can.
  const std::vector<int>& amounts = WarBonds::buyBondAmounts;
  for (std::size_t row = 0; row < amounts.size() && row < m_bondAmountTexts.size(); ++row) {
    if (engine::Text* label = m_bondAmountTexts[row].Get()) label->SetText("+" + std::to_string(amounts[row]));
  }
  Interactable(true);

  if (!m_subscribed) {
    m_subscribed = true;
    m_adPlayedToken = Adverts::OnAdPlayed.Subscribe(*this, [] { AdPlayed(); });
  }
}

// With no back screen recorded, as after ClearStatics, Back leads to the main menu.
void MenuBuyBonds::Back() { Menus::ShowMenu(s_backMenu == e_Menu::none ? e_Menu::Main : s_backMenu); }

void MenuBuyBonds::Close() {
  engine::Image* image = m_buyBondsPoster.Get();
  if (!image || !image->GetSprite()) return;
  // The image must let go of the sprite before the unload, or the poster would still count as used
  // and stay in memory. With no poster shown, the early return skips the unload too.
  image->SetSprite(nullptr);
  m_posterNumber = 0;
  engine::Resources::Current().UnloadUnusedAssets();
}

void MenuBuyBonds::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuBuyBonds::ClearStatics);
  }
}

void MenuBuyBonds::OnDestroy() {
  // The token means something only after Init has subscribed, so a screen destroyed before its
  // first opening has nothing to undo.
  if (m_subscribed) Adverts::OnAdPlayed.Unsubscribe(m_adPlayedToken);
  // Only the registered screen clears the reference; destroying another copy must not drop the
  // live one.
  if (s_instance == this) s_instance.Reset();
}

void MenuBuyBonds::ClearStatics() {
  s_clearRegistered = false;
  s_instance.Reset();
  s_backMenu = e_Menu::none;
}

void MenuBuyBonds::RegisterType() {
  engine::TypeRegistry::Register<MenuBuyBonds>("MenuBuyBonds")
      .Base<Menu>()
      .Field("m_buyBondsPoster", &MenuBuyBonds::m_buyBondsPoster)
      .Field("m_bondsText", &MenuBuyBonds::m_bondsText)
      .Field("m_bondAmountTexts", &MenuBuyBonds::m_bondAmountTexts)
      .Field("m_watchAdButton", &MenuBuyBonds::m_watchAdButton)
      .Field("m_busyOverlay", &MenuBuyBonds::m_busyOverlay)
      .Method("Button_BuyBonds", &MenuBuyBonds::Button_BuyBonds);
}
