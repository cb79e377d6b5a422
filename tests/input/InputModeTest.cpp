/*
 * Checks how the input mode is chosen from the devices, stored in the settings and put into
 * effect. The rule tests hand made-up device sets to the choosing functions and need no engine;
 * the others run on the headless engine of the fixture. Writing m_inputMode directly only stores a
 * mode, while InputMode::Mode(mode) also initialises its controller. Two traces tell which
 * controller was set up: the touch one puts the aim target back at (0, 0, 50), the gyroscope one
 * starts recentring. Tests that look for them call MakeAiming first, because it builds the aiming
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AimingFixture.h"
#include "engine/platform/DeviceInfo.h"
#include "input/GyroController.h"
#include "support/MathExpect.h"

namespace {

using Modes = std::vector<e_inputMode>;
constexpr auto G = e_inputMode::Gyro;
constexpr auto T = e_inputMode::Touch;
constexpr auto M = e_inputMode::Mouse;
constexpr auto B = e_inputMode::Blaster;

// Permissions default to granted and the blaster to absent, so a row that names only three devices
// also checks that permissions alone do not bring in Blaster mode.
InputDevices Devices(bool gyro, bool touch, bool mouse, bool blaster = false, bool permissions = true) {
  InputDevices d;
  d.gyroscope = gyro;
  d.touch = touch;
  d.mouse = mouse;
  d.blasterConnected = blaster;
  d.blasterPermissions = permissions;
  return d;
}

TEST(InputModeRules, DefaultModeFollowsTheDevice) {
  // The rows fix a precedence: a connected blaster first, even without permissions, then gyroscope
  // together with touch, then touch, then a mouse. A gyroscope without touch does not count, and
  // with no device at all the answer is Touch.
  struct Case {
    const char* what;
    InputDevices devices;
    e_inputMode expected;
  } cases[] = {
      {"desktop: a mouse and nothing else", Devices(false, false, true), M},
      {"nothing at all", Devices(false, false, false), T},
      {"gyroscope and mouse, no touch", Devices(true, false, true), M},
      {"phone: gyroscope and touch", Devices(true, true, false), G},
      {"touch laptop without gyroscope", Devices(false, true, true), T},
      {"a connected blaster wins", Devices(false, false, true, true), B},
      {"a connected blaster wins without permissions", Devices(true, true, false, true, false), B},
  };
  for (const Case& c : cases) EXPECT_EQ(InputMode::DefaultInputMode(c.devices), c.expected) << c.what;
}

TEST(InputModeRules, OfferedModesFollowTheDeviceAndEdition) {
  auto with = [](InputDevices d, bool devEnv, bool tournament) {
    d.devEnv = devEnv;
    d.tournament = tournament;
    return d;
  };
  // Lists are compared as vectors, so the order Gyro, Touch, Mouse, Blaster counts too. Blaster is
  // offered here only with both connection and permissions, unlike the default mode, which needs
  // the connection alone. Asking for everything ignores the devices, yet the tournament edition
  // still drops Mouse.
  struct Case {
    const char* what;
    bool includeAll;
    InputDevices devices;
    Modes expected;
  } cases[] = {
      {"nothing at all", false, Devices(false, false, false), {}},
      {"desktop", false, Devices(false, false, true), {M}},
      {"touch laptop", false, Devices(false, true, true), {T, M}},
      {"phone", false, Devices(true, true, false), {G, T}},
      {"blaster connected, permissions granted", false, Devices(true, true, false, true), {G, T, B}},
      {"blaster connected, a permission missing", false, Devices(true, true, false, true, false), {G, T}},
      {"blaster granted but not connected", false, Devices(false, false, true, false, true), {M}},
      {"tournament edition never offers the mouse", false, with(Devices(false, true, true), false, true), {T}},
      {"everything", true, Devices(false, false, false), {G, T, M, B}},
      {"everything, tournament edition", true, with(Devices(false, false, true), false, true), {G, T, B}},
      {"development environment lists everything",
       false,
       with(Devices(false, false, false), true, false),
       {G, T, M, B}},
  };
  for (const Case& c : cases) EXPECT_EQ(InputMode::AvailableInputModes(c.includeAll, c.devices), c.expected) << c.what;
}

class InputModeTest : public test::AimingTest {};

TEST_F(InputModeTest, ADesktopStartsInMouseModeAndATouchScreenOffersTouch) {
  // Pins the device report to a mouse alone, whatever machine runs the test.
  engine::DeviceInfo::SetInputSupport(false, false, true);
  EXPECT_EQ(InputMode::DefaultInputMode(), M);
  EXPECT_EQ(InputMode::AvailableInputModes(false), Modes({M}));
  // No stored "InputMode": the settings loader takes the device's default.
  GameSettings::Instance()->m_inputMode = T;
  // Touch was stored just before, so finding Mouse afterwards proves that the loader replaced it.
  GameSettings::LoadSettings();
  EXPECT_EQ(GameSettings::Instance()->m_inputMode, M);

  // A touch screen on the desktop, as the input backend reports it.
  input->SetTouchSupported(true);
  // The scripted touch screen is looked for after a frame has run. The mouse stays reported, hence
  // both modes are offered, but touch now decides the default.
  Step();
  EXPECT_EQ(InputMode::AvailableInputModes(false), Modes({T, M}));
  EXPECT_EQ(InputMode::DefaultInputMode(), T);
}

TEST_F(InputModeTest, ThePredicatesReadTheStoredMode) {
  struct Case {
    e_inputMode mode;
    // Exactly one of the first four flags is true in each row; noFireButtons groups Mouse with
    // Blaster.
    bool gyro, touch, mouse, blaster, noFireButtons;
  } cases[] = {
      {G, true, false, false, false, false},
      {T, false, true, false, false, false},
      {M, false, false, true, false, true},
      {B, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    // Stored directly, so no controller is initialised and the aiming objects are not needed.
    GameSettings::Instance()->m_inputMode = c.mode;
    EXPECT_EQ(InputMode::Mode(), c.mode);
    EXPECT_EQ(InputMode::GyroMode(), c.gyro);
    EXPECT_EQ(InputMode::TouchMode(), c.touch);
    EXPECT_EQ(InputMode::MouseMode(), c.mouse);
    EXPECT_EQ(InputMode::BlasterMode(), c.blaster);
    EXPECT_EQ(InputMode::NoFireButtonsMode(), c.noFireButtons);
  }
}

TEST_F(InputModeTest, WritingTouchOrMouseResetsTheTouchAimAndGyroStartsTheGyroController) {
  MakeAiming(T);
  for (e_inputMode mode : {T, M}) {
    // Both are moved off their rest pose in each round; otherwise the Mouse round would pass on
    // what the Touch round had reset.
    Rotator().SetLocalEulerAngles(engine::Vector3(20, 70, 0));
    Target().SetLocalPosition(engine::Vector3(3, 4, 5));
    InputMode::Mode(mode);
    EXPECT_EQ(GameSettings::Instance()->m_inputMode, mode);
    EXPECT_TRUE(test::Near(Target().LocalPosition(), engine::Vector3(0, 0, 50), 1e-4f));
    EXPECT_LT(engine::Quaternion::Angle(Rotator().LocalRotation(), engine::Quaternion::Identity()), 1e-2f);
    EXPECT_EQ(TouchLook::m_halfScreen, 320.0f);  // 1280 / 4
  }

  // Ten frames of 0.02 s are 0.2 s of game time, longer than the tenth of a second a recentring
  // takes.
  Step(10);  // any recentring of an earlier mode is over
  ASSERT_FALSE(GyroController::Calibrating());
  Target().SetLocalPosition(engine::Vector3(3, 4, 5));
  InputMode::Mode(G);
  // Read before the next frame, while the recentring cannot have run out yet.
  EXPECT_TRUE(GyroController::Calibrating()) << "the gyroscope controller recentres";
  EXPECT_TRUE(test::Near(Target().LocalPosition(), engine::Vector3(3, 4, 5), 1e-4f));  // touch aim untouched
}

TEST_F(InputModeTest, InitInBlasterModeSetsUpTheTouchControllerNotTheGyroscope) {
  MakeAiming(B);
  Step(10);  // the controller's own first-frame recentring is over
  ASSERT_FALSE(GyroController::Calibrating());
  Target().SetLocalPosition(engine::Vector3(3, 4, 5));
  // Init takes the mode already stored. The displaced target shows that Blaster goes the touch
  // way: it returns to 50 ahead and no recentring starts.
  InputMode::Init();
  EXPECT_FALSE(GyroController::Calibrating());
  EXPECT_TRUE(test::Near(Target().LocalPosition(), engine::Vector3(0, 0, 50), 1e-4f));

  // Stored without the setter, so the recentring seen below can come only from Init.
  GameSettings::Instance()->m_inputMode = G;
  InputMode::Init();
  EXPECT_TRUE(GyroController::Calibrating());
}

TEST_F(InputModeTest, TheInstanceLivesOnTheSettingsObject) {
  InputMode* mode = InputMode::Instance();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetGameObject().Name(), "GameSettings");
  // A second call must find the same component, not add another.
  EXPECT_EQ(InputMode::Instance(), mode);
}

}  // namespace
