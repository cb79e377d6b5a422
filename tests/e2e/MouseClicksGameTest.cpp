// Mouse clicks on the overlay's controls, headless, on the real level, screens and assets: in
// mouse mode the left button fires and the pointer aims, but a press that starts on a control (the
// pause button, a power-up button, the centring button, the tutorial's lesson box) is that
// control's until it is let go — no round leaves the guns and the aim stays where it was, even
// when the press is dragged out over the view. A press that starts on the open view fires and
// aims as before, also when it wanders over a button.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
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
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "support/HeadlessEngine.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/Menus.h"
#include "ui/PowerupButton.h"
#include "ui/ToastMessage.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using e_Menu = Menus::e_Menu;

constexpr double c_Step = 0.02;  // seconds per frame
constexpr int c_HeldFrames = 8;  // a click as a hand makes it: the button is down for 0.16 s

class MouseClicksGameTest : public e2e::HeadlessGameTest {
 protected:
  // The game booted, stepped to the main menu.
  void BootToMenu(std::optional<e_GameMode> startMode) {
    ASSERT_NO_FATAL_FAILURE(Boot(startMode));
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  }
  // An arcade game, its first wave ready and the cover art gone (it catches clicks until then).
  void BootIntoArcade() {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(e_GameMode::Arcade));
    ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
    ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
    ASSERT_TRUE(StepUntil([] { return !CovertArt::Canvas()->Enabled(); }, 200));
    // A desktop without a touch screen plays with the mouse, its button firing.
    ASSERT_EQ(InputMode::Mode(), e_inputMode::Mouse);
    ASSERT_TRUE(GameSettings::MouseButtonFires());
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

  static Vector2 MiddleOf(engine::GameObject& object) {
    const engine::Rect r = engine::RectTransform::Of(object)->WorldRect();
    return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  }
  // The hand goes there and rests a moment, as it does before a click.
  void MoveTo(const Vector2& point) {
    Input().MoveMouse(point);
    Step(10);
  }
  // Left button down at `from`, held while the pointer travels to `to`; still held on return.
  void PressAndDrag(const Vector2& from, const Vector2& to) {
    Input().MoveMouse(from);
    Input().PressMouseButton(0);
    for (int frame = 1; frame <= c_HeldFrames; ++frame) {
      Step();
      Input().MoveMouse(from + (to - from) * (static_cast<float>(frame) / c_HeldFrames));
    }
    Step();
  }
  void LetGo() {
    Input().ReleaseMouseButton(0);
    Step(3);
  }
  void Click(const Vector2& point) {
    PressAndDrag(point, point);
    LetGo();
  }

  // Where the mouse has put the aim target (world units).
  static Vector3 AimTarget() {
    engine::GameObject* target = engine::GameObject::Find(TouchLook::c_TargetName);
    return target ? target->GetTransform().Position() : Vector3::Zero();
  }
  // Points of the open view well off the middle, clear of every control; `n` picks one of three.
  static Vector2 OpenView(int n = 0) {
    static constexpr float c_Across[] = {0.3f, 0.7f, 0.42f};
    static constexpr float c_Up[] = {0.62f, 0.58f, 0.35f};
    const std::size_t i = static_cast<std::size_t>(n) % std::size(c_Across);
    return Vector2(static_cast<float>(engine::Screen::Width()) * c_Across[i],
                   static_cast<float>(engine::Screen::Height()) * c_Up[i]);
  }
  static Vector2 ScreenMiddle() {
    return Vector2(static_cast<float>(engine::Screen::Width()) * 0.5f,
                   static_cast<float>(engine::Screen::Height()) * 0.5f);
  }

  // A press on the open view: it fires, and the aim goes where it points.
  void AimAtOpenView(int n = 0) {
    const int rounds = Scorecard::LevelRoundsFired();
    const Vector3 before = AimTarget();
    Click(OpenView(n));
    ASSERT_GT(Scorecard::LevelRoundsFired(), rounds) << "a press on the open view fires";
    ASSERT_GT((AimTarget() - before).Magnitude(), 1.0f) << "a press on the open view aims";
    Gun::Heat(0.0f);
  }

};

// Each control of the overlay, reached for and clicked in turn after aiming on the open view: the
// click does its own work and neither fires nor moves the aim (the centring button only centres).
TEST_F(MouseClicksGameTest, AClickOnAnOverlayControlDoesItsWorkWithoutFiringOrAiming) {
  ASSERT_NO_FATAL_FAILURE(BootIntoArcade());
  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  // A power-up to use, as a practice game places one.
  Player::AddPowerup(Powerup::e_Type::RapidFire, 1, false);
  HUD::AddPowerupButton(Powerups::GetPowerupIndex(Powerup::e_Type::RapidFire), true);
  Step(2);
  engine::GameObject* powerupObject = hud->PowerupButtons().empty() ? nullptr : hud->PowerupButtons().back().Get();
  ASSERT_NE(powerupObject, nullptr);
  PowerupButton* powerup = powerupObject->GetComponent<PowerupButton>();
  ASSERT_NE(powerup, nullptr);
  ASSERT_GT(powerup->Count(), 0);
  engine::GameObject* centring = hud->GetTransform().Find("CenterCameraButton")
                                     ? &hud->GetTransform().Find("CenterCameraButton")->GetGameObject()
                                     : nullptr;
  ASSERT_NE(centring, nullptr);
  ASSERT_NE(hud->m_menuButton.Get(), nullptr);

  // The debug overlay's "Debug Tools" toggle, the top row of its buttons (drawn from the top).
  GUIDebug* debug = GUIDebug::Instance();
  ASSERT_NE(debug, nullptr);
  ASSERT_FALSE(debug->m_showButtons);
  const Vector2 debugToggle(
      static_cast<float>(debug->m_buttonWidth) * 0.5f,
      static_cast<float>(engine::Screen::Height()) - 75.0f - static_cast<float>(debug->m_buttonHeight) * 0.5f);

  const Vector3 ahead = AimTarget();
  struct Control {
    const char* name;
    Vector2 point;
    bool centres;                   // the aim goes back ahead
    std::function<bool()> didWork;  // its own effect shows
  };
  const int usesBefore = powerup->Count();
  const Control controls[] = {
      {"the power-up button", MiddleOf(*powerupObject), false, [&] { return powerup->Count() == usesBefore - 1; }},
      {"the centring button", MiddleOf(*centring), true, [] { return true; }},
      {"the debug overlay's toggle", debugToggle, false, [&] { return debug->m_showButtons; }},
      {"the pause button", MiddleOf(hud->m_menuButton->GetGameObject()), false,
       [] { return GameState::Paused() && Menus::CurrentMenu == e_Menu::Game; }},
  };
  int n = 0;
  for (const Control& control : controls) {
    SCOPED_TRACE(control.name);
    ASSERT_NO_FATAL_FAILURE(AimAtOpenView(n++));
    const Vector3 aimed = AimTarget();
    const int rounds = Scorecard::LevelRoundsFired();
    MoveTo(control.point);
    EXPECT_LT((AimTarget() - aimed).Magnitude(), 1e-3f) << "resting on the control swung the aim onto it";
    Click(control.point);
    EXPECT_EQ(Scorecard::LevelRoundsFired(), rounds) << "the click fired the guns";
    EXPECT_FALSE(Gun::Firing());
    const Vector3 expected = control.centres ? ahead : aimed;
    EXPECT_LT((AimTarget() - expected).Magnitude(), 1e-3f) << "the click moved the aim";
    EXPECT_TRUE(control.didWork()) << "the click did not reach the control";
  }
}

// The press belongs to where it started, wherever the pointer goes while the button is down.
TEST_F(MouseClicksGameTest, APressBelongsToWhereItStartedUntilLetGo) {
  ASSERT_NO_FATAL_FAILURE(BootIntoArcade());
  engine::GameObject* centring = &HUD::Instance()->GetTransform().Find("CenterCameraButton")->GetGameObject();
  const Vector2 button = MiddleOf(*centring);

  // From the centring button out over the view: the guns keep still and silent.
  ASSERT_NO_FATAL_FAILURE(AimAtOpenView());
  MoveTo(button);
  const Vector3 aimed = AimTarget();
  int rounds = Scorecard::LevelRoundsFired();
  PressAndDrag(button, OpenView(1));
  Step(c_HeldFrames);
  EXPECT_EQ(Scorecard::LevelRoundsFired(), rounds) << "a press from a button fired once over the view";
  EXPECT_FALSE(Gun::Firing());
  EXPECT_LT((AimTarget() - aimed).Magnitude(), 1e-3f) << "a press from a button aimed once over the view";
  LetGo();
  EXPECT_LT((AimTarget() - aimed).Magnitude(), 1e-3f) << "letting go over the view swung the aim there";
  // Once the hand moves the pointer it aims again.
  MoveTo(OpenView(1) + Vector2(5.0f, 0.0f));
  EXPECT_GT((AimTarget() - aimed).Magnitude(), 1.0f);

  // From the view onto the button: it keeps firing and aiming there, and presses nothing.
  PressAndDrag(OpenView(2), OpenView(2));
  const Vector3 fromView = AimTarget();
  const std::size_t warps = Input().MouseWarps().size();
  rounds = Scorecard::LevelRoundsFired();
  for (int frame = 1; frame <= c_HeldFrames; ++frame) {
    Input().MoveMouse(OpenView(2) + (button - OpenView(2)) * (static_cast<float>(frame) / c_HeldFrames));
    Step();
  }
  Step(c_HeldFrames);
  EXPECT_GT(Scorecard::LevelRoundsFired(), rounds) << "a press from the view stopped firing over a button";
  EXPECT_TRUE(Gun::Firing());
  EXPECT_GT((AimTarget() - fromView).Magnitude(), 1.0f) << "a press from the view stopped aiming over a button";
  LetGo();
  EXPECT_FALSE(Gun::Firing());
  EXPECT_EQ(Input().MouseWarps().size(), warps) << "letting go over the centring button pressed it";
}

// Touch aiming has the same rule for a finger: one that lands on an overlay button presses it and
// never aims, even dragged off it across the view; one that lands on the view aims.
TEST_F(MouseClicksGameTest, AFingerThatLandsOnAnOverlayButtonNeverAims) {
  ASSERT_NO_FATAL_FAILURE(BootIntoArcade());
  InputMode::Mode(e_inputMode::Touch);
  Step(2);
  engine::GameObject* rotatorObject = engine::GameObject::Find(TouchLook::c_RotatorName);
  ASSERT_NE(rotatorObject, nullptr);
  engine::Transform& rotator = rotatorObject->GetTransform();
  auto yawOff = [&] { return engine::Quaternion::Angle(rotator.LocalRotation(), engine::Quaternion::Identity()); };
  ASSERT_LT(yawOff(), 1e-3f);

  const Vector2 button = MiddleOf(HUD::Instance()->GetTransform().Find("CenterCameraButton")->GetGameObject());
  auto drag = [&](int finger, const Vector2& from) {
    Input().BeginTouch(finger, from);
    Step();
    for (int frame = 1; frame <= c_HeldFrames; ++frame) {
      Input().MoveTouch(finger, from + Vector2(30.0f * frame, 10.0f * frame));
      Step();
    }
    Input().EndTouch(finger);
    Step(2);
  };
  drag(1, button);
  EXPECT_LT(yawOff(), 1e-3f) << "a finger from the centring button swung the aim";
  drag(2, OpenView(0));
  EXPECT_GT(yawOff(), 1.0f) << "a finger on the view did not aim";
}

// The tutorial's lesson box in mouse mode: a click on it moves on by one text and fires nothing;
// a press on the open view still fires during the lesson.
TEST_F(MouseClicksGameTest, AClickOnTheLessonBoxMovesOnWithoutFiring) {
  ASSERT_NO_FATAL_FAILURE(BootToMenu(std::nullopt));
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
  engine::GameObject* start = Menus::FindObject(e_Menu::Main, "Button_tutorial");
  ASSERT_NE(start, nullptr);
  Input().ClickMouse(MiddleOf(*start));
  ASSERT_TRUE(StepUntil([] { return ToastMessage::Visible(); }, 600));
  ASSERT_TRUE(StepUntil([] { return !CovertArt::Canvas()->Enabled(); }, 200));
  Step(static_cast<int>(ToastMessage::c_AnimationSeconds / c_Step) + 2);
  ASSERT_EQ(GameState::State(), e_GameState::Tutorial);
  ASSERT_EQ(InputMode::Mode(), e_inputMode::Mouse);

  ASSERT_NO_FATAL_FAILURE(AimAtOpenView());
  ToastMessage* toast = ToastMessage::Instance();
  ASSERT_NE(toast, nullptr);
  engine::Transform* box = toast->GetTransform().Find("DialogBox");
  ASSERT_NE(box, nullptr);
  const engine::Rect r = engine::RectTransform::Of(box->GetGameObject())->WorldRect();
  // Away from its close button: the box itself takes the click.
  const Vector2 onBox(r.x + r.width * 0.25f, r.y + r.height * 0.3f);
  const std::string before = toast->m_text.Get() ? toast->m_text->GetText() : std::string();
  const Vector3 aimed = AimTarget();
  const int rounds = Scorecard::LevelRoundsFired();
  MoveTo(onBox);
  Click(onBox);
  EXPECT_EQ(Scorecard::LevelRoundsFired(), rounds) << "the click on the lesson box fired the guns";
  EXPECT_LT((AimTarget() - aimed).Magnitude(), 1e-3f) << "the click on the lesson box moved the aim";
  ASSERT_TRUE(StepUntil([&] { return ToastMessage::Visible() && toast->m_text->GetText() != before; }, 100))
      << "the click did not move the lesson on";
  Step(static_cast<int>(ToastMessage::c_AnimationSeconds / c_Step) + 2);
  ASSERT_NO_FATAL_FAILURE(AimAtOpenView(1));
}

}  // namespace
