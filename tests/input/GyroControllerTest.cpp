// GyroController on the game's aiming template: the gyroscope and the blaster turn the view
// through the time-based smoothing, within 72° of pitch and 90° of yaw, and recentring makes the
// held attitude straight ahead at any frame rate. The desktop here reports no gyroscope of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BlasterFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"

namespace {

using engine::Vector3;
constexpr auto G = e_inputMode::Gyro;
constexpr auto T = e_inputMode::Touch;
constexpr auto B = e_inputMode::Blaster;
constexpr float c_Rad = 0.0174532925f;

class GyroControllerTest : public test::BlasterTest {
 protected:
  // The blaster connected and aimed straight ahead, Blaster mode, and the controller's own
  // first-frame recentring over.
  void BlasterAiming() {
    ConnectBlaster();
    MakeAiming(B);
    StepAt(60, 0.5);
    ASSERT_LT(DegreesOffAhead(), 0.1f);
  }
  // A gyroscope, Gyro mode, the view recentred on how the device is held.
  void GyroAiming() {
    input->SetGyroSupported(true);
    Step();
    MakeAiming(G);
    StepAt(60, 0.5);
    ASSERT_LT(DegreesOffAhead(), 0.1f);
  }
};

TEST_F(GyroControllerTest, AGyroTurnOf30DegreesIsFollowedHalfTheRemainingWayEachSixtiethOfASecond) {
  ASSERT_NO_FATAL_FAILURE(GyroAiming());
  // Turned to the right about the device's own upright axis (right-handed: clockwise is negative).
  input->RotateGyro(Vector3(0.0f, -30.0f * c_Rad, 0.0f), 1.0f);
  float expected = 0.0f;
  for (int frame = 1; frame <= 6; ++frame) {
    Step(1, 1.0 / 60.0);
    expected += (30.0f - expected) * 0.5f;
    EXPECT_NEAR(ViewYaw(), expected, 0.05f) << "frame " << frame;
  }
  StepAt(60, 1.0);
  EXPECT_NEAR(ViewYaw(), 30.0f, 0.05f);
  EXPECT_NEAR(ViewPitch(), 0.0f, 0.05f);
  // The same share of the way at 20 frames a second takes three sixtieths' worth each frame.
  input->RotateGyro(Vector3(0.0f, 30.0f * c_Rad, 0.0f), 1.0f);
  Step(1, 0.05);
  EXPECT_NEAR(ViewYaw(), 30.0f * 0.125f, 0.05f);
}

TEST_F(GyroControllerTest, TheInvertSettingsTurnTheGyroscopeViewTheOtherWay) {
  struct Case {
    bool hor, ver;
    float yaw, pitch;  // where a turn right and up takes the view
  } cases[] = {{false, false, 25, 15}, {true, false, -25, 15}, {false, true, 25, -15}, {true, true, -25, -15}};
  ASSERT_NO_FATAL_FAILURE(GyroAiming());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hor) + std::to_string(c.ver));
    GameSettings::Instance()->m_invertHor = c.hor;
    GameSettings::Instance()->m_invertVer = c.ver;
    GyroController::CalibrateView();
    StepAt(60, 0.5);
    // Right (clockwise seen from above) about the device's upright axis, then up about its own x.
    input->RotateGyro(Vector3(0.0f, -25.0f * c_Rad, 0.0f), 1.0f);
    input->RotateGyro(Vector3(15.0f * c_Rad, 0.0f, 0.0f), 1.0f);
    StepAt(60, 1.0);
    EXPECT_NEAR(ViewYaw(), c.yaw, 0.5f);
    EXPECT_NEAR(ViewPitch(), c.pitch, 0.5f);
  }
}

TEST_F(GyroControllerTest, TheBlasterAimsOnADeviceWithoutAGyroscopeWithinItsLimitsWhateverTheInvertSettings) {
  ASSERT_FALSE(engine::DeviceInfo::SupportsGyroscope()) << "a desktop";
  ASSERT_NO_FATAL_FAILURE(BlasterAiming());
  ASSERT_TRUE(GyroController::Instance()->Enabled());
  struct Case {
    const char* what;
    Vector3 blaster;  // x roll, y yaw, z pitch
    float yaw, pitch;
  } cases[] = {
      {"yaw 40", {0, 40, 0}, 40, 0},
      {"pitch 20 up", {0, 0, 20}, 0, 20},
      {"pitch 50 down", {0, 0, -50}, 0, -50},
      {"yaw past the limit", {0, 120, 0}, 90, 0},
      {"yaw past the limit, left", {0, -120, 0}, -90, 0},
      {"pitch past the limit", {0, 0, 85}, 0, 72},
      {"pitch past the limit, down", {0, 0, -85}, 0, -72},
  };
  for (bool invert : {false, true}) {
    GameSettings::Instance()->m_invertHor = invert;
    GameSettings::Instance()->m_invertVer = invert;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (invert ? ", inverted settings" : ""));
      // From straight ahead each time: a swing of more than 180° in one frame would go round
      // the other way.
      blaster->SetOrientation(Vector3::Zero());
      StepAt(60, 0.5);
      blaster->SetOrientation(c.blaster);
      StepAt(60, 1.0);
      EXPECT_NEAR(ViewYaw(), c.yaw, 0.1f);
      EXPECT_NEAR(ViewPitch(), c.pitch, 0.1f);
      EXPECT_NEAR(ViewRoll(), 0.0f, 0.1f) << "tilting the blaster never rolls the view";
    }
  }
}

TEST_F(GyroControllerTest, RecentringLeavesTheHeldAttitudeStraightAheadAtAnyFrameRate) {
  for (e_inputMode mode : {G, B}) {
    if (mode == G) {
      ASSERT_NO_FATAL_FAILURE(GyroAiming());
    } else {
      InputMode::Mode(B);
      ConnectBlaster();
    }
    for (int fps : {10, 30, 60}) {
      SCOPED_TRACE((mode == G ? "gyro at " : "blaster at ") + std::to_string(fps) + " fps");
      if (mode == G) {
        input->RotateGyro(Vector3(20.0f * c_Rad, 30.0f * c_Rad, 0.0f), 1.0f);
      } else {
        const float side = fps == 30 ? -1.0f : 1.0f;  // away from where the last case centred
        blaster->SetOrientation(Vector3(0.0f, 30.0f * side, 20.0f * side));
      }
      StepAt(fps, 1.0);
      ASSERT_GT(DegreesOffAhead(), 20.0f) << "held off centre";
      GyroController::CalibrateView();
      StepAt(fps, GyroController::c_CalibrateSeconds + 0.6);
      EXPECT_LT(DegreesOffAhead(), 0.5f);
    }
  }
}

TEST_F(GyroControllerTest, RecentringFreesTheLimitsForItsTenthOfASecondAndTheLaterOfTwoWins) {
  ASSERT_NO_FATAL_FAILURE(BlasterAiming());
  blaster->SetOrientation(Vector3(0, 120, 0));
  StepAt(60, 1.0);
  ASSERT_NEAR(ViewYaw(), 90.0f, 0.1f);

  GyroController::CalibrateView();
  Step(4, 1.0 / 60.0);
  EXPECT_GT(ViewYaw(), 100.0f) << "no limits while recentring";
  // A second recentring, held elsewhere, before the first has ended: the limits stay off through
  // its own tenth of a second, and its attitude becomes straight ahead.
  blaster->SetOrientation(Vector3(0, -120, 0));
  GyroController::CalibrateView();
  Step(5, 1.0 / 60.0);
  EXPECT_TRUE(GyroController::Calibrating()) << "the first recentring must not end the second";
  EXPECT_LT(ViewYaw(), -100.0f) << "free of the limits, heading for the raw attitude";
  StepAt(60, 1.0);
  EXPECT_LT(DegreesOffAhead(), 0.5f) << "the later attitude is straight ahead";
  blaster->SetOrientation(Vector3(0, -60, 0));
  StepAt(60, 1.0);
  EXPECT_NEAR(ViewYaw(), 60.0f, 0.1f);
}

TEST_F(GyroControllerTest, RecentringWaitsOutAPauseWhileTheViewStillFollowsTheBlaster) {
  ASSERT_NO_FATAL_FAILURE(BlasterAiming());
  engine::Time::SetTimeScale(0.0f);
  GyroController::CalibrateView();
  blaster->SetOrientation(Vector3(0, 30, 0));
  StepAt(60, 1.0);
  EXPECT_TRUE(GyroController::Calibrating()) << "its tenth of a second is game time";
  EXPECT_NEAR(ViewYaw(), 30.0f, 0.1f);
  engine::Time::SetTimeScale(1.0f);
  StepAt(60, 0.5);
  EXPECT_FALSE(GyroController::Calibrating());
  EXPECT_LT(DegreesOffAhead(), 0.5f);
}

TEST_F(GyroControllerTest, ADisconnectedBlasterLeavesTheViewStraightAheadAndTheModeAsItWas) {
  ASSERT_NO_FATAL_FAILURE(BlasterAiming());
  blaster->SetOrientation(Vector3(0, 40, 10));
  StepAt(60, 1.0);
  ASSERT_NEAR(ViewYaw(), 40.0f, 0.1f);
  blaster->SetPresent(false);
  StepAt(60, 1.0);
  EXPECT_EQ(ZuveZazInput::Rotation(), Vector3::Zero());
  EXPECT_LT(DegreesOffAhead(), 0.1f);
  EXPECT_EQ(InputMode::Mode(), B);
}

TEST_F(GyroControllerTest, TouchDragsDoNothingInBlasterModeAndTheBlasterNothingInTouchMode) {
  ASSERT_NO_FATAL_FAILURE(BlasterAiming());
  input->BeginTouch(0, engine::Vector2(640, 360));
  Step();
  for (int frame = 1; frame <= 20; ++frame) {
    input->MoveTouch(0, engine::Vector2(640.0f + 10.0f * frame, 360.0f + 5.0f * frame));
    Step();
  }
  input->EndTouch(0);
  StepAt(60, 1.0);
  EXPECT_LT(DegreesOffAhead(), 0.1f);

  InputMode::Mode(T);
  blaster->SetOrientation(Vector3(0, 40, 20));
  StepAt(60, 1.0);
  EXPECT_LT(DegreesOffAhead(), 0.1f);
}

}  // namespace
