#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class InputTest : public test::HeadlessEngineTest {
 protected:
  // Initialised after the base class, so the engine already exists here, and each test gets a
  // fresh backend with nothing held. It is only a reference and keeps nothing alive: a test that
  // shuts the engine down must not touch it afterwards.
  ScriptedInput& input = InstallScriptedInput(GetEngine());
};

// Counts, from Update, the frames in which a key read Down, Held and Up.
class KeyWatcher : public Component {
 public:
  // Counting inside Update covers the frames within a multi-frame Step, where a check made after
  // the Step would see just the last one.
  void Update() override {
    downFrames += Input::GetKeyDown("Space") ? 1 : 0;
    heldFrames += Input::GetKey("Space") ? 1 : 0;
    upFrames += Input::GetKeyUp("Space") ? 1 : 0;
  }
  int downFrames = 0, heldFrames = 0, upFrames = 0;
};

// Keeps the callbacks in order rather than the latest value, so a lost, doubled or swapped
// notification shows up in the comparison.
class FocusWatcher : public Component {
 public:
  void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
  void OnApplicationPause(bool paused) override { pause.push_back(paused); }
  std::vector<bool> focus, pause;
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
  auto* watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
  input.PressKey("Space");
  // Frame 1 reads Down and Held and frames 2 to 4 Held alone, which makes 1 and 4. Of the three
  // frames after the release, the first reads Up and no longer Held, so the held count stays at 4.
  Step(4);
  input.ReleaseKey("space");  // names ignore case
  Step(3);
  EXPECT_EQ(watcher->downFrames, 1);
  EXPECT_EQ(watcher->heldFrames, 4);
  EXPECT_EQ(watcher->upFrames, 1);

  // Pressed and released between two frames: the press still shows once, the key never holds.
  input.TapKey(KeyCode::Space);
  // Both edges fall in this one frame while Held is already false, so code that polls only GetKey
  // would miss the tap.
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, AutoRepeatTypesButMakesNoSecondPress) {
  // The key press itself adds a "\b" to the input string, ahead of the typed text because it was
  // scripted first.
  input.PressKey(KeyCode::Backspace);
  input.TypeText("é!");
  Step();
  EXPECT_EQ(Input::InputString(), "\bé!");
  input.RepeatKey(KeyCode::Backspace);
  input.TapKey(KeyCode::Return);
  // The repeat adds another "\b" without a Down edge, and Return is written as "\n". The text of
  // the frame before is gone: the string holds one frame's typing and does not build up.
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
  EXPECT_EQ(Input::InputString(), "\b\n");
  Step();
  EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, EveryKeyHasOneNameThatFindsItAgain) {
  // The values must run without a gap up to c_KeyCodeCount, as a number with no name stops the
  // test. Two keys sharing a name fail as well, since the lookup can give back only one of them.
  for (int i = 1; i < c_KeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    const std::string_view name = KeyCodeName(key);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(KeyCodeFromName(name), key) << name;
  }
  EXPECT_EQ(KeyCodeFromName("leftarrow"), KeyCode::LeftArrow);
  EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);

  // Data files name hot keys by the same names.
  RegisterInputTypes();
  const EnumInfo* keys = TypeRegistry::FindEnum<KeyCode>();
  // These asserts guard the dereference below: a missing enum or value stops the test here instead
  // of crashing it.
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(keys->ValueOf("Alpha3"), nullptr);
  EXPECT_EQ(*keys->ValueOf("Alpha3"), static_cast<int>(KeyCode::Alpha3));
}

TEST_F(InputTest, UnknownNamesReadIdleAndAreLoggedOnce) {
  test::LogCapture log;
  // Space is really held, so "Spacebar" reading idle shows that a name must match whole, not by
  // its beginning.
  input.PressKey(KeyCode::Space);
  Step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Input::GetKey("Spacebar"));
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
  }
  // Three unknown names asked for three times each make nine calls but three messages, one per
  // name.
  EXPECT_EQ(log.Messages().size(), 3u);
  EXPECT_TRUE(log.Contains("Spacebar"));
}

TEST_F(InputTest, KeyboardAxesSmoothTowardTheKeysAndSnapThroughZero) {
  struct Case {
    const char* what;
    std::vector<KeyCode> press, release;
    int frames;  // of 0.02 s
    float axis, raw;
  };
  // Sensitivity and gravity are 3 units per second: 0.02 s moves the axis by 0.06.
  const Case cases[] = {
      {"right arrow for 0.1 s", {KeyCode::RightArrow}, {}, 5, 0.3f, 1.0f},
      {"held until full", {}, {}, 20, 1.0f, 1.0f},
      {"released for 0.1 s", {}, {KeyCode::RightArrow}, 5, 0.7f, 0.0f},
      {"A (left) snaps through zero", {KeyCode::A}, {}, 1, -0.06f, -1.0f},
      {"D as well: the two cancel", {KeyCode::D}, {}, 1, 0.0f, 0.0f},
      {"both released", {}, {KeyCode::A, KeyCode::D}, 10, 0.0f, 0.0f},
  };
  // The cases run on from one another, so their order matters. Five frames give 5 × 0.06 = 0.3;
  // twenty more would give 1.5 and stop at 1; five frames of release fall back to 0.7. Pressing A
  // drops that 0.7 to zero at once and then moves by 0.06 to -0.06, where plain smoothing would
  // still be at 0.64. The raw value follows the keys with no smoothing.
  for (const Case& c : cases) {
    for (KeyCode k : c.press) input.PressKey(k);
    for (KeyCode k : c.release) input.ReleaseKey(k);
    Step(c.frames);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axis, 1e-4f) << c.what;
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.raw) << c.what;
  }
  input.PressKey(KeyCode::W);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, GamepadStickDrivesTheAxesPastItsDeadZone) {
  const int pad = input.ConnectGamepad();
  struct Case {
    float stickX, stickY, horizontal, vertical;
  };
  const Case cases[] = {
      {0.1f, -0.15f, 0.0f, 0.0f},  // inside the dead zone
      {0.595f, 1.0f, 0.5f, 1.0f},  // (0.595 − 0.19) / 0.81 = 0.5
      {-1.0f, -0.595f, -1.0f, -0.5f},
  };
  // One Step is enough for the full value: a stick is not smoothed as keys are. The dead zone is
  // cut out and the rest stretched over the whole range, so the axis starts from 0 at its edge and
  // still reaches 1.
  for (const Case& c : cases) {
    input.SetGamepadAxis(pad, GamepadAxis::LeftX, c.stickX);
    input.SetGamepadAxis(pad, GamepadAxis::LeftY, c.stickY);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-5f) << c.stickX;
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.vertical, 1e-5f) << c.stickY;
  }
  // A key pushed further than the stick wins.
  input.SetGamepadAxis(pad, GamepadAxis::LeftX, 0.3f);
  input.PressKey(KeyCode::RightArrow);
  // At 0.06 a frame the key needs 17 frames to reach 1, so 20 leave a margin. The stick at 0.3
  // gives only (0.3 − 0.19) / 0.81, about 0.14.
  Step(20);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // Scripted axes stand for any other device on the axis.
  input.SetAxis("Vertical", -0.25f);
  // The last case left this stick at -0.595, which reads as -0.5 and would outweigh the scripted
  // -0.25.
  input.SetGamepadAxis(pad, GamepadAxis::LeftY, 0.0f);
  Step();
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.25f);
}

TEST_F(InputTest, NamedButtonsComeFromKeysMouseAndGamepad) {
  const int pad = input.ConnectGamepad();
  Step();
  struct Case {
    const char* button;
    std::function<void()> press, release;
  };
  const Case cases[] = {
      {"Fire1", [&] { input.PressMouseButton(0); }, [&] { input.ReleaseMouseButton(0); }},
      {"Fire1", [&] { input.PressKey(KeyCode::LeftControl); }, [&] { input.ReleaseKey(KeyCode::LeftControl); }},
      {"Fire1", [&] { input.SetGamepadButton(pad, GamepadButton::South, true); },
       [&] { input.SetGamepadButton(pad, GamepadButton::South, false); }},
      {"Submit", [&] { input.PressKey(KeyCode::Return); }, [&] { input.ReleaseKey(KeyCode::Return); }},
      {"Cancel", [&] { input.PressKey(KeyCode::Escape); }, [&] { input.ReleaseKey(KeyCode::Escape); }},
  };
  // Three frames per case: the press edge, the hold without an edge, and the release edge. Each
  // case has to let go of its source, because Fire1 comes up three times and a source still held
  // would keep it down in the next one.
  for (const Case& c : cases) {
    c.press();
    Step();
    EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
    Step();
    EXPECT_FALSE(Input::GetButtonDown(c.button)) << c.button;
    EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
    c.release();
    Step();
    EXPECT_TRUE(Input::GetButtonUp(c.button)) << c.button;
    EXPECT_FALSE(Input::GetButton(c.button)) << c.button;
  }

  // Two sources on one button: letting go of one is no release.
  input.PressMouseButton(0);
  input.PressKey(KeyCode::LeftControl);
  Step();
  input.ReleaseMouseButton(0);
  Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, IgnoredGamepadsReadIdleEverywhereWhileKeysStillCount) {
  const int pad = input.ConnectGamepad();
  // Ignoring the pads hides their state from the readers but does not stop it being tracked. That
  // is why the South button and the stick, set while ignored, read as held below without being
  // scripted again.
  Input::SetGamepadsIgnored(true);
  input.SetGamepadButton(pad, GamepadButton::South, true);
  input.SetGamepadButton(pad, GamepadButton::East, true);
  input.SetGamepadButton(pad, GamepadButton::DpadUp, true);
  input.SetGamepadAxis(pad, GamepadAxis::LeftX, 1.0f);
  input.PressKey(KeyCode::Return);
  Step();
  EXPECT_EQ(Input::Gamepads().size(), 1u) << "still listed";
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_FALSE(Input::GetButton("Cancel"));
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::East));
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_TRUE(Input::GetButtonDown("Submit")) << "the Return key";

  Input::SetGamepadsIgnored(false);
  Step();
  EXPECT_TRUE(Input::GetButton("Fire1")) << "held all along";
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // A new run starts with the pads read again.
  Input::SetGamepadsIgnored(true);
  // The flag is left on across the shutdown, so the check at the end proves that the new engine's
  // input resets it.
  ShutDown();
  EngineOptions options;
  options.headless = true;
  options.dataDir = ::testing::TempDir();
  Engine next(options, std::make_unique<ManualClock>());
  InstallScriptedInput(next);
  EXPECT_FALSE(Input::GamepadsIgnored());
}

TEST_F(InputTest, MouseReportsPixelsButtonsWheelAndMouseAxes) {
  input.MoveMouse(Vector2(100, 50));
  // Settles the starting point, so the next move counts as (30, -10) pixels. The mouse axes take
  // 0.1 per pixel, giving 3 and -1, and the wheel axis 0.1 per notch, giving 0.2.
  Step();
  input.MoveMouse(Vector2(130, 40));
  input.PressMouseButton(1);
  input.Scroll(Vector2(0, 2));
  Step();
  EXPECT_EQ(Input::MousePosition(), Vector3(130, 40, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  // A frame without events clears movement, wheel and the press edge, while the button itself
  // stays held.
  Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2::Zero());
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

// A warp is the game moving the pointer, not the player: the position reads there at once, the
// backend is asked to move the real pointer, and the mouse axes see no movement. While the window
// has no focus the pointer is another program's and stays put.
TEST_F(InputTest, AWarpPutsThePointerThereWithoutMovementAndNeverWithoutFocus) {
  input.MoveMouse(Vector2(1200, 10));
  Step(2);
  Input::WarpMouse(Vector2(640, 360));
  EXPECT_EQ(Input::MousePosition(), Vector3(640, 360, 0));
  EXPECT_EQ(input.MouseWarps(), (std::vector<Vector2>{Vector2(640, 360)}));
  // The frame after the warp must not take the jump for movement: from (1200, 10) to (640, 360)
  // would otherwise read as -56 and 35 on the mouse axes.
  Step();
  EXPECT_EQ(Input::MousePosition(), Vector3(640, 360, 0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  // The player's next movement counts from the warped point.
  input.MoveMouse(Vector2(650, 360));
  Step();
  // Ten pixels from the warped x of 640 give 1; measured from the old x of 1200 they would give
  // -55.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-5f);

  input.SetFocus(false);
  Step();
  Input::WarpMouse(Vector2(10, 10));
  EXPECT_EQ(Input::MousePosition(), Vector3(650, 360, 0));
  EXPECT_EQ(input.MouseWarps().size(), 1u);
  input.SetFocus(true);
  Step();
  Input::WarpMouse(Vector2(10, 10));
  // Two and not three: the warp refused without focus was dropped, not kept for when focus came
  // back.
  EXPECT_EQ(input.MouseWarps().size(), 2u);
}

TEST_F(InputTest, GamepadsConnectReportAndRumble) {
  std::vector<std::string> events;
  Input::GamepadConnected().Subscribe([&](const Gamepad& p) { events.push_back("+" + p.name); });
  Input::GamepadDisconnected().Subscribe([&](const Gamepad& p) { events.push_back("-" + p.name); });
  const int pad = input.ConnectGamepad("Pad", false, true);
  // Trigger values are clamped to 0 to 1, so 1.5 reads as 1 and -0.5 as 0.
  input.SetGamepadAxis(pad, GamepadAxis::RightTrigger, 1.5f);
  input.SetGamepadAxis(pad, GamepadAxis::LeftTrigger, -0.5f);
  input.SetGamepadButton(pad, GamepadButton::DpadUp, true);
  Step();
  ASSERT_EQ(Input::Gamepads().size(), 1u);
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
  EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);  // triggers do not go negative
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::DpadUp));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);  // the d-pad counts as arrows
  EXPECT_TRUE(Input::RumbleGamepad(pad, 2.0f, 0.5f, 0.25f));
  ASSERT_EQ(input.Rumbles().size(), 1u);
  // Rumble strengths are clamped too: the 2.0 asked for reaches the backend as 1.0, with no Step
  // in between.
  EXPECT_EQ(input.Rumbles()[0].low, 1.0f);

  input.DisconnectGamepad(pad);
  // The d-pad was still held when the pad went, so its button has to read released without a
  // release event, and the old id no longer rumbles.
  Step();
  EXPECT_TRUE(Input::Gamepads().empty());
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DpadUp));
  EXPECT_FALSE(Input::RumbleGamepad(pad, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"+Pad", "-Pad"}));
}

TEST_F(InputTest, GyroscopeNeedsASensorAndIntegratesItsRate) {
  Gyroscope& gyro = Input::Gyro();
  // With no sensor the request is dropped and not remembered, so it has to be made again once the
  // motion pad is connected.
  gyro.SetEnabled(true);
  EXPECT_FALSE(gyro.Supported());
  EXPECT_FALSE(gyro.Enabled());

  const int pad = input.ConnectGamepad("Motion pad", true);
  Step();
  EXPECT_TRUE(gyro.Supported());
  gyro.SetEnabled(true);
  EXPECT_TRUE(gyro.Enabled());
  EXPECT_TRUE(input.GyroSensorEnabled());
  EXPECT_EQ(gyro.Attitude(), InputState::c_GyroRestAttitude);

  // A quarter turn about the device's y axis, reported in small steps as a sensor does.
  for (int i = 0; i < 10; ++i) input.RotateGyro(Vector3(0, Mathf::c_PI / 2, 0), 0.1f);
  Step();
  // Ten steps of 0.1 s at π/2 radians per second add up to π/2. A quaternion holds half the angle,
  // and sine and cosine of 45° are both √0.5. The turn is multiplied on the right of the rest
  // attitude because it is about the device's own axis.
  const float h = std::sqrt(0.5f);
  EXPECT_EQ(gyro.Attitude(), InputState::c_GyroRestAttitude * Quaternion(0, h, 0, h));
  EXPECT_NEAR(gyro.RotationRate().y, Mathf::c_PI / 2, 1e-6f);

  input.SetGyroAttitude(Quaternion::Identity());
  Step();
  EXPECT_EQ(gyro.Attitude(), Quaternion::Identity());
  // Enabling again starts from the rest attitude.
  gyro.SetEnabled(false);
  gyro.SetEnabled(true);
  EXPECT_EQ(gyro.Attitude(), InputState::c_GyroRestAttitude);

  // The pad was the only gyroscope.
  input.DisconnectGamepad(pad);
  Step();
  EXPECT_FALSE(gyro.Supported());
}

TEST_F(InputTest, WindowEventsReachTheEngineAndLetGoOfHeldInput) {
  auto* watcher = GameObject::Create("Watcher")->AddComponent<FocusWatcher>();
  input.PressKey(KeyCode::W);
  input.PressMouseButton(0);
  Step();
  // Nothing releases W or the mouse button by script: losing focus alone has to produce their Up
  // edges, or they would stay held while another window receives the real release.
  input.SetFocus(false);
  Step();
  EXPECT_FALSE(GetEngine().IsFocused());
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetButton("Fire1"));

  input.SetFocus(true);
  input.SetMinimised(true);
  input.SetMinimised(false);
  // Screen is static and outlives this test, so its size is saved here and put back below.
  const int width = Screen::Width(), height = Screen::Height();
  input.ResizeWindow(800, 600);
  // Focus, minimise, restore and resize all arrive in this one frame. The pause list must still
  // show both true and false, so opposite events within a frame are not merged away.
  Step();
  EXPECT_EQ(watcher->focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(watcher->pause, (std::vector<bool>{true, false}));
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  Screen::SetSize(width, height);

  input.RequestQuit();
  Step();
  EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(InputTest, PlatformRequestsReachTheBackend) {
  Input::SetCursorVisible(false);
  Input::SetScreenNeverSleeps(true);
  Input::StartTextInput();
  // Both sides are checked, what Input remembers and what the backend was told, and neither waits
  // for a Step.
  EXPECT_FALSE(Input::CursorVisible());
  EXPECT_FALSE(input.CursorVisible());
  EXPECT_TRUE(input.ScreenNeverSleeps());
  EXPECT_TRUE(input.TextInputActive());
  Input::StopTextInput();
  EXPECT_FALSE(Input::IsTextInputActive());
}

// Needs a state in which no InputSystem is attached, so it also depends on earlier tests having
// taken theirs down.
TEST(InputWithoutSystemTest, EverythingReadsIdle) {
  EXPECT_FALSE(Input::IsAvailable());
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::Pointers().empty());
  EXPECT_FALSE(Input::Gyro().Supported());
}

TEST(InputSystemLifetimeTest, AnOlderSystemGoingDoesNotDetachTheNewerOne) {
  auto first = std::make_unique<InputSystem>(std::make_unique<ScriptedInput>());
  auto second = std::make_unique<InputSystem>(std::make_unique<ScriptedInput>());
  // The second system took over when it was created, so the first must leave that link alone as it
  // goes. If a destructor cleared it without checking whose it was, Input would be unavailable
  // here with a live system still present.
  first.reset();
  EXPECT_TRUE(Input::IsAvailable());
  second.reset();
  EXPECT_FALSE(Input::IsAvailable());
}

}  // namespace
