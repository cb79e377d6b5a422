// Controls of the in-combat overlay once a game is over, headless, on the real level, screens
// and assets: what the overlay hides takes no click, and nothing of the overlay is live behind
// the main menu — no control of it interactable or reached by Tab, and neither a click where a
// power-up button was nor its hot key uses the power-up.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "combat/Player.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"
#include "ui/PowerupButton.h"

namespace {

using engine::Vector2;
using e_Menu = Menus::e_Menu;

class HiddenControlsGameTest : public e2e::HeadlessGameTest {
 protected:
  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }
  static Vector2 MiddleOf(engine::GameObject& object) {
    const engine::Rect r = engine::RectTransform::Of(object)->WorldRect();
    return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  }
  // What a pointer at `point` would press lies under `root`.
  static bool HitsUnder(const Vector2& point, const engine::GameObject& root) {
    engine::GameObject* hit = engine::EventSystem::RaycastTopmost(point);
    return hit && hit->GetTransform().IsChildOf(root.GetTransform());
  }
  void Click(const Vector2& point) {
    Input().MoveMouse(point);
    Step(5);
    Input().PressMouseButton(0);
    Step(8);
    Input().ReleaseMouseButton(0);
    Step(3);
  }
};

TEST_F(HiddenControlsGameTest, OnceAGameIsOverTheOverlaysHiddenControlsTakeNoClicks) {
  ASSERT_NO_FATAL_FAILURE(Boot(e_GameMode::Arcade));
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
  ASSERT_TRUE(StepUntil([] { return !CovertArt::Canvas()->Enabled(); }, 200));
  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  // A power-up with uses left, as a practice game places one.
  Player::AddPowerup(Powerup::e_Type::RapidFire, 2, false);
  HUD::AddPowerupButton(Powerups::GetPowerupIndex(Powerup::e_Type::RapidFire), true);
  Step(2);
  ASSERT_FALSE(hud->PowerupButtons().empty());
  engine::GameObject* buttonObject = hud->PowerupButtons().back().Get();
  ASSERT_NE(buttonObject, nullptr);
  PowerupButton* button = buttonObject->GetComponent<PowerupButton>();
  Powerup* powerup = button->m_powerup.Get();
  ASSERT_NE(powerup, nullptr);
  const Vector2 powerupAt = MiddleOf(*buttonObject);
  engine::GameObject& pause = hud->m_menuButton->GetGameObject();
  const Vector2 pauseAt = MiddleOf(pause);
  ASSERT_TRUE(HitsUnder(pauseAt, pause)) << "in combat the pause button takes clicks";

  // Shot down: the game-over message shows over the overlay, whose pause button is hidden.
  while (Player::Health() > 0) Player::DeductHealth();
  Step(10);
  ASSERT_EQ(GameState::State(), e_GameState::GameOver);
  ASSERT_EQ(engine::CanvasGroup::AlphaInHierarchy(pause), 0.0f);
  EXPECT_FALSE(HitsUnder(pauseAt, pause)) << "the hidden pause button still takes clicks";
  Click(pauseAt);
  EXPECT_FALSE(GameState::Paused());

  // Through the results to the main menu.
  for (int frame = 0; frame < 3000 && GameState::State() != e_GameState::MainMenu; ++frame) {
    if (Menus::CurrentMenu == e_Menu::WaveResults && MenuWaveResults::Instance()) {
      MenuWaveResults::Instance()->Button_Continue();
    }
    if (Menus::CurrentMenu == e_Menu::GameResults && MenuGameResults::Instance()) {
      MenuGameResults::Instance()->MenuTouched();
    }
    Step();
  }
  ASSERT_EQ(GameState::State(), e_GameState::MainMenu);
  Step(30);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Main);

  // Nothing of the finished game's overlay can be pressed: no control of it is interactable
  // (the keyboard's Tab and arrows cannot reach it), and Tab through the main menu stays on it.
  std::vector<engine::Selectable*> controls;
  hud->GetGameObject().GetComponentsInChildren(controls, false);
  ASSERT_FALSE(controls.empty());
  for (engine::Selectable* control : controls) {
    EXPECT_FALSE(control->IsInteractable()) << control->GetGameObject().Name() << " is live behind the main menu";
  }
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  events->SetSelectedGameObject(nullptr);
  for (int tab = 0; tab < 12; ++tab) {
    Input().TapKey(engine::KeyCode::Tab);
    Step();
    engine::GameObject* selected = events->CurrentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    EXPECT_FALSE(selected->GetTransform().IsChildOf(hud->GetTransform())) << "Tab reached " << selected->Name();
  }

  // Where the power-up button was, and its key: the main menu has the click, nothing fires.
  const int stock = Player::PowerupCount(Powerup::e_Type::RapidFire);
  const int uses = button->Count();
  EXPECT_FALSE(HitsUnder(powerupAt, hud->GetGameObject())) << "the overlay takes clicks behind the main menu";
  Click(powerupAt);
  Input().TapKey(powerup->m_hotKey);
  Step(3);
  EXPECT_EQ(Player::PowerupCount(Powerup::e_Type::RapidFire), stock);
  EXPECT_EQ(button->Count(), uses);
  EXPECT_EQ(GameState::State(), e_GameState::MainMenu);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
}

}  // namespace
