/*
 * Turns SDL's event queue into calls on InputState and Engine. CreateSdlInput sets hints, starts
 * the subsystems and builds the backend, which loads controller mappings; each Poll then drains
 * the queue, handing an event first to SdlEventPump and then to Handle, which sorts it by type.
 * Pointer positions leave here in drawable pixels with a bottom-left origin, and WarpMouse goes
 * the other way. Lists of open pads and of fingers that are down carry identity from one event to
 * the next. Shutdown closes the pads before it stops the subsystems, and the destructor calls it
 * too.
 */
#include "engine/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/input/sdl/SdlEventPump.h"

namespace engine {
namespace {

// The subsystems this backend owns; video belongs to the window backend.
constexpr Uint32 c_Subsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// Keycodes follow the keyboard layout, so the result is the key's label and not its physical
// place. The ranges at the top are mapped by offset: SDLK_c is SDLK_a + 2 and so becomes
// KeyCode::A + 2. This needs the KeyCode letters, digits, function keys and keypad 1 to 9 to stay
// consecutive. Keys without a match give None.
KeyCode ToKeyCode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  // SDL numbers keypad 0 after keypad 9, so it cannot join this range and has its own case below.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
  }
  switch (sym) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_CAPSLOCK:
      return KeyCode::CapsLock;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LGUI:
      return KeyCode::LeftCommand;
    case SDLK_RGUI:
      return KeyCode::RightCommand;
    case SDLK_APPLICATION:
      return KeyCode::Menu;
    case SDLK_PRINTSCREEN:
      return KeyCode::Print;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    default:
      return KeyCode::None;
  }
}

// SDL counts left, middle, right from 1; here right is 1 and middle is 2, so a plain subtraction
// would swap them. Other buttons, such as the side ones, give -1.
int ToMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the clamp
// brings it back to -1. 32767 gives exactly 1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

class SdlInput final : public InputBackend {
 public:
  explicit SdlInput(const SdlInputOptions& options) {
    for (const auto& file : options.mappingFiles) {
      std::error_code ec;
      // The error_code overload returns false for a missing or unreachable path instead of
      // throwing, so an absent mapping file is skipped without a log line.
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
      if (added < 0) {
        Log::Warningf("Input: cannot read game-controller mappings from '{}': {}", file, SDL_GetError());
      } else {
        Log::Infof("Input: {} game-controller mappings from '{}'", added, file);
      }
    }
  }

  ~SdlInput() override { Shutdown(); }

  const char* Name() const override { return "SDL"; }

  void Poll(InputState& state) override {
    // Asked again on each poll, so a touch device that turns up later is noticed.
    state.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      SdlEventPump::Dispatch(event);
      Handle(event, state);
    }
  }

  void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void SetTextInput(bool active) override {
    // Text keeps flowing while no field has focus (typed text is always reported); starting
    // only makes sure it is on and brings up an on-screen keyboard where there is one.
    if (active) SDL_StartTextInput();
  }

  void SetScreenNeverSleeps(bool neverSleeps) override {
    if (neverSleeps) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }

  void WarpMouse(const Vector2& positionPixels) override {
    // The game's window: the one with the keyboard, else the last one SDL reported on (an X
    // server without a window manager gives no window the keyboard). Whether the player is in
    // the game at all is the engine's focus, asked before.
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window && m_windowId) window = SDL_GetWindowFromID(m_windowId);
    if (!window) return;
    int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window, &points, &pointsHigh);
    SDL_GetWindowSizeInPixels(window, &pixels, &pixelsHigh);
    if (points <= 0 || pixels <= 0) return;
    // The inverse of ToPixels: drawable pixels, bottom-left origin, to points, top-left origin.
    const float scale = static_cast<float>(pixels) / static_cast<float>(points);
    const float x = positionPixels.x / scale;
    // For an 800x600 window drawn at 1600x1200, scale is 2 and pixel (400, 199) becomes x = 200, y
    // = (1200 - 1 - 199) / 2 = 500. ToPixels turns (200, 500) back into (400, 199), so the two
    // formulas must change together.
    const float y = (static_cast<float>(pixelsHigh) - 1.0f - positionPixels.y) / scale;
    SDL_WarpMouseInWindow(window, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }

  // The wish is kept in m_gyroWanted because OpenPad applies it to pads that connect later.
  void SetGyroEnabled(bool enabled) override {
    m_gyroWanted = enabled;
    for (auto& pad : m_pads) {
      if (pad.hasGyro)
        SDL_GameControllerSetSensorEnabled(pad.controller, SDL_SENSOR_GYRO, enabled ? SDL_TRUE : SDL_FALSE);
      // Zero makes the next reading start afresh; otherwise the time the sensor was off would
      // count as time spent turning.
      pad.lastGyroMicroseconds = 0;
    }
  }

  // low and high scale to 16-bit motor strengths and seconds to milliseconds: 0.5 gives 32767 and
  // 0.25 s gives 250. There is no clamp here, so callers keep low and high within 0..1 and seconds
  // at zero or more. False means that no open pad has this id or that SDL refused.
  bool Rumble(int gamepadId, float low, float high, float seconds) override {
    for (auto& pad : m_pads) {
      if (pad.id != gamepadId) continue;
      const auto ms = static_cast<Uint32>(seconds * 1000.0f);
      return SDL_GameControllerRumble(pad.controller, static_cast<Uint16>(low * 65535.0f),
                                      static_cast<Uint16>(high * 65535.0f), ms) == 0;
    }
    return false;
  }

  void Shutdown() override {
    // The destructor comes here again after an explicit Shutdown. SDL counts subsystem starts, so
    // a second quit could take away a start that belongs to other code.
    if (m_shutDown) return;
    m_shutDown = true;
    for (auto& pad : m_pads) SDL_GameControllerClose(pad.controller);
    m_pads.clear();
    SDL_QuitSubSystem(c_Subsystems);
  }

 private:
  // One open controller. OpenPad opens the pointer, and ClosePad or Shutdown closes it; Pad has no
  // destructor, so an entry must not be removed without closing its controller first.
  struct Pad {
    int id;  // SDL's joystick instance id
    SDL_GameController* controller;
    bool hasGyro;
    Uint64 lastGyroMicroseconds = 0;
  };
  struct TouchFinger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;  // ours: the lowest free number
  };

  void Handle(const SDL_Event& e, InputState& state) {
    switch (e.type) {
      case SDL_QUIT:
        Engine::Current().RequestQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        m_windowId = e.window.windowID;
        HandleWindow(e.window, state);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        state.OnKey(ToKeyCode(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
      case SDL_TEXTINPUT:
        state.OnText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        // SDL marks mouse events made from touches with this id. The finger events already report
        // those touches, so taking both would count one touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        m_windowId = e.motion.windowID;
        state.OnMouseMoved(ToPixels(e.motion.windowID, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // The position goes first so that the press or release is recorded where it happened, even
        // if no motion event came before it.
        state.OnMouseMoved(ToPixels(e.button.windowID, e.button.x, e.button.y));
        state.OnMouseButton(ToMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        // With the flipped (natural) direction SDL reports the opposite sign, so a flipped
        // preciseY of -1 becomes 1.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        state.OnScroll(Vector2(e.wheel.preciseX * flip, e.wheel.preciseY * flip));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        HandleFinger(e.tfinger, state);
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_CONTROLLERDEVICEADDED:
        // Both added events carry a device index, while the removed event carries the instance id.
        // A pad known only through a mapping file, which is loaded after the subsystems start, may
        // bring just the joystick event; other pads can bring both, and OpenPad drops the second.
        OpenPad(e.type == SDL_JOYDEVICEADDED ? e.jdevice.which : e.cdevice.which, state);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which, state);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // The cast below needs GamepadButton to number its buttons as SDL does; buttons past the
        // engine's count are dropped.
        if (e.cbutton.button < c_GamepadButtonCount) {
          state.OnGamepadButton(e.cbutton.which, static_cast<GamepadButton>(e.cbutton.button),
                                e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        HandleAxis(e.caxis, state);
        break;
      case SDL_CONTROLLERSENSORUPDATE:
        HandleSensor(e.csensor, state);
        break;
      default:
        break;
    }
  }

  void HandleWindow(const SDL_WindowEvent& w, InputState& state) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Engine::Current().SetFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // The releases of what is held now will go to another window.
        state.ReleaseAll();
        Engine::Current().SetFocus(false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        SetPaused(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        SetPaused(false);
        break;
      // The event's own size is in points, so the drawable size is asked of the window. A zero
      // size is ignored and Screen keeps its last one.
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (SDL_Window* window = SDL_GetWindowFromID(w.windowID)) {
          int width = 0, height = 0;
          SDL_GetWindowSizeInPixels(window, &width, &height);
          if (width > 0 && height > 0) Screen::SetSize(width, height);
        }
        break;
      default:
        break;
    }
  }

  // Minimising and going to the background share one flag, so a minimise followed by a background
  // event tells the engine once. Either kind of return clears it.
  void SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    Engine::Current().SetApplicationPaused(paused);
  }

  // SDL's window coordinates (points, top-left origin) to drawable pixels, bottom-left origin.
  Vector2 ToPixels(Uint32 windowId, float x, float y) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return Vector2(x, static_cast<float>(Screen::Height()) - 1.0f - y);
    int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window, &points, &pointsHigh);
    SDL_GetWindowSizeInPixels(window, &pixels, &pixelsHigh);
    // The width ratio serves both axes, as it does in WarpMouse.
    const float scale = points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
    return Vector2(x * scale, static_cast<float>(pixelsHigh) - 1.0f - y * scale);
  }

  // Gives each contact a small id that holds from down to up. Motion and up events for a finger
  // whose down was not seen are dropped.
  void HandleFinger(const SDL_TouchFingerEvent& f, InputState& state) {
    // SDL reports 0..1 across the window, top-left origin.
    const Vector2 position(f.x * static_cast<float>(Screen::Width()),
                           (1.0f - f.y) * static_cast<float>(Screen::Height()));
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                           [&](const TouchFinger& t) { return t.touch == f.touchId && t.finger == f.fingerId; });
    if (f.type == SDL_FINGERDOWN) {
      if (it == m_fingers.end()) {
        // With ids 0 and 1 down and 0 then lifted, the next finger gets 0 again, while the other
        // stays 1.
        int id = 0;
        while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const TouchFinger& t) { return t.id == id; })) ++id;
        it = m_fingers.insert(m_fingers.end(), TouchFinger{f.touchId, f.fingerId, id});
      }
      state.OnTouch(it->id, TouchPhase::Began, position);
      return;
    }
    if (it == m_fingers.end()) return;
    if (f.type == SDL_FINGERMOTION) {
      state.OnTouch(it->id, TouchPhase::Moved, position);
    } else {
      // Reported before the erase, which invalidates the iterator.
      state.OnTouch(it->id, TouchPhase::Ended, position);
      m_fingers.erase(it);
    }
  }

  void OpenPad(int deviceIndex, InputState& state) {
    // Joysticks without a controller mapping are left alone, as their buttons have no known
    // layout.
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as pads come and go; the instance id stays with the pad while it is
    // connected, and later events use it.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(m_pads.begin(), m_pads.end(), [&](const Pad& p) { return p.id == instance; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
      Log::Warningf("Input: cannot open game controller {}: {}", deviceIndex, SDL_GetError());
      return;
    }
    const bool hasGyro = SDL_GameControllerHasSensor(controller, SDL_SENSOR_GYRO) == SDL_TRUE;
    const bool hasRumble = SDL_GameControllerHasRumble(controller) == SDL_TRUE;
    const char* name = SDL_GameControllerName(controller);
    m_pads.push_back(Pad{instance, controller, hasGyro});
    if (hasGyro && m_gyroWanted) SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_GYRO, SDL_TRUE);
    state.OnGamepadAdded(instance, name ? name : "Game controller", hasGyro, hasRumble);
    UpdateGyroSupport(state);
    Log::Infof("Input: game controller '{}' connected{}", name ? name : "?", hasGyro ? " (with gyro)" : "");
  }

  void ClosePad(int instance, InputState& state) {
    auto it = std::find_if(m_pads.begin(), m_pads.end(), [&](const Pad& p) { return p.id == instance; });
    if (it == m_pads.end()) return;
    SDL_GameControllerClose(it->controller);
    m_pads.erase(it);
    state.OnGamepadRemoved(instance);
    UpdateGyroSupport(state);
  }

  void UpdateGyroSupport(InputState& state) {
    state.SetGyroSupported(std::any_of(m_pads.begin(), m_pads.end(), [](const Pad& p) { return p.hasGyro; }));
  }

  void HandleAxis(const SDL_ControllerAxisEvent& a, InputState& state) {
    // Sticks give -1..1 and triggers 0..1. Negating Y below stays in range because the clamp has
    // made it symmetric.
    float value = AxisValue(a.value);
    GamepadAxis axis;
    switch (a.axis) {
      case SDL_CONTROLLER_AXIS_LEFTX:
        axis = GamepadAxis::LeftX;
        break;
      case SDL_CONTROLLER_AXIS_LEFTY:
        axis = GamepadAxis::LeftY, value = -value;
        break;  // SDL: +y is down
      case SDL_CONTROLLER_AXIS_RIGHTX:
        axis = GamepadAxis::RightX;
        break;
      case SDL_CONTROLLER_AXIS_RIGHTY:
        axis = GamepadAxis::RightY, value = -value;
        break;
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        axis = GamepadAxis::LeftTrigger;
        break;
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        axis = GamepadAxis::RightTrigger;
        break;
      default:
        return;
    }
    state.OnGamepadAxis(a.which, axis, value);
  }

  void HandleSensor(const SDL_ControllerSensorEvent& s, InputState& state) {
    if (s.sensor != SDL_SENSOR_GYRO) return;
    // One gyro turns the attitude: the first pad that has one.
    auto it = std::find_if(m_pads.begin(), m_pads.end(), [](const Pad& p) { return p.hasGyro; });
    // Readings from further pads are dropped, or two gyros would both turn the same attitude.
    if (it == m_pads.end() || it->id != s.which) return;
    // Timestamps 1000000 and 1004000 give 0.004 s. The first reading has nothing to measure from
    // and counts as 0 s. The cap of 0.1 s below keeps a long gap between readings from becoming
    // one big turn.
    const float seconds =
        it->lastGyroMicroseconds ? static_cast<float>(s.timestamp_us - it->lastGyroMicroseconds) * 1e-6f : 0.0f;
    it->lastGyroMicroseconds = s.timestamp_us;
    // SDL's controller frame (x right, y up, z toward the player, right-handed) is the phone
    // frame the gyroscope reports in.
    state.OnGyroRotation(Vector3(s.data[0], s.data[1], s.data[2]), std::min(seconds, 0.1f));
  }

  std::vector<Pad> m_pads;
  std::vector<TouchFinger> m_fingers;
  bool m_gyroWanted = false;
  Uint32 m_windowId = 0;  // the window SDL last reported a window event or pointer move for
  bool m_paused = false;
  bool m_shutDown = false;
};

}  // namespace

// The order matters: hints, then subsystems, then the object, whose Shutdown quits what was
// started here. When the start fails no object exists, so nothing is quit.
std::unique_ptr<InputBackend> CreateSdlInput(const SdlInputOptions& options) {
  // Touches and the mouse are told apart here, so SDL must not make one out of the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Screen sleep follows the system until the game asks otherwise (SDL's default is never).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(c_Subsystems) != 0) {
    Log::Errorf("Input: SDL's event and controller subsystems would not start: {}", SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlInput>(options);
}

}  // namespace engine
