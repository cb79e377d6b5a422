#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "AimingFixture.h"
#include "combat/Gun.h"
#include "engine/input/Input.h"
#include "foundation/GameTypes.h"
#include "engine/input/TouchGestures.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "support/MathExpect.h"

namespace {

using engine::Quaternion;
namespace Mathf = engine::Mathf;
using engine::Vector2;
using engine::Vector3;

class TouchLookTest : public test::AimingTest {
 protected:
  float Yaw() { return Rotator().LocalEulerAngles().y; }
  float Pitch() { return Rotator().LocalEulerAngles().x; }
  // A drag of one finger by (dx, dy) in one frame, from a fresh landing.
  void Drag(int finger, Vector2 from, Vector2 by) {
    input->BeginTouch(finger, from);
    Step();
    input->MoveTouch(finger, from + by);
    Step();
    input->EndTouch(finger);
    Step();
  }
  float ViewAngleFromAhead() { return Quaternion::Angle(Aim().Rotation(), Quaternion::Identity()); }
};

TEST_F(TouchLookTest, TheFirstFingerAimsUntilItLiftsAndTheNextNewFingerTakesOver) {
  MakeAiming(e_inputMode::Touch);
  input->BeginTouch(1, Vector2(600, 300));
  Step();
  input->MoveTouch(1, Vector2(610, 300));
  Step();
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3f);

  // A second finger neither aims nor steals the aim.
  input->BeginTouch(2, Vector2(900, 300));
  Step();
  input->MoveTouch(2, Vector2(950, 300));
  Step();
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3f);

  // Once the aiming finger lifts, a finger already down stays idle...
  input->EndTouch(1);
  Step();
  input->MoveTouch(2, Vector2(990, 300));
  Step();
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3f);

  // ...and the next finger to land aims.
  input->BeginTouch(3, Vector2(200, 200));
  Step();
  input->MoveTouch(3, Vector2(205, 200));
  Step();
  EXPECT_NEAR(Yaw(), 15.0f, 1e-3f);
}

TEST_F(TouchLookTest, AFingerThatLandsOnTheOverlayNeverAims) {
  MakeAiming(e_inputMode::Touch);
  engine::TouchGestures::SetGuiHitTest([](const Vector2& p) { return p.x < 200.0f; });
  input->BeginTouch(1, Vector2(100, 100));
  Step();
  for (float x : {150.0f, 400.0f, 600.0f}) {  // dragged off the button and on across the view
    input->MoveTouch(1, Vector2(x, 100));
    Step();
  }
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);

  // It did not hold the aim either: a finger landing on the view aims at once.
  input->BeginTouch(2, Vector2(700, 300));
  Step();
  input->MoveTouch(2, Vector2(720, 300));
  Step();
  EXPECT_NEAR(Yaw(), 20.0f, 1e-3f);
}

TEST_F(TouchLookTest, AFrameWithMoreThanAQuarterScreenOfHorizontalMovementIsDropped) {
  struct Case {
    float dx, dy;
    float yaw, pitch;  // the rotator's local angles after the drag (0..360)
  } cases[] = {
      {321.0f, 5.0f, 0.0f, 0.0f},      // beyond the limit: nothing moves, not even vertically
      {-321.0f, 0.0f, 0.0f, 0.0f},     // either way
      {320.0f, 5.0f, 320.0f, 355.0f},  // at the limit: applied (up lowers the pitch angle)
      {0.0f, 400.0f, 0.0f, 315.0f},    // only the horizontal movement is limited; pitch stops at -45
  };
  MakeAiming(e_inputMode::Touch);
  ASSERT_EQ(TouchLook::m_halfScreen, 320.0f);
  int finger = 0;
  for (const Case& c : cases) {
    TouchLook::CenterCamera(true);
    Drag(finger++, Vector2(400, 200), Vector2(c.dx, c.dy));
    EXPECT_NEAR(Yaw(), c.yaw, 1e-2f) << c.dx << ", " << c.dy;
    EXPECT_NEAR(Pitch(), c.pitch, 1e-2f) << c.dx << ", " << c.dy;
  }
}

TEST_F(TouchLookTest, PitchStaysWithinItsLimitAndAHugeChangeNeverSnapsToTheOtherLimit) {
  struct Case {
    float current, change, expected;
  } cases[] = {
      {10.0f, 20.0f, 30.0f},     {350.0f, -10.0f, -20.0f},  {0.0f, 60.0f, 45.0f},
      {0.0f, -60.0f, -45.0f},    {40.0f, 150.0f, 45.0f},  // 190 would have wrapped to -170 and clamped to -45
      {320.0f, -150.0f, -45.0f},                          // -190 (170 on the 0..360 circle) would have clamped to +45
      {45.0f, 300.0f, 45.0f},    {315.0f, -300.0f, -45.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TouchLook::NextPitch(c.current, c.change, 45.0f), c.expected, 1e-4f) << c.current << " + " << c.change;
  }

  // Through real drags: 45 down, then a frame of 200 up ends at +45; yaw keeps turning past 360.
  MakeAiming(e_inputMode::Touch);
  input->BeginTouch(0, Vector2(400, 200));
  Step();
  input->MoveTouch(0, Vector2(400, 260));
  Step();
  EXPECT_NEAR(Pitch(), 315.0f, 1e-2f);
  input->MoveTouch(0, Vector2(400, 60));
  Step();
  EXPECT_NEAR(Pitch(), 45.0f, 1e-2f);
  for (int i = 0; i < 3; ++i) {
    input->MoveTouch(0, Vector2(400.0f + 150.0f * static_cast<float>(i + 1), 60));
    Step();
  }
  EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);  // 450 degrees round
}

TEST_F(TouchLookTest, TheMouseMovesTheTargetAndTheViewTurnsAtMost180DegreesASecond) {
  MakeAiming(e_inputMode::Mouse);
  input->MoveMouse(Vector2(1279, 360));
  Step(1, 0.1);
  engine::Camera* camera = look->m_fixedCamera.Get();
  const Vector3 p = camera->ScreenToWorldPoint(Vector3(1279, 360, 10));
  EXPECT_TRUE(test::Near(Target().Position(), Vector3(p.x * 2.0f, p.y * 2.0f, p.z), 1e-3f));
  EXPECT_GT(Target().Position().x, 0.0f);

  const Vector3 toTarget = Target().Position() - Aim().Position();
  const float offAtStart = Quaternion::Angle(Quaternion::Identity(), Quaternion::LookRotation(toTarget));
  ASSERT_GT(offAtStart, 30.0f);
  float before = ViewAngleFromAhead();
  EXPECT_NEAR(before, 18.0f, 1e-2f);  // the first 0.1 s frame already turned
  for (int frame = 0; frame < 30; ++frame) {
    Step(1, 0.1);
    const float now = ViewAngleFromAhead();
    EXPECT_LE(now - before, 18.0f + 1e-2f) << "frame " << frame;
    before = now;
  }
  EXPECT_NEAR(before, offAtStart, 0.1f);  // settled on the target, slowing in the last 10 degrees
}

TEST_F(TouchLookTest, TheMouseAimsOnlyWithItsButtonWhenTheButtonDoesNotFireAndOnlyInsideTheWindow) {
  MakeAiming(e_inputMode::Mouse);
  GameSettings::Instance()->m_mouseButtonFires = false;
  const Vector3 centred = Target().Position();
  input->MoveMouse(Vector2(1000, 600));
  Step();
  EXPECT_TRUE(test::Near(Target().Position(), centred, 1e-4f));

  input->PressMouseButton(0);
  Step();
  const Vector3 aimed = Target().Position();
  EXPECT_GT(aimed.x, 0.0f);
  EXPECT_GT(aimed.y, 0.0f);

  for (Vector2 outside : {Vector2(-1, 300), Vector2(1280, 300), Vector2(600, 720), Vector2(600, -3)}) {
    input->MoveMouse(outside);
    Step();
    EXPECT_TRUE(test::Near(Target().Position(), aimed, 1e-4f)) << outside.x << ", " << outside.y;
  }
}

TEST_F(TouchLookTest, APointerThatNeverReachedTheWindowLeavesTheAimAhead) {
  // An offscreen window, or one the pointer has not crossed yet, reads the corner pixel.
  MakeAiming(e_inputMode::Mouse);
  const Vector3 centred = Target().Position();
  Step(10, 0.1);
  EXPECT_TRUE(test::Near(Target().Position(), centred, 1e-4f));
  EXPECT_NEAR(ViewAngleFromAhead(), 0.0f, 1e-3f);
  input->MoveMouse(Vector2(200, 100));
  Step(1, 0.1);
  EXPECT_FALSE(test::Near(Target().Position(), centred, 1e-2f));
}

TEST_F(TouchLookTest, CentringResetsTheAimAtOnceWhileTheViewSwingsBack) {
  MakeAiming(e_inputMode::Touch);
  Drag(0, Vector2(400, 200), Vector2(60, 0));
  Step(40, 0.1);
  ASSERT_NEAR(ViewAngleFromAhead(), 60.0f, 0.1f);

  TouchLook::CenterCamera();
  EXPECT_TRUE(test::Near(Target().LocalPosition(), Vector3(0, 0, 50), 1e-4f));
  EXPECT_LT(Quaternion::Angle(Rotator().LocalRotation(), Quaternion::Identity()), 1e-2f);
  float before = ViewAngleFromAhead();
  for (int frame = 0; frame < 3; ++frame) {
    Step(1, 0.1);
    const float now = ViewAngleFromAhead();
    EXPECT_NEAR(before - now, 18.0f, 1e-2f);
    before = now;
  }

  TouchLook::CenterCamera(true);
  EXPECT_LT(ViewAngleFromAhead(), 1e-3f);
}

// Every centring in mouse mode: the pointer goes to the window's centre with the aim, so a pointer
// left in a corner by the last click (Continue, a toast) neither swings the view back there on the
// next frame nor, with the button aiming, makes the next press jump.
TEST_F(TouchLookTest, CentringInMouseModeBringsThePointerToTheCentreSoTheViewStaysAhead) {
  struct Centring {
    const char* name;
    std::function<void()> centre;
  };
  const Centring centrings[] = {
      {"the touch camera", [] { TouchLook::CenterCamera(); }},
      {"the guns' centring", [] { Gun::Center(); }},
      {"the mode change", [] { InputMode::Mode(e_inputMode::Mouse); }},
      {"the game start", [] { InputMode::Init(); }},
  };
  MakeAiming(e_inputMode::Mouse);
  for (const bool buttonFires : {true, false}) {
    for (const Centring& c : centrings) {
      SCOPED_TRACE(std::string(c.name) + (buttonFires ? ", the button fires" : ", the button aims"));
      GameSettings::Instance()->m_mouseButtonFires = buttonFires;
      input->MoveMouse(Vector2(1279, 0));  // the bottom-right corner
      input->PressMouseButton(0);
      Step(50);
      input->ReleaseMouseButton(0);
      Step();
      ASSERT_GT(ViewAngleFromAhead(), 30.0f);

      const std::size_t warps = input->MouseWarps().size();
      c.centre();
      ASSERT_EQ(input->MouseWarps().size(), warps + 1);
      EXPECT_EQ(input->MouseWarps().back(), Vector2(640, 360));
      EXPECT_EQ(engine::Input::MousePosition(), Vector3(640, 360, 0));
      Step(60);  // back ahead at the normal rate
      // The mouse not moved: with the button aiming, a press where the pointer now is.
      if (!buttonFires) input->PressMouseButton(0);
      float furthest = 0.0f;
      for (int frame = 0; frame < 60; ++frame) {
        Step();
        furthest = std::max(furthest, ViewAngleFromAhead());
      }
      EXPECT_LT(furthest, 0.05f);
      if (!buttonFires) input->ReleaseMouseButton(0);
    }
  }
}

// Only the mouse aims by the pointer: the other modes leave it where the player has it, and a
// window without focus never has its pointer taken.
TEST_F(TouchLookTest, CentringLeavesThePointerAloneOutsideMouseModeAndWithoutFocus) {
  MakeAiming(e_inputMode::Touch);
  input->MoveMouse(Vector2(1279, 0));
  Step();
  const std::size_t warps = input->MouseWarps().size();
  for (const e_inputMode mode : {e_inputMode::Touch, e_inputMode::Gyro, e_inputMode::Blaster}) {
    GameSettings::Instance()->m_inputMode = mode;
    Gun::Center();
    InputMode::Init();
    TouchLook::CenterCamera();
    EXPECT_EQ(input->MouseWarps().size(), warps) << static_cast<int>(mode);
  }
  InputMode::Mode(e_inputMode::Touch);
  EXPECT_EQ(input->MouseWarps().size(), warps);

  GameSettings::Instance()->m_inputMode = e_inputMode::Mouse;
  input->SetFocus(false);
  Step();
  TouchLook::CenterCamera();
  EXPECT_EQ(input->MouseWarps().size(), warps);
  EXPECT_EQ(engine::Input::MousePosition(), Vector3(1279, 0, 0));
}

TEST_F(TouchLookTest, DragsDoNothingOutsideTouchMode) {
  MakeAiming(e_inputMode::Mouse);
  GameSettings::Instance()->m_mouseButtonFires = false;  // so the landing finger's mouse does not aim either
  Drag(0, Vector2(400, 200), Vector2(30, 30));
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
  EXPECT_NEAR(Pitch(), 0.0f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(TouchLookTest, ThePlayersGimbalFollowsTheAimingObject) {
  MakeAiming(e_inputMode::Mouse);
  // The player may come after the aiming objects (a world load): the link finds it when it does.
  Step();
  engine::GameObject* player = engine::GameObject::Create("Player");
  engine::GameObject* gimbal = engine::GameObject::Create("Gimbal", &player->GetTransform());
  input->MoveMouse(Vector2(200, 600));
  Step(5, 0.1);
  EXPECT_GT(ViewAngleFromAhead(), 45.0f);
  EXPECT_LT(Quaternion::Angle(gimbal->GetTransform().Rotation(), Aim().Rotation()), 1e-3f);

  // With the guns in the scene the view stops where they stop (36 degrees of yaw).
  RegisterGameTypes();
  auto guns = engine::Resources::Load<engine::Template>("Templates/Combat/PlayerGun");
  ASSERT_TRUE(guns);
  ASSERT_TRUE(guns->Instantiate());
  input->MoveMouse(Vector2(0, 0));
  Step(10, 0.1);
  const Vector3 aim = Aim().EulerAngles();
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(0.0f, aim.y)), 36.0f);
  const Vector3 held = gimbal->GetTransform().EulerAngles();
  EXPECT_NEAR(held.y, 324.0f, 1e-2f);
  EXPECT_NEAR(held.x, aim.x, 1e-2f);  // the corner's pitch is within the guns' 30 degrees
}

}  // namespace
