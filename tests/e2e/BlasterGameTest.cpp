// A game played with the blaster, headless, on the real level, screens and assets: the player
// picks the Blaster mode at the main menu and starts an arcade game with a game pad plugged in.
// The pad is the scripted blaster and, as a real pad also is, a game controller to the input
// system: its B button reaches both.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/PermissionService.h"
#include "engine/platform/ScriptedBlasterDevice.h"
#include "engine/platform/ScriptedPermissionService.h"
#include "engine/storage/PlainStore.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "input/GyroController.h"
#include "input/InputMode.h"
#include "input/ZuveZazInput.h"
#include "support/HeadlessEngine.h"
#include "ui/HUD.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Menus.h"
#include "ui/PowerupButton.h"

namespace {

using engine::BlasterButton;
using engine::Quaternion;
using engine::Vector3;

class BlasterGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    auto device = std::make_unique<engine::ScriptedBlasterDevice>();
    m_blaster = device.get();
    m_blaster->SetPresent(true);  // plugged in; found once the search starts
    engine::BlasterDevice::SetInstance(std::move(device));
    ASSERT_NO_FATAL_FAILURE(Boot(std::nullopt));
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
    engine::BlasterDevice::SetInstance(nullptr);
    engine::PermissionService::SetInstance(nullptr);
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }
  // A press and release of a blaster button, a few frames apart.
  void Click(BlasterButton button) {
    m_blaster->Press(button);
    Step(3);
    m_blaster->Release(button);
    Step(3);
  }
  static float ViewYaw() {
    engine::GameObject* aiming = engine::GameObject::Find(GyroController::c_ObjectName);
    if (!aiming) return NAN;
    const Vector3 f = aiming->GetTransform().Forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
  static float DegreesOffAhead() {
    engine::GameObject* aiming = engine::GameObject::Find(GyroController::c_ObjectName);
    return aiming ? Quaternion::Angle(aiming->GetTransform().Rotation(), Quaternion::Identity()) : 180.0f;
  }

  engine::ScriptedBlasterDevice* m_blaster = nullptr;
};

TEST_F(BlasterGameTest, ThePadPlaysAsTheBlasterAndItsButtonsDoOnlyBlasterThings) {
  test::LogCapture log(engine::LogType::Log);
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  ASSERT_EQ(InputMode::Mode(), e_inputMode::Mouse) << "a desktop starts with the mouse";
  EXPECT_EQ(m_blaster->StartCount(), 0) << "no search outside the Blaster mode";

  // Chosen on the controls screen; the search starts with the game.
  InputMode::Mode(e_inputMode::Blaster);
  ASSERT_TRUE(GameSettings::SaveSettings());
  StartupWatch::StartGame(e_GameMode::Arcade);
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
  EXPECT_EQ(m_blaster->StartCount(), 1);
  EXPECT_TRUE(engine::BlasterDevice::Instance().IsConnected());
  EXPECT_TRUE(log.Contains("Zuvezaz Device Connected"));
  EXPECT_FALSE(engine::PlainStore::Instance().GetBool(ZuveZazInput::c_AskedForPermissionsKey).has_value())
      << "a desktop grants everything: nothing to ask, nothing written";
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Blaster);
  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  for (engine::GameObject* fire : {hud->m_fireButtonLeft.Get(), hud->m_fireButtonRight.Get()}) {
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->ActiveInHierarchy()) << "no fire buttons on screen with the blaster";
  }

  // The trigger fires while it is held.
  const int before = Scorecard::LevelRoundsFired();
  m_blaster->Press(BlasterButton::Fire);
  Step(25);
  EXPECT_TRUE(Gun::Firing());
  EXPECT_GT(Scorecard::LevelRoundsFired(), before);
  m_blaster->Release(BlasterButton::Fire);
  Step(2);
  EXPECT_FALSE(Gun::Firing());

  // Aimed 40° right, then recentred with Y: the way it is held is straight ahead.
  m_blaster->SetOrientation(Vector3(0, 40, 0));
  Step(50);
  EXPECT_NEAR(ViewYaw(), 40.0f, 0.5f);
  Click(BlasterButton::ButtonY);
  Step(25);
  EXPECT_LT(DegreesOffAhead(), 0.5f);

  // A power-up in stock, on its button as a later wave would give it: the blaster's A uses it.
  std::vector<PowerupButton*> buttons;
  engine::GameObject::FindObjectsOfType(buttons);
  if (buttons.empty()) {
    HUD::AddPowerupButton(0, true);
    engine::GameObject::FindObjectsOfType(buttons);
  }
  ASSERT_FALSE(buttons.empty());
  PowerupButton* powerup = buttons.front();
  ASSERT_NE(powerup->m_powerup.Get(), nullptr);
  for (Powerup* kind : Powerups::powerups()) {
    ASSERT_NE(kind, nullptr);
    EXPECT_NE(kind->m_blasterButton, ZuveZazInput::e_Button::fire) << "the trigger only fires";
    EXPECT_NE(kind->m_blasterButton, ZuveZazInput::e_Button::buttonY) << "Y only recentres";
  }
  const ZuveZazInput::e_Button bound = powerup->m_powerup.Get()->m_blasterButton;
  Player::AddPowerup(powerup->m_powerup.Get()->m_type, 1, false);
  powerup->Count(1);
  Click(static_cast<BlasterButton>(bound));
  Step(5);
  EXPECT_EQ(powerup->Count(), 0) << "used with " << ZuveZazInput::ButtonName(bound);

  // B on the pad, which the input system sees too: no pause menu in Blaster mode.
  const int pad = Input().ConnectGamepad("Blaster pad");
  Step();
  ASSERT_FALSE(GameState::Paused());
  m_blaster->Press(BlasterButton::ButtonB);
  Input().SetGamepadButton(pad, engine::GamepadButton::East, true);
  Step(3);
  m_blaster->Release(BlasterButton::ButtonB);
  Input().SetGamepadButton(pad, engine::GamepadButton::East, false);
  Step(10);
  EXPECT_FALSE(GameState::Paused());
  EXPECT_NE(Menus::CurrentMenu, Menus::e_Menu::Game) << "the pause menu opened";

  // The same press in the touch mode is the pad's back button, and pauses: what the Blaster mode
  // keeps from the interface.
  InputMode::Mode(e_inputMode::Touch);
  Step(2);
  Input().SetGamepadButton(pad, engine::GamepadButton::East, true);
  Step(3);
  Input().SetGamepadButton(pad, engine::GamepadButton::East, false);
  Step(10);
  EXPECT_TRUE(GameState::Paused());
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::Game);
  Input().SetGamepadButton(pad, engine::GamepadButton::East, true);
  Step(3);
  Input().SetGamepadButton(pad, engine::GamepadButton::East, false);
  Step(10);
  ASSERT_FALSE(GameState::Paused()) << "back to the game";
  EXPECT_TRUE(hud->m_fireButtonLeft.Get()->ActiveInHierarchy()) << "touch play has its fire buttons";

  // Unplugged, the mode stays; plugged back in during the game, the blaster takes over again.
  m_blaster->SetPresent(false);
  Step(5);
  EXPECT_TRUE(log.Contains("Zuvezaz Device Disconnected"));
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Touch);
  m_blaster->SetPresent(true);
  Step(5);
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Blaster);
  EXPECT_FALSE(hud->m_fireButtonLeft.Get()->ActiveInHierarchy());
  EXPECT_FALSE(hud->m_fireButtonRight.Get()->ActiveInHierarchy());
  EXPECT_EQ(GameState::State(), e_GameState::InCombat);
}

// A launch in the Blaster mode on a phone that has not granted the Bluetooth permissions yet: the
// reason is shown first, and once the player grants them the blaster is searched for before the
// main menu opens, not at the next launch.
TEST_F(BlasterGameTest, AFirstLaunchThatGrantsThePermissionsStartsTheBlasterAtOnce) {
  auto service = std::make_unique<engine::ScriptedPermissionService>(engine::ScriptedPermissionService::e_Answer::Late);
  engine::ScriptedPermissionService& permissions = *service;
  engine::PermissionService::SetInstance(std::move(service));
  engine::PlainStore::Instance().SetBool("HasRun", true);
  engine::PlainStore::Instance().SetInt("InputMode", static_cast<int>(e_inputMode::Blaster));

  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::InfoDialog; }, 600));
  EXPECT_TRUE(permissions.Requests().empty()) << "the reason comes before the questions";
  ASSERT_NE(MenuInfoDialog::Instance(), nullptr);
  MenuInfoDialog::Instance()->OKClicked();
  Step(30);
  EXPECT_EQ(permissions.Requests().size(), 3u);
  EXPECT_LT(m_watch->FramesToMainMenu(), 0) << "the launch waits for the answers";
  EXPECT_EQ(m_blaster->StartCount(), 0);

  permissions.AnswerPending(true);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  EXPECT_EQ(m_blaster->StartCount(), 1);
  Step();  // found by the next poll
  EXPECT_TRUE(engine::BlasterDevice::Instance().IsConnected());
  EXPECT_EQ(engine::PlainStore::Instance().GetBool(ZuveZazInput::c_AskedForPermissionsKey), true);
}

// The gyroscope warning: No goes back to the main menu, Yes quits.
TEST_F(BlasterGameTest, TheGyroscopeWarningQuitsOnYesAndOtherwiseGoesToTheMainMenu) {
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  GameState* state = GameState::Instance();
  ASSERT_NE(state, nullptr);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    GameState::State(e_GameState::Loading);
    state->StartRoutine(GyroController::GyroWarning());
    ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::YesNoDialog; }, 60));
    MenuYesNoDialog* dialog = MenuYesNoDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    if (yes) {
      dialog->YesClicked();
    } else {
      dialog->NoClicked();
    }
    Step(3);
    EXPECT_EQ(engine::Application::IsQuitting(), yes);
    if (!yes) {
      EXPECT_EQ(GameState::State(), e_GameState::MainMenu);
    }
  }
}

}  // namespace
