/*
 * Forwards the static Input and Gyroscope calls to one InputState for reads and one InputBackend
 * for requests to the platform, both held as raw pointers that Attach sets and Detach clears.
 * While no state is attached, reads return idle or default values. Cursor, text entry, screen
 * sleep and the ignored-pads switch are kept here as plain flags, so they can be set and read even
 * then. Lookups by name share one list of unknown names, which keeps a misspelled name from
 * filling the log on each frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

// Borrowed, not owned: nothing here deletes either object, so whoever attaches them must detach
// before destroying them.
InputState* s_state = nullptr;
InputBackend* s_backend = nullptr;
bool s_cursorVisible = true;
bool s_textInput = false;
bool s_screenNeverSleeps = false;
bool s_gamepadsIgnored = false;
std::vector<std::string> s_reportedNames;  // unknown names already logged

// Getters that return a const reference need an object that outlives the call; these empty ones
// serve while no state is attached.
const std::vector<Touch> c_NoTouches;
const std::vector<Pointer> c_NoPointers;
const std::vector<Gamepad> c_NoGamepads;
const std::string c_NoText;

// The list holds names alone, without their kind, and compares them exactly. It is searched on
// each query of an unknown name, but a known name never gets here.
void ReportUnknown(std::string_view what, std::string_view name) {
  if (std::find(s_reportedNames.begin(), s_reportedNames.end(), name) != s_reportedNames.end()) return;
  s_reportedNames.emplace_back(name);
  Log::Warningf("Input: no {} named '{}'", what, name);
}

// KeyCode::None doubles as the "not found" answer. InputState reads None as not pressed, so
// callers need no check of their own.
KeyCode KeyByName(std::string_view name) {
  const KeyCode key = KeyCodeFromName(name);
  if (key == KeyCode::None) ReportUnknown("key", name);
  return key;
}

// The state decides whether the name is known, because an axis set through SetVirtualAxis counts
// as well as the built-in ones.
float Axis(std::string_view name, bool raw) {
  if (!s_state) return 0.0f;
  bool known = false;
  const float value = s_state->Axis(name, raw, &known);
  if (!known) ReportUnknown("axis", name);
  return value;
}

bool Button(std::string_view name, InputState::e_Edge edge) {
  if (!s_state) return false;
  bool known = false;
  const bool value = s_state->Button(name, edge, &known);
  if (!known) ReportUnknown("button", name);
  return value;
}

// The member pointer picks Held, Down or Up, so the three public queries share one loop and one
// place where ignored pads are left out. One matching pad is enough.
bool AnyPad(GamepadButton button, bool (Gamepad::*test)(GamepadButton) const) {
  if (!s_state || s_gamepadsIgnored) return false;
  for (const auto& pad : s_state->Gamepads()) {
    if ((pad.*test)(button)) return true;
  }
  return false;
}

}  // namespace

// --- Keys ----------------------------------------------------------------------------------------

bool Input::GetKey(std::string_view name) { return GetKey(KeyByName(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyByName(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyByName(name)); }
bool Input::GetKey(KeyCode key) { return s_state && s_state->Key(key); }
bool Input::GetKeyDown(KeyCode key) { return s_state && s_state->KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return s_state && s_state->KeyUp(key); }
bool Input::AnyKey() { return s_state && s_state->AnyKey(); }
bool Input::AnyKeyDown() { return s_state && s_state->AnyKeyDown(); }

// --- Mouse ---------------------------------------------------------------------------------------

bool Input::GetMouseButton(int button) { return s_state && s_state->MouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return s_state && s_state->MouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return s_state && s_state->MouseButtonUp(button); }
Vector3 Input::MousePosition() {
  if (!s_state) return Vector3::Zero();
  const Vector2& p = s_state->MousePosition();
  return Vector3(p.x, p.y, 0.0f);
}
Vector2 Input::MouseScrollDelta() { return s_state ? s_state->Scroll() : Vector2::Zero(); }
bool Input::MousePositionKnown() { return s_state && s_state->MousePositionKnown(); }
bool Input::MousePresent() { return s_state && s_state->MousePresent(); }
// The state is changed before the backend is asked, so the new position reads back at once,
// whatever the platform reports later. With no current engine there is no focus to test and the
// warp goes ahead.
void Input::WarpMouse(const Vector2& positionPixels) {
  if (!s_state) return;
  if (Engine::HasCurrent() && !Engine::Current().IsFocused()) return;
  s_state->OnMouseWarped(positionPixels);
  if (s_backend) s_backend->WarpMouse(positionPixels);
}

// --- Touches -------------------------------------------------------------------------------------

int Input::TouchCount() { return s_state ? static_cast<int>(s_state->Touches().size()) : 0; }
Touch Input::GetTouch(int index) {
  // The sign test must come before the cast: −1 as a size_t would be a huge index.
  if (!s_state || index < 0 || index >= TouchCount()) return Touch{};
  return s_state->Touches()[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return s_state ? s_state->Touches() : c_NoTouches; }
bool Input::TouchSupported() { return s_state && s_state->TouchSupported(); }
bool Input::SimulateMouseWithTouches() { return !s_state || s_state->SimulateMouseWithTouches(); }
// Without a state the request is dropped, and the getter goes on answering true.
void Input::SetSimulateMouseWithTouches(bool on) {
  if (s_state) s_state->SetSimulateMouseWithTouches(on);
}
const std::vector<Pointer>& Input::Pointers() { return s_state ? s_state->Pointers() : c_NoPointers; }

// --- Axes and buttons ----------------------------------------------------------------------------

float Input::GetAxis(std::string_view name) { return Axis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return Axis(name, true); }
bool Input::GetButton(std::string_view name) { return Button(name, InputState::e_Edge::Held); }
bool Input::GetButtonDown(std::string_view name) { return Button(name, InputState::e_Edge::Down); }
bool Input::GetButtonUp(std::string_view name) { return Button(name, InputState::e_Edge::Up); }

// --- Text ----------------------------------------------------------------------------------------

const std::string& Input::InputString() { return s_state ? s_state->Text() : c_NoText; }
// One flag, not a count: a single StopTextInput ends text entry however many times it was started.
void Input::StartTextInput() {
  s_textInput = true;
  if (s_backend) s_backend->SetTextInput(true);
}
void Input::StopTextInput() {
  s_textInput = false;
  if (s_backend) s_backend->SetTextInput(false);
}
bool Input::IsTextInputActive() { return s_textInput; }

// --- Gamepads ------------------------------------------------------------------------------------

const std::vector<Gamepad>& Input::Gamepads() { return s_state ? s_state->Gamepads() : c_NoGamepads; }
bool Input::GetGamepadButton(GamepadButton button) { return AnyPad(button, &Gamepad::Held); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return AnyPad(button, &Gamepad::Down); }
bool Input::GetGamepadButtonUp(GamepadButton button) { return AnyPad(button, &Gamepad::Up); }
float Input::GetGamepadAxis(GamepadAxis axis) {
  // Magnitudes are compared but the signed value is returned: pads at 0.4 and −0.7 give −0.7. The
  // comparison is strict, so on a tie the pad listed first wins.
  float best = 0.0f;
  if (s_gamepadsIgnored) return best;
  for (const auto& pad : Gamepads()) {
    const float v = pad.Axis(axis);
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}
// Backends get strengths within 0..1 and no negative duration: 1.5 arrives as 1, −2 seconds as 0.
// Ignored pads can still rumble, since the ignore flag affects reads alone.
bool Input::RumbleGamepad(int gamepadId, float lowFrequency, float highFrequency, float seconds) {
  if (!s_state || !s_backend) return false;
  const Gamepad* pad = s_state->FindGamepad(gamepadId);
  if (!pad || !pad->hasRumble) return false;
  return s_backend->Rumble(gamepadId, std::clamp(lowFrequency, 0.0f, 1.0f), std::clamp(highFrequency, 0.0f, 1.0f),
                           std::max(0.0f, seconds));
}
void Input::SetGamepadsIgnored(bool ignored) { s_gamepadsIgnored = ignored; }
bool Input::GamepadsIgnored() { return s_gamepadsIgnored; }
// Created on first use and kept until the program ends, so handlers can be added before anything
// is attached. Attach leaves them in place; Detach clears them.
Event<const Gamepad&>& Input::GamepadConnected() {
  static Event<const Gamepad&> event;
  return event;
}
Event<const Gamepad&>& Input::GamepadDisconnected() {
  static Event<const Gamepad&> event;
  return event;
}

// --- Gyroscope -----------------------------------------------------------------------------------

Gyroscope& Input::Gyro() {
  // Gyroscope has no data of its own and looks up the attached state on each call, so a kept
  // reference stays usable across Attach and Detach.
  static Gyroscope gyro;
  return gyro;
}

bool Gyroscope::Supported() const { return s_state && s_state->GyroSupported(); }
bool Gyroscope::Enabled() const { return s_state && s_state->GyroEnabled(); }
void Gyroscope::SetEnabled(bool enabled) {
  if (!s_state) return;
  // Without a sensor there is nothing to turn on; the flag stays off as on a phone without one.
  const bool on = enabled && s_state->GyroSupported();
  // State and backend get the same value, so the state does not integrate while the sensor was
  // asked to stay off.
  s_state->SetGyroEnabled(on);
  if (s_backend) s_backend->SetGyroEnabled(on);
}
Quaternion Gyroscope::Attitude() const { return s_state ? s_state->GyroAttitude() : Quaternion::Identity(); }
Vector3 Gyroscope::RotationRate() const { return s_state ? s_state->GyroRotationRate() : Vector3::Zero(); }

// --- Cursor and screen ---------------------------------------------------------------------------

bool Input::CursorVisible() { return s_cursorVisible; }
void Input::SetCursorVisible(bool visible) {
  s_cursorVisible = visible;
  if (s_backend) s_backend->SetCursorVisible(visible);
}
bool Input::ScreenNeverSleeps() { return s_screenNeverSleeps; }
void Input::SetScreenNeverSleeps(bool neverSleeps) {
  s_screenNeverSleeps = neverSleeps;
  if (s_backend) s_backend->SetScreenNeverSleeps(neverSleeps);
}

// --- Engine side ---------------------------------------------------------------------------------

bool Input::IsAvailable() { return s_state != nullptr; }

// Replaces whatever was attached before, without a check. The resets below change the flags alone
// and send nothing to the backend, so a backend has to start out in these same defaults for the
// getters to agree with it.
void Input::Attach(InputState* state, InputBackend* backend) {
  s_state = state;
  s_backend = backend;
  // Each run starts from the platform's defaults.
  s_cursorVisible = true;
  s_textInput = false;
  s_screenNeverSleeps = false;
  s_gamepadsIgnored = false;
  // A name logged in an earlier run is logged once more in this one.
  s_reportedNames.clear();
}

// The pointer test protects a newer owner: if A attaches and then B does, a late Detach(A) returns
// false and leaves B's pointers and the event handlers alone. The setting flags keep their last
// values until the next Attach.
bool Input::Detach(InputState* state) {
  if (s_state != state) return false;
  s_state = nullptr;
  s_backend = nullptr;
  // Handlers go with the run that ends; left in place, they would be called again for the pads of
  // the next one.
  GamepadConnected().Clear();
  GamepadDisconnected().Clear();
  return true;
}

namespace {
// Expands to one name and value pair per index from 0 to c_KeyCodeCount − 1, so a key code below
// that count needs no entry by hand. Index 3, for example, registers
// KeyCodeName(static_cast<KeyCode>(3)) with the value 3.
template <std::size_t... I>
void RegisterKeyCodes(std::index_sequence<I...>) {
  TypeRegistry::RegisterEnum<KeyCode>(
      "KeyCode", {std::pair<std::string_view, int>{KeyCodeName(static_cast<KeyCode>(I)), static_cast<int>(I)}...});
}
}  // namespace

void RegisterInputTypes() {
  RegisterKeyCodes(std::make_index_sequence<c_KeyCodeCount>{});
  // These numbers are written by hand and must match the values of GamepadButton; reordering that
  // enumeration means changing them too.
  TypeRegistry::RegisterEnum<GamepadButton>("GamepadButton", {{"South", 0},
                                                              {"East", 1},
                                                              {"West", 2},
                                                              {"North", 3},
                                                              {"Back", 4},
                                                              {"Guide", 5},
                                                              {"Start", 6},
                                                              {"LeftStick", 7},
                                                              {"RightStick", 8},
                                                              {"LeftShoulder", 9},
                                                              {"RightShoulder", 10},
                                                              {"DpadUp", 11},
                                                              {"DpadDown", 12},
                                                              {"DpadLeft", 13},
                                                              {"DpadRight", 14},
                                                              {"Misc", 15}});
}

}  // namespace engine
