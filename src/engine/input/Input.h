// Input: what the player does this frame — keys, mouse, touches, named axes and buttons, typed
// text, gamepads and the gyroscope — and the platform settings that go with them (cursor,
// screen sleep, text entry). Static, so game code reads it from anywhere; values change only
// at the start of a frame, when the input system polls, and edges (Down/Up) last exactly one
// frame. Without an input system (some tests) everything reads as idle.
//
// Contents: keys · mouse · touches and pointers · axes and buttons · text · gamepads · gyro ·
// cursor and screen · registration.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputState;
class InputBackend;

class Input {
 public:
  // --- Keys: by KeyCode name ("Space", "Escape", "Alpha1", "A", "LeftArrow"; case ignored) --
  // An unknown name is logged once and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);  // pressed this frame
  static bool GetKeyUp(std::string_view name);    // released this frame
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();      // any key or mouse button held
  static bool AnyKeyDown();  // any key or mouse button pressed this frame

  // --- Mouse (0 left, 1 right, 2 middle) -------------------------------------------------
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left corner of the drawable area (z is 0). May lie outside it.
  static Vector3 MousePosition();
  // False until the pointer has reported a position over the window (a window that never had
  // the pointer over it, or an offscreen one, reads the corner).
  static bool MousePositionKnown();
  // Wheel steps this frame; +y is away from the user.
  static Vector2 MouseScrollDelta();
  static bool MousePresent();
  // Puts the pointer at a point of the window (pixels, bottom-left origin): the position reads
  // there at once and the jump counts as no movement. Nothing while the window has no focus —
  // the pointer is another window's then.
  static void WarpMouse(const Vector2& positionPixels);

  // --- Touches --------------------------------------------------------------------------
  static int TouchCount();
  // The index-th touch of this frame (0 .. TouchCount() − 1); a default Touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static bool TouchSupported();
  // On (the default): the first finger down also acts as the left mouse button at its position.
  static bool SimulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);
  // What the UI toolkit walks: one pointer per touch when fingers are down, else the three
  // mouse buttons (ids −1, −2, −3) at the mouse position.
  static const std::vector<Pointer>& Pointers();

  // --- Named axes and buttons -------------------------------------------------------------
  // "Horizontal", "Vertical" (arrows, WASD, the left stick and d-pad of any gamepad; keys
  // smoothed, −1..1), "Mouse X", "Mouse Y" (pixels moved × 0.1), "Mouse ScrollWheel".
  static float GetAxis(std::string_view name);
  // Without smoothing: keys give −1, 0 or 1.
  static float GetAxisRaw(std::string_view name);
  // "Fire1" (left Ctrl, left mouse, pad A), "Fire2", "Fire3", "Jump" (Space, pad Y),
  // "Submit" (Return, keypad Enter, Space, pad A), "Cancel" (Escape, pad B).
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // --- Text -------------------------------------------------------------------------------
  // UTF-8 typed this frame; a backspace is '\b' and Return is '\n'.
  static const std::string& InputString();
  // Input fields call these while they have focus (shows an on-screen keyboard where there is one).
  static void StartTextInput();
  static void StopTextInput();
  static bool IsTextInputActive();

  // --- Gamepads -----------------------------------------------------------------------------
  static const std::vector<Gamepad>& Gamepads();
  // Any connected pad.
  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  // The pad pushed furthest on that axis (raw, no dead zone).
  static float GetGamepadAxis(GamepadAxis axis);
  // Motor strengths 0..1 for `seconds`. False when the pad is gone or cannot rumble.
  static bool RumbleGamepad(int gamepadId, float lowFrequency, float highFrequency, float seconds);
  // While set, every gamepad reads as idle to the gamepad queries above and to the named axes
  // and buttons, and so to the UI's navigation: the pads belong to someone who reads them
  // directly (a game controller standing in for the blaster). Pads stay listed. Each run starts
  // with it off.
  static void SetGamepadsIgnored(bool ignored);
  static bool GamepadsIgnored();
  // Raised while input is polled, after the frame's state is complete.
  static Event<const Gamepad&>& GamepadConnected();
  static Event<const Gamepad&>& GamepadDisconnected();

  // --- Gyroscope --------------------------------------------------------------------------
  static Gyroscope& Gyro();

  // --- Cursor and screen --------------------------------------------------------------------
  static bool CursorVisible();
  static void SetCursorVisible(bool visible);
  // True: the screen never dims or sleeps while the game runs; false: the system's setting.
  static bool ScreenNeverSleeps();
  static void SetScreenNeverSleeps(bool neverSleeps);

  // --- Engine side ---------------------------------------------------------------------------
  // Whether an input system is installed.
  static bool IsAvailable();
  // The input system installs its state and backend here, and takes them away again (Detach
  // does nothing and answers false when another system has attached since).
  static void Attach(InputState* state, InputBackend* backend);
  static bool Detach(InputState* state);
};

// Registers the input enumerations (KeyCode, GamepadButton) for data files. Idempotent.
void RegisterInputTypes();

}  // namespace engine
