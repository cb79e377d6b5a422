/*
 * Turns each scripted call into a closure over its arguments and replays the closures in call
 * order when Poll runs. Input therefore reaches the InputState, the engine and the screen during a
 * poll, not at the moment of the call. Two calls also act at once: ConnectGamepad hands out its id
 * and Rumble records its request. Some closures read this object's members while they run, so they
 * see what earlier actions in the same poll have set.
 */
#include "engine/input/scripted/ScriptedInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"

namespace engine {

void ScriptedInput::Poll(InputState& state) {
  // Actions may queue more (a handler that scripts the next frame): those wait for the next poll.
  std::vector<std::function<void(InputState&)>> actions;
  // The swap empties m_queue before the loop, so an action that queues another pushes into a
  // different vector and cannot invalidate this iteration.
  actions.swap(m_queue);
  for (auto& action : actions) action(state);
}

// The name is resolved when the script calls, not at the poll. An unknown name is logged, and the
// string overloads still queue an event for KeyCode::None.
KeyCode ScriptedInput::Named(std::string_view name) {
  const KeyCode key = KeyCodeFromName(name);
  if (key == KeyCode::None) Log::Errorf("ScriptedInput: no key named '{}'", name);
  return key;
}

void ScriptedInput::PressKey(KeyCode key) {
  Queue([key](InputState& s) { s.OnKey(key, true); });
}
void ScriptedInput::ReleaseKey(KeyCode key) {
  Queue([key](InputState& s) { s.OnKey(key, false); });
}
void ScriptedInput::TapKey(KeyCode key) {
  // One action holds both edges, so no poll can fall between them.
  Queue([key](InputState& s) {
    s.OnKey(key, true);
    s.OnKey(key, false);
  });
}
void ScriptedInput::RepeatKey(KeyCode key) {
  Queue([key](InputState& s) { s.OnKey(key, true, true); });
}
void ScriptedInput::TypeText(std::string_view utf8) {
  // The view may be gone by the next poll, so the action keeps its own copy of the text.
  Queue([text = std::string(utf8)](InputState& s) { s.OnText(text); });
}

void ScriptedInput::MoveMouse(const Vector2& position) {
  Queue([position](InputState& s) { s.OnMouseMoved(position); });
}
void ScriptedInput::PressMouseButton(int button) {
  Queue([button](InputState& s) { s.OnMouseButton(button, true); });
}
void ScriptedInput::ReleaseMouseButton(int button) {
  Queue([button](InputState& s) { s.OnMouseButton(button, false); });
}
void ScriptedInput::ClickMouse(const Vector2& position, int button) {
  // The move comes first, so the press is reported with the pointer already at `position`.
  Queue([position, button](InputState& s) {
    s.OnMouseMoved(position);
    s.OnMouseButton(button, true);
    s.OnMouseButton(button, false);
  });
}
void ScriptedInput::Scroll(const Vector2& steps) {
  Queue([steps](InputState& s) { s.OnScroll(steps); });
}
void ScriptedInput::SetMousePresent(bool present) {
  Queue([present](InputState& s) { s.SetMousePresent(present); });
}

void ScriptedInput::BeginTouch(int fingerId, const Vector2& position) {
  Queue([=](InputState& s) { s.OnTouch(fingerId, TouchPhase::Began, position); });
}
void ScriptedInput::MoveTouch(int fingerId, const Vector2& position) {
  Queue([=](InputState& s) { s.OnTouch(fingerId, TouchPhase::Moved, position); });
}
void ScriptedInput::EndTouch(int fingerId) {
  // The flag tells a normal lift (false) from a cancelled touch (true, as in CancelTouch).
  Queue([=](InputState& s) { s.OnTouchLifted(fingerId, false); });
}
void ScriptedInput::CancelTouch(int fingerId) {
  Queue([=](InputState& s) { s.OnTouchLifted(fingerId, true); });
}
void ScriptedInput::SetTouchSupported(bool supported) {
  Queue([supported](InputState& s) { s.SetTouchSupported(supported); });
}

void ScriptedInput::SetAxis(std::string_view name, float value) {
  Queue([name = std::string(name), value](InputState& s) { s.SetVirtualAxis(name, value); });
}

int ScriptedInput::ConnectGamepad(std::string name, bool hasGyro, bool hasRumble) {
  // The id is given out now, so a script can queue buttons and axes for the pad before any poll
  // has added it. Ids count up from 1 and are not reused: connect, disconnect, connect gives 1,
  // then 2.
  const int id = m_nextGamepadId++;
  Queue([=, name = std::move(name)](InputState& s) {
    s.OnGamepadAdded(id, name, hasGyro, hasRumble);
    // A pad without a gyro leaves the support flag as it was.
    if (hasGyro) s.SetGyroSupported(true);
  });
  return id;
}
void ScriptedInput::DisconnectGamepad(int id) {
  // The pad is removed before the rest are scanned, so it no longer counts. Support stays on if
  // the device has its own gyro or a remaining pad brings one.
  Queue([this, id](InputState& s) {
    s.OnGamepadRemoved(id);
    bool gyro = m_deviceGyro;
    for (const auto& pad : s.Gamepads()) gyro = gyro || pad.hasGyro;
    s.SetGyroSupported(gyro);
  });
}
void ScriptedInput::SetGamepadButton(int id, GamepadButton button, bool pressed) {
  Queue([=](InputState& s) { s.OnGamepadButton(id, button, pressed); });
}
void ScriptedInput::SetGamepadAxis(int id, GamepadAxis axis, float value) {
  Queue([=](InputState& s) { s.OnGamepadAxis(id, axis, value); });
}

void ScriptedInput::SetGyroSupported(bool supported) {
  Queue([this, supported](InputState& s) {
    // Set during replay, so a DisconnectGamepad queued earlier still sees the old value.
    m_deviceGyro = supported;
    s.SetGyroSupported(supported);
  });
}
void ScriptedInput::SetGyroAttitude(const Quaternion& attitude) {
  Queue([attitude](InputState& s) { s.SetGyroAttitude(attitude); });
}
void ScriptedInput::RotateGyro(const Vector3& radiansPerSecond, float seconds) {
  Queue([=](InputState& s) { s.OnGyroRotation(radiansPerSecond, seconds); });
}

void ScriptedInput::SetFocus(bool focused) {
  Queue([focused](InputState& s) {
    // Held input is released before the engine hears of the lost focus. Regaining focus presses
    // nothing again.
    if (!focused) s.ReleaseAll();
    if (Engine::HasCurrent()) Engine::Current().SetFocus(focused);
  });
}
void ScriptedInput::SetMinimised(bool minimised) {
  Queue([minimised](InputState&) {
    if (Engine::HasCurrent()) Engine::Current().SetApplicationPaused(minimised);
  });
}
void ScriptedInput::RequestQuit() {
  Queue([](InputState&) {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
  });
}
void ScriptedInput::ResizeWindow(int widthPixels, int heightPixels) {
  Queue([=](InputState&) { Screen::SetSize(widthPixels, heightPixels); });
}

bool ScriptedInput::Rumble(int gamepadId, float low, float high, float seconds) {
  // Recorded at once, not queued, and accepted for any id, connected or not.
  m_rumbles.push_back(RumbleRequest{gamepadId, low, high, seconds});
  return true;
}

}  // namespace engine
