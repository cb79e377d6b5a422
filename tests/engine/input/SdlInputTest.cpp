// The SDL backend: SDL's events, pushed into its queue as a device would, turned into the
// engine's input and window state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/sdl/SdlEventPump.h"
#include "engine/input/sdl/SdlInput.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// The expected y values below are worked from this height: window row 25 becomes engine y 300 - 1
// - 25 = 274.
constexpr int c_Width = 400;
constexpr int c_Height = 300;

// Keeps the argument of each pause call in order, so a test can check both how often the engine
// called and with what.
class PauseWatcher : public Component {
 public:
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  std::vector<bool> pauses;
};

// The event helpers only put an SDL event in the queue. Nothing shows in Input until the next
// Step(), so events pushed before the same Step() arrive in one frame, in the order they were
// pushed.
class SdlInputTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    auto backend = CreateSdlInput();
    ASSERT_NE(backend, nullptr);
    GetEngine().AddSystem(std::make_unique<InputSystem>(std::move(backend)));
    // SDL reads this hint when it picks a video driver during initialisation, so it has to be set
    // before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // windows without a display
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    m_window = SDL_CreateWindow("input", 0, 0, c_Width, c_Height, SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
    m_windowId = SDL_GetWindowID(m_window);
    // The screen size is static state shared with other tests; the old values are kept here for
    // TearDown to put back.
    m_width = Screen::Width();
    m_height = Screen::Height();
    Screen::SetSize(c_Width, c_Height);
    Step();  // whatever the window itself announced
  }
  void TearDown() override {
    // The engine, and the input backend in it, goes while the window and SDL's video are still
    // there. The window follows, and the subsystem that owns it comes last.
    ShutDown();
    // Null when SetUp left early: gtest runs TearDown even after a SetUp that failed or skipped.
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Screen::SetSize(m_width, m_height);
  }

  // Only the keycode is filled in and the scancode stays 0, so a mapping that read scancodes would
  // fail these tests.
  void Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = m_windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  // Takes SDL window coordinates, with y counted down from the top. The default `which` of 0
  // stands for an ordinary mouse.
  void MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = m_windowId;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  void MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = m_windowId;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // Positions are fractions of the window, 0 to 1 from the top-left, as SDL reports touches. The
  // touch device is the same for each finger, so only fingerId tells them apart.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // data1 and data2 carry the new width and height for a size change; the other window events here
  // leave them 0.
  void Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = m_windowId;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }

  SDL_Window* m_window = nullptr;
  Uint32 m_windowId = 0;
  int m_width = 0, m_height = 0;
};

TEST_F(SdlInputTest, KeysBecomeKeyCodesWithEdgesAndText) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  const Case cases[] = {{SDLK_SPACE, KeyCode::Space},      {SDLK_a, KeyCode::A},   {SDLK_7, KeyCode::Alpha7},
                        {SDLK_LEFT, KeyCode::LeftArrow},   {SDLK_F3, KeyCode::F3}, {SDLK_KP_5, KeyCode::Keypad5},
                        {SDLK_LCTRL, KeyCode::LeftControl}};
  for (const Case& c : cases) {
    // Press, repeat and release each get their own Step(), because GetKeyDown and GetKeyUp report
    // an edge only in the frame it happens.
    Key(c.sym, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << KeyCodeName(c.key);
    Key(c.sym, true, true);  // auto-repeat: no second press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(c.key)) << KeyCodeName(c.key);
    EXPECT_TRUE(Input::GetKey(c.key)) << KeyCodeName(c.key);
    Key(c.sym, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << KeyCodeName(c.key);
  }
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The letter is two bytes in UTF-8, so this also checks that multi-byte text comes through
  // whole.
  std::strcpy(text.text.text, "ß");
  SDL_PushEvent(&text);
  // SDL sends no text event for backspace, so the '\b' expected below has to come from the key
  // press. Both events fall in one frame, and the string keeps their queue order.
  Key(SDLK_BACKSPACE, true);
  Step();
  EXPECT_EQ(Input::InputString(), "ß\b");
}

TEST_F(SdlInputTest, MousePositionsCountFromTheBottomLeft) {
  MouseMove(10, 20);
  // The button event carries a position of its own, later than the move to (10, 20), and the later
  // one is what the mouse position must show.
  MouseButton(SDL_BUTTON_RIGHT, true, 15, 25);
  Step();
  EXPECT_EQ(Input::MousePosition(), Vector3(15, c_Height - 1 - 25, 0));
  // SDL numbers the right button 3 and the left 1; the engine's indices for them are 1 and 0.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = m_windowId;
  // The whole-step field wheel.y stays 0, so the scroll can only come from the precise value. The
  // flipped direction then turns +1.5 into -1.5.
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&wheel);
  MouseButton(SDL_BUTTON_RIGHT, false, 15, 25);
  Step();
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, -1.5f));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  // Mouse events SDL makes up from touches are not the mouse.
  MouseButton(SDL_BUTTON_LEFT, true, 100, 100, SDL_TOUCH_MOUSEID);
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// SDL counts the window in points from the top-left; the warp turns the engine's pixels back into
// them, so the pointer SDL then reports is where it was put. A window that lost focus is not the
// player's, and the pointer stays.
TEST_F(SdlInputTest, AWarpMovesSdlsPointerToThatPixelOnlyWhileTheWindowHasFocus) {
  MouseMove(1, 1);  // the pointer over the window, as the player left it
  Step();
  Input::WarpMouse(Vector2(30, 40));
  Step();
  int x = -1, y = -1;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 30);
  // Engine y 40 counts from the bottom, so SDL's row from the top is 300 - 1 - 40 = 259.
  EXPECT_EQ(y, c_Height - 1 - 40);
  EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Step();
  Input::WarpMouse(Vector2(200, 100));
  Step();
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(Input::MousePosition(), Vector3(30, 40, 0));
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndPixelPositions) {
  Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.0f);
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // x is 0.25 * 400 = 100 and y is (1 - 0.5) * 300 = 150. Unlike the mouse, no 1 is taken off: the
  // finger at the very top below gets the full height, 300.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 150));
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 300));
  Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
  // The first frame takes in the release. By the end of the second, finger 1001 must have left the
  // list, or the count below would be 3.
  Step(2);
  Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f);  // the freed id is used again
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  // An index is not an id: finger 1002 has moved up to index 0 and keeps id 1, while the new
  // finger is appended with the freed id 0.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(SdlInputTest, WindowEventsPauseFocusResizeAndQuit) {
  auto* watcher = GameObject::Create("Watcher")->AddComponent<PauseWatcher>();
  Key(SDLK_w, true);
  Step();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Step();
  EXPECT_FALSE(GetEngine().IsFocused());
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));  // its release would never come
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  // Minimizing twice must pause only once: the watcher expects exactly one true and one false. The
  // focus loss above must not add a pause either.
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Step();
  EXPECT_TRUE(GetEngine().IsFocused());
  EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));

  // The window is really resized as well as announced, so event and window agree on the size.
  SDL_SetWindowSize(m_window, 320, 240);
  Window(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 240);
  Step();
  EXPECT_EQ(Screen::Width(), 320);
  EXPECT_EQ(Screen::Height(), 240);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Step();
  EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(SdlInputTest, OtherBackendsHearEveryEvent) {
  std::vector<Uint32> heard;
  // The listener holds `heard` by reference, so it must be removed before the test returns.
  const int id = SdlEventPump::AddListener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEMOTION) heard.push_back(e.type);
  });
  Key(SDLK_q, true);
  MouseMove(1, 1);
  Step();
  SdlEventPump::RemoveListener(id);
  Key(SDLK_q, false);
  Step();
  EXPECT_EQ(heard, (std::vector<Uint32>{SDL_KEYDOWN, SDL_MOUSEMOTION}));
}

TEST_F(SdlInputTest, AGameControllerConnectsReportsAndGoes) {
  // The test's window never has focus, and SDL drops pad events of unfocused programs.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  std::vector<std::string> events;
  // Subscribed before the pad is attached, so the connection itself is recorded.
  Input::GamepadConnected().Subscribe([&](const Gamepad&) { events.push_back("connected"); });
  Input::GamepadDisconnected().Subscribe([&](const Gamepad&) { events.push_back("disconnected"); });
  // A virtual pad needs no hardware. It has as many axes and buttons as SDL's controller layout,
  // and no hats.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Step();
  ASSERT_EQ(Input::Gamepads().size(), 1u);
  // The test opens the stick itself to feed it values. SDL counts opens, so closing it later gives
  // back only this one.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: SDL counts up as negative
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 16384);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  // The named button and the named axis below must follow the pad too, not just the direct gamepad
  // calls.
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f, 1e-3f);
  EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-3f);
  // 16384 of about 32768 is half, and it arrives as 0.5, so no dead zone is taken off here.
  EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.5f, 1e-3f);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  Step();
  EXPECT_TRUE(Input::Gamepads().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"connected", "disconnected"}));
}

TEST(SdlInputMappingsTest, MappingFilesAreLoadedWhenPresent) {
  test::TempFolder folder;
  const std::string file = folder / "gamecontrollerdb.txt";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the backend reads it. The comment line in it must not be counted as a mapping.
  std::ofstream(file) << "# one pad\n"
                         "03000000341200007856000001000000,Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
                         "platform:Linux,\n";
  // The mappings are loaded while the backend is created, so the capture has to be in place before
  // that.
  test::LogCapture log(LogType::Log);
  SdlInputOptions options;
  options.mappingFiles = {folder / "absent.txt", file};
  auto backend = CreateSdlInput(options);
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(log.Contains("1 game-controller mappings"));
  // No InputSystem owns this backend, so the test shuts it down itself.
  backend->Shutdown();
}

}  // namespace
