/*
 * Turns the raw events of a backend into the input of one frame. The order is fixed: BeginFrame
 * clears edges and per-frame sums, the backend reports through the On... methods, and EndFrame
 * derives touches, simulated mouse, pointers, axes and named buttons from what was collected.
 * Keys, mouse buttons and named buttons each keep held, down and up as bits of one byte. Named
 * axes and buttons come from two constant tables, and a row's position there is also its index in
 * the stored values. Gamepad input to these names also depends on the ignore flag kept by Input.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {
namespace {

// --- Named axes and buttons --------------------------------------------------------------------
// The game asks for these by name; what drives each is decided here, once for every backend.

enum class AxisSource : std::uint8_t { Keys, MouseX, MouseY, Wheel };

// The key, stick and pad fields are read for AxisSource::Keys alone; the mouse and wheel rows fill
// them with None and Count.
struct AxisDefinition {
  std::string_view name;
  AxisSource source;
  KeyCode negative, positive, altNegative, altPositive;
  GamepadAxis stick;
  GamepadButton padNegative, padPositive;  // the d-pad counts as keys
};

// Row i owns m_axisValues[i] and m_axisRaw[i]. The slots of mouse and wheel rows stay 0, because
// Axis computes those values when asked.
constexpr AxisDefinition c_Axes[] = {
    {"Horizontal", AxisSource::Keys, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D,
     GamepadAxis::LeftX, GamepadButton::DpadLeft, GamepadButton::DpadRight},
    {"Vertical", AxisSource::Keys, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W, GamepadAxis::LeftY,
     GamepadButton::DpadDown, GamepadButton::DpadUp},
    {"Mouse X", AxisSource::MouseX, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, GamepadAxis::Count,
     GamepadButton::Count, GamepadButton::Count},
    {"Mouse Y", AxisSource::MouseY, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, GamepadAxis::Count,
     GamepadButton::Count, GamepadButton::Count},
    {"Mouse ScrollWheel", AxisSource::Wheel, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None,
     GamepadAxis::Count, GamepadButton::Count, GamepadButton::Count},
};
constexpr std::size_t c_AxisCount = std::size(c_Axes);

struct ButtonDefinition {
  std::string_view name;
  KeyCode keys[3];  // KeyCode::None for unused slots; Mouse0..2 are the mouse buttons
  GamepadButton pad;
};

// One input may serve several names: Space drives both Jump and Submit, and the pad's South button
// both Fire1 and Submit.
constexpr ButtonDefinition c_Buttons[] = {
    {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::None}, GamepadButton::South},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::None}, GamepadButton::East},
    {"Fire3", {KeyCode::LeftCommand, KeyCode::Mouse2, KeyCode::None}, GamepadButton::West},
    {"Jump", {KeyCode::Space, KeyCode::None, KeyCode::None}, GamepadButton::North},
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, GamepadButton::South},
    {"Cancel", {KeyCode::Escape, KeyCode::None, KeyCode::None}, GamepadButton::East},
};
constexpr std::size_t c_ButtonCount = std::size(c_Buttons);

// The match is exact, including case; −1 tells the caller that no row has the name.
int FindAxis(std::string_view name) {
  for (std::size_t i = 0; i < c_AxisCount; ++i) {
    if (c_Axes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int FindButton(std::string_view name) {
  for (std::size_t i = 0; i < c_ButtonCount; ++i) {
    if (c_Buttons[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Lands exactly on the target once it is within one step, so the value cannot overshoot and swing
// around it. With a step of 0.1, going to 1 from 0.2 gives 0.3, and from 0.95 gives 1.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// The value of larger magnitude: several devices on one axis, the one pushed furthest wins.
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Both helpers need Mouse0, Mouse1 and Mouse2 to be consecutive codes; Mouse2 then gives button 2.
bool IsMouseKey(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2; }
int MouseButtonOf(KeyCode key) { return static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0); }

}  // namespace

InputState::InputState() {
  // Sized from the tables, since UpdateAxes and UpdateButtons index these without a range check.
  // The reserves below save reallocations and set no limit.
  m_axisValues.assign(c_AxisCount, 0.0f);
  m_axisRaw.assign(c_AxisCount, 0.0f);
  m_buttons.assign(c_ButtonCount, 0);
  m_touchRecords.reserve(10);
  m_touches.reserve(10);
  m_pointers.reserve(10);
  m_text.reserve(64);
}

// --- Backend side ------------------------------------------------------------------------------

void InputState::OnKey(KeyCode key, bool pressed, bool repeat) {
  const auto index = static_cast<std::size_t>(key);
  if (key == KeyCode::None || index >= m_keys.size()) return;
  // Mouse buttons may arrive as key codes. They are kept in m_mouse alone, and Key, KeyDown and
  // KeyUp redirect in the same way when reading.
  if (IsMouseKey(key)) {
    OnMouseButton(MouseButtonOf(key), pressed);
    return;
  }
  // Typed text carries the editing keys too, so an input field reads one stream.
  if (pressed) {
    if (key == KeyCode::Backspace) m_text.push_back('\b');
    if (key == KeyCode::Return || key == KeyCode::KeypadEnter) m_text.push_back('\n');
  }
  // Repeats leave only after the text step, so holding Backspace goes on deleting characters while
  // the key itself shows a single Down.
  if (repeat) return;
  std::uint8_t& flags = m_keys[index];
  // Edges are set on a real change alone, so a second press report gives no second Down. A press
  // and release within one poll leaves Down and Up set with Held clear, which keeps a quick tap
  // visible.
  if (pressed && !(flags & c_Held)) {
    flags |= c_Held | c_Down;
  } else if (!pressed && (flags & c_Held)) {
    flags = static_cast<std::uint8_t>((flags & ~c_Held) | c_Up);
  }
}

void InputState::OnMouseMoved(const Vector2& positionPixels) {
  // The first report also becomes the last position; otherwise a pointer first seen at (800, 600)
  // would count as having moved there in one frame.
  if (!m_mouseKnown) m_lastMousePosition = positionPixels;
  m_mouseKnown = true;
  m_mousePosition = positionPixels;
}

void InputState::OnMouseWarped(const Vector2& positionPixels) {
  // Known only once the pointer itself reports (the real one, after a warp, does): a window the
  // pointer never crossed has no pointer to put anywhere.
  m_mousePosition = positionPixels;
  // With both positions equal, the next EndFrame counts only movement reported after the warp.
  m_lastMousePosition = positionPixels;
}

void InputState::OnMouseButton(int button, bool pressed) {
  if (button < 0 || button >= c_MouseButtonCount) return;
  std::uint8_t& flags = m_mouse[static_cast<std::size_t>(button)];
  if (pressed && !(flags & c_Held)) {
    flags |= c_Held | c_Down;
  } else if (!pressed && (flags & c_Held)) {
    flags = static_cast<std::uint8_t>((flags & ~c_Held) | c_Up);
  }
}

// Summed, because one poll may deliver several wheel events; BeginFrame sets it back to zero.
void InputState::OnScroll(const Vector2& delta) { m_scroll += delta; }

void InputState::OnTouch(int fingerId, TouchPhase phase, const Vector2& positionPixels) {
  auto it = std::find_if(m_touchRecords.begin(), m_touchRecords.end(),
                         [&](const TouchRecord& r) { return r.fingerId == fingerId && !r.remove; });
  if (phase == TouchPhase::Began) {
    if (it != m_touchRecords.end() && !it->ending) {
      // A second "down" for a finger we think is down: the device lost an "up". Treat it as a move.
      it->position = positionPixels;
      return;
    }
    // Reached by a new finger, and also by an id whose earlier touch is still ending. The second
    // record lets the end of that touch and the start of this one both be reported.
    TouchRecord record;
    record.fingerId = fingerId;
    record.position = positionPixels;
    record.reportedPosition = positionPixels;
    m_touchRecords.push_back(record);
    return;
  }
  if (it == m_touchRecords.end()) return;  // a move or lift of a finger we never saw land
  it->position = positionPixels;
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
    OnTouchLifted(fingerId, phase == TouchPhase::Canceled);
}

// Only marks the record: UpdateTouches still has to report the end, and erasing it here would lose
// that. A repeated lift finds no live record and does nothing.
void InputState::OnTouchLifted(int fingerId, bool canceled) {
  for (auto& record : m_touchRecords) {
    if (record.fingerId == fingerId && !record.remove && !record.ending) {
      record.ending = true;
      record.canceled = canceled;
      return;
    }
  }
}

void InputState::OnText(std::string_view utf8) { m_text.append(utf8); }

void InputState::OnGamepadAdded(int id, std::string_view name, bool hasGyro, bool hasRumble) {
  // A pad announced twice is listed once and keeps the details of its first report.
  if (FindGamepadMutable(id)) return;
  Gamepad pad;
  pad.id = id;
  pad.name = std::string(name);
  pad.hasGyro = hasGyro;
  pad.hasRumble = hasRumble;
  m_gamepads.push_back(pad);
  // This copy lasts until the next BeginFrame and does not follow later button or axis changes.
  m_gamepadsAdded.push_back(std::move(pad));
}

void InputState::OnGamepadRemoved(int id) {
  auto it = std::find_if(m_gamepads.begin(), m_gamepads.end(), [id](const Gamepad& p) { return p.id == id; });
  if (it == m_gamepads.end()) return;
  // Moved out before the erase, so the pad's id and name stay readable for the rest of the frame.
  m_gamepadsRemoved.push_back(std::move(*it));
  m_gamepads.erase(it);
}

void InputState::OnGamepadButton(int id, GamepadButton button, bool pressed) {
  Gamepad* pad = FindGamepadMutable(id);
  const auto index = static_cast<std::size_t>(button);
  if (!pad || index >= pad->held.size()) return;
  if (pressed && !pad->held[index]) {
    pad->held[index] = true;
    pad->down[index] = true;
  } else if (!pressed && pad->held[index]) {
    pad->held[index] = false;
    pad->up[index] = true;
  }
}

void InputState::OnGamepadAxis(int id, GamepadAxis axis, float value) {
  Gamepad* pad = FindGamepadMutable(id);
  const auto index = static_cast<std::size_t>(axis);
  if (!pad || index >= pad->axes.size()) return;
  // Triggers run one way from rest, so −0.2 becomes 0 for a trigger but stays −0.2 for a stick.
  const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  pad->axes[index] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputState::OnGyroRotation(const Vector3& radiansPerSecond, float seconds) {
  // The rate is stored even while the gyroscope is off; the attitude changes only when it is on
  // and time has passed.
  m_gyroRate = radiansPerSecond;
  if (!m_gyroEnabled || seconds <= 0.0f) return;
  // The rate is measured in the device's frame, so the small turn applies on the right.
  const float rate = radiansPerSecond.Magnitude();
  const float angle = rate * seconds;
  // Besides skipping turns too small to matter, this keeps a rate of zero out of the division
  // below.
  if (angle <= 1e-9f) return;
  // Dividing by the rate turns the rate vector into a unit axis within the same factor. A rate of
  // (0, 0, 2) for 0.01 s is an angle of 0.02 and gives the quaternion (0, 0, sin 0.01, cos 0.01).
  const float s = std::sin(angle * 0.5f) / rate;
  const Quaternion turn(radiansPerSecond.x * s, radiansPerSecond.y * s, radiansPerSecond.z * s, std::cos(angle * 0.5f));
  // Normalized at each step because rounding errors would otherwise build up over many small turns
  // and pull the length away from 1.
  m_gyroAttitude = Quaternion::Normalized(m_gyroAttitude * turn);
}

// Zero removes the entry, so the list holds just the axes being pushed. A value is not clamped and
// stays from frame to frame until it is set again.
void InputState::SetVirtualAxis(std::string_view name, float value) {
  auto it = std::find_if(m_virtualAxes.begin(), m_virtualAxes.end(), [&](auto& entry) { return entry.first == name; });
  if (value == 0.0f) {
    if (it != m_virtualAxes.end()) m_virtualAxes.erase(it);
    return;
  }
  if (it != m_virtualAxes.end()) {
    it->second = value;
  } else {
    m_virtualAxes.emplace_back(std::string(name), value);
  }
}

// Uses the ordinary release paths so that what was held gets its Up edge, which simply zeroing the
// flags would swallow. Touches end as canceled, not lifted. Call it after BeginFrame, which would
// wipe the edges.
void InputState::ReleaseAll() {
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    if (m_keys[i] & c_Held) OnKey(static_cast<KeyCode>(i), false);
  }
  for (int b = 0; b < c_MouseButtonCount; ++b) OnMouseButton(b, false);
  for (auto& record : m_touchRecords) {
    if (!record.remove && !record.ending) {
      record.ending = true;
      record.canceled = true;
    }
  }
  for (auto& pad : m_gamepads) {
    for (int b = 0; b < c_GamepadButtonCount; ++b) OnGamepadButton(pad.id, static_cast<GamepadButton>(b), false);
  }
}

void InputState::SetGyroEnabled(bool enabled) {
  // The rest attitude is restored on the change from off to on; enabling while already on keeps
  // the attitude reached so far.
  if (enabled && !m_gyroEnabled) m_gyroAttitude = c_GyroRestAttitude;
  m_gyroEnabled = enabled;
}

// --- Frame -------------------------------------------------------------------------------------

void InputState::BeginFrame() {
  // The mask drops Down and Up but keeps Held, since a key that stays down sends no new press. The
  // named buttons are left alone here because UpdateButtons needs their held bit from the last
  // frame.
  for (auto& flags : m_keys) flags &= c_Held;
  for (auto& flags : m_mouse) flags &= c_Held;
  for (auto& flags : m_simulatedMouse) flags &= c_Held;
  for (auto& pad : m_gamepads) {
    pad.down.fill(false);
    pad.up.fill(false);
  }
  m_gamepadsAdded.clear();
  m_gamepadsRemoved.clear();
  m_scroll = Vector2::Zero();
  m_text.clear();
  // These records had their final phase reported by the previous EndFrame, so nobody needs them
  // any longer.
  std::erase_if(m_touchRecords, [](const TouchRecord& r) { return r.remove; });
}

// The order matters. Touches come first because the simulated mouse reads them and may move the
// mouse position; the delta follows, so that a finger drag counts as mouse movement. Pointers need
// that delta, and axes and buttons need the finished mouse flags.
void InputState::EndFrame(float deltaTime, double realTime) {
  UpdateTouches(realTime);
  UpdateSimulatedMouse();
  m_mouseDelta = m_mousePosition - m_lastMousePosition;
  m_lastMousePosition = m_mousePosition;
  m_anyKey = false;
  m_anyKeyDown = false;
  for (auto flags : m_keys) {
    m_anyKey = m_anyKey || (flags & c_Held);
    m_anyKeyDown = m_anyKeyDown || (flags & c_Down);
  }
  // Asked through MouseButton and MouseButtonDown, not m_mouse, so a click made by a finger counts
  // too.
  for (int b = 0; b < c_MouseButtonCount; ++b) {
    m_anyKey = m_anyKey || MouseButton(b);
    m_anyKeyDown = m_anyKeyDown || MouseButtonDown(b);
  }
  UpdatePointers();
  UpdateAxes(deltaTime);
  UpdateButtons();
}

void InputState::UpdateTouches(double realTime) {
  m_touches.clear();
  for (auto& record : m_touchRecords) {
    Touch touch;
    touch.fingerId = record.fingerId;
    touch.position = record.position;
    if (!record.reported) {
      // A finger that lands and lifts within one frame still shows Began first, Ended next frame.
      record.reported = true;
      // A touch continues a series if it lands soon enough after the last touch ended and close
      // enough to that point: quick taps on one spot count 1, 2, 3, and a late or distant one
      // starts again at 1. A negative m_lastTapEnd counts as no earlier tap.
      const bool tap = m_lastTapEnd >= 0.0 && realTime - m_lastTapEnd <= c_TapSeconds &&
                       Vector2::Distance(record.position, m_lastTapPosition) <= c_TapPixels;
      record.tapCount = tap ? m_lastTapCount + 1 : 1;
      record.lastChange = realTime;
      touch.phase = TouchPhase::Began;
    } else {
      // Measured from the position last reported, so several moves in one poll merge: from x = 10
      // to 14 and then 15 gives a single delta of 5.
      touch.deltaPosition = record.position - record.reportedPosition;
      touch.deltaTime = static_cast<float>(realTime - record.lastChange);
      if (record.ending) {
        touch.phase = record.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        // The touch is still listed this frame. From now on OnTouch passes over the record, so the
        // same finger id can land again.
        record.remove = true;
        m_lastTapEnd = realTime;
        m_lastTapPosition = record.position;
        m_lastTapCount = record.tapCount;
      } else if (!touch.deltaPosition.ExactlyEquals(Vector2::Zero())) {
        touch.phase = TouchPhase::Moved;
      } else {
        touch.phase = TouchPhase::Stationary;
      }
      // A resting finger keeps its old time, so its deltaTime grows until it moves or lifts.
      if (touch.phase != TouchPhase::Stationary) record.lastChange = realTime;
    }
    touch.tapCount = record.tapCount;
    record.reportedPosition = record.position;
    m_touches.push_back(touch);
  }
}

void InputState::UpdateSimulatedMouse() {
  if (!m_simulateMouseWithTouches) {
    m_simulatedMouse.fill(0);
    m_primaryFinger = -1;
    return;
  }
  // The finger already acting as the mouse keeps that role until it lifts; a second finger cannot
  // take it over. After the lift, only a touch that begins in a later frame can become primary, so
  // fingers still resting on the screen do not click.
  const Touch* primary = nullptr;
  for (const auto& touch : m_touches) {
    if (touch.fingerId == m_primaryFinger) primary = &touch;
  }
  if (!primary) {
    for (const auto& touch : m_touches) {
      if (touch.phase == TouchPhase::Began) {
        primary = &touch;
        break;
      }
    }
  }
  if (!primary) return;
  m_primaryFinger = primary->fingerId;
  m_mousePosition = primary->position;
  std::uint8_t& left = m_simulatedMouse[0];
  if (primary->phase == TouchPhase::Began) left = c_Held | c_Down;
  if (primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled) {
    // Assigned, not added, so Held goes away as Up appears; the next BeginFrame then clears the
    // byte.
    left = c_Up;
    m_primaryFinger = -1;
  }
}

void InputState::UpdatePointers() {
  m_pointers.clear();
  if (!m_touches.empty()) {
    for (const auto& touch : m_touches) {
      Pointer p;
      p.pointerId = touch.fingerId;
      p.position = touch.position;
      p.delta = touch.deltaPosition;
      p.pressed = touch.phase == TouchPhase::Began;
      p.released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      // A released pointer is never held, while one that was just pressed already is.
      p.held = !p.released;
      m_pointers.push_back(p);
    }
    return;
  }
  if (!m_mousePresent) return;
  for (int b = 0; b < c_MouseButtonCount; ++b) {
    Pointer p;
    p.pointerId = -1 - b;
    p.position = m_mousePosition;
    p.delta = m_mouseDelta;
    p.pressed = MouseButtonDown(b);
    p.released = MouseButtonUp(b);
    p.held = MouseButton(b);
    m_pointers.push_back(p);
  }
}

void InputState::UpdateAxes(float deltaTime) {
  for (std::size_t i = 0; i < c_AxisCount; ++i) {
    const AxisDefinition& axis = c_Axes[i];
    if (axis.source != AxisSource::Keys) continue;
    // Opposite directions cancel: with left and right both held the target is 0, and the axis
    // drifts back to rest.
    float target = 0.0f;
    if (Key(axis.negative) || Key(axis.altNegative) || PadButtonFlag(axis.padNegative, c_Held)) target -= 1.0f;
    if (Key(axis.positive) || Key(axis.altPositive) || PadButtonFlag(axis.padPositive, c_Held)) target += 1.0f;
    float& value = m_axisValues[i];
    // On a change of direction the smoothed value restarts from 0: at 0.6 to the right, pressing
    // left begins at once to move below 0 and does not first slide back through 0.6.
    if (target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) value = 0.0f;
    // Both constants are rates per second, one for moving toward a pressed direction and one for
    // returning to rest. A rate of 3 would move the value by 0.3 in 0.1 s.
    value = MoveTowards(value, target, (target != 0.0f ? c_AxisSensitivity : c_AxisGravity) * deltaTime);
    m_axisRaw[i] = target;
  }
}

void InputState::UpdateButtons() {
  for (std::size_t i = 0; i < c_ButtonCount; ++i) {
    const ButtonDefinition& button = c_Buttons[i];
    bool held = PadButtonFlag(button.pad, c_Held);
    bool pressed = PadButtonFlag(button.pad, c_Down);
    for (KeyCode key : button.keys) {
      held = held || Key(key);
      pressed = pressed || KeyDown(key);
    }
    // Edges come from comparing the combined state with the last frame's. Pressing a second key of
    // the same button while the first is held gives no new Down, and letting go of one of them
    // gives no Up.
    const bool wasHeld = m_buttons[i] & c_Held;
    std::uint8_t flags = held ? c_Held : 0;
    // A press and release inside one frame is still one press: down and up both show.
    if (!wasHeld && (held || pressed)) flags |= c_Down;
    if ((wasHeld && !held) || (!wasHeld && pressed && !held)) flags |= c_Up;
    m_buttons[i] = flags;
  }
}

// --- Reads -------------------------------------------------------------------------------------

bool InputState::Key(KeyCode key) const {
  if (IsMouseKey(key)) return MouseButton(MouseButtonOf(key));
  const auto index = static_cast<std::size_t>(key);
  return key != KeyCode::None && index < m_keys.size() && (m_keys[index] & c_Held);
}

bool InputState::KeyDown(KeyCode key) const {
  if (IsMouseKey(key)) return MouseButtonDown(MouseButtonOf(key));
  const auto index = static_cast<std::size_t>(key);
  return key != KeyCode::None && index < m_keys.size() && (m_keys[index] & c_Down);
}

bool InputState::KeyUp(KeyCode key) const {
  if (IsMouseKey(key)) return MouseButtonUp(MouseButtonOf(key));
  const auto index = static_cast<std::size_t>(key);
  return key != KeyCode::None && index < m_keys.size() && (m_keys[index] & c_Up);
}

// Merges the real buttons with those simulated by a finger, so callers see a single mouse; a
// button out of range reads false.
bool InputState::MouseFlag(int button, std::uint8_t flag) const {
  if (button < 0 || button >= c_MouseButtonCount) return false;
  const auto index = static_cast<std::size_t>(button);
  return ((m_mouse[index] | m_simulatedMouse[index]) & flag) != 0;
}

bool InputState::MouseButton(int button) const { return MouseFlag(button, c_Held); }
bool InputState::MouseButtonDown(int button) const { return MouseFlag(button, c_Down); }
bool InputState::MouseButtonUp(int button) const {
  // Released by one source while another still holds it: not released.
  return MouseFlag(button, c_Up) && !MouseFlag(button, c_Held);
}

float InputState::PadValue(GamepadAxis axis, bool deadZone) const {
  const auto index = static_cast<std::size_t>(axis);
  float best = 0.0f;
  if (Input::GamepadsIgnored()) return best;
  for (const auto& pad : m_gamepads) {
    if (index >= pad.axes.size()) break;
    float v = pad.axes[index];
    if (deadZone) {
      const float magnitude = std::fabs(v);
      // Stretches what lies beyond the dead zone back to 0..1, so the value grows from 0 at its
      // edge with no jump. With a dead zone of 0.2, 0.6 becomes (0.6 − 0.2) / 0.8 = 0.5, and −1
      // stays −1.
      v = magnitude <= c_StickDeadZone ? 0.0f
                                       : std::copysign((magnitude - c_StickDeadZone) / (1.0f - c_StickDeadZone), v);
    }
    best = Stronger(best, v);
  }
  return best;
}

bool InputState::PadButtonFlag(GamepadButton button, std::uint8_t flag) const {
  const auto index = static_cast<std::size_t>(button);
  if (Input::GamepadsIgnored()) return false;
  for (const auto& pad : m_gamepads) {
    // An index out of range, such as that of GamepadButton::Count, reads as not pressed.
    if (index >= pad.held.size()) return false;
    if ((flag & c_Held) && pad.held[index]) return true;
    if ((flag & c_Down) && pad.down[index]) return true;
    if ((flag & c_Up) && pad.up[index]) return true;
  }
  return false;
}

float InputState::Axis(std::string_view name, bool raw, bool* known) const {
  const int index = FindAxis(name);
  float value = 0.0f;
  if (index >= 0) {
    const AxisDefinition& axis = c_Axes[static_cast<std::size_t>(index)];
    switch (axis.source) {
      case AxisSource::Keys:
        value = raw ? m_axisRaw[static_cast<std::size_t>(index)] : m_axisValues[static_cast<std::size_t>(index)];
        // The stick joins here and not in UpdateAxes, so it is never smoothed, and its dead zone
        // applies to raw reads too.
        value = Stronger(value, PadValue(axis.stick, true));
        break;
      case AxisSource::MouseX:
        value = m_mouseDelta.x * c_MouseAxisScale;
        break;
      case AxisSource::MouseY:
        value = m_mouseDelta.y * c_MouseAxisScale;
        break;
      case AxisSource::Wheel:
        value = m_scroll.y * c_MouseAxisScale;
        break;
    }
  }
  bool isVirtual = false;
  // A virtual axis can reinforce a built-in one or exist under a name of its own. The larger
  // magnitude wins: 0.5 here loses to −1 from a key.
  for (const auto& [axisName, axisValue] : m_virtualAxes) {
    if (axisName == name) {
      value = Stronger(value, axisValue);
      isVirtual = true;
    }
  }
  if (known) *known = index >= 0 || isVirtual;
  return value;
}

bool InputState::Button(std::string_view name, e_Edge edge, bool* known) const {
  const int index = FindButton(name);
  if (known) *known = index >= 0;
  if (index < 0) return false;
  const std::uint8_t flags = m_buttons[static_cast<std::size_t>(index)];
  switch (edge) {
    case e_Edge::Held:
      return flags & c_Held;
    case e_Edge::Down:
      return flags & c_Down;
    case e_Edge::Up:
      return flags & c_Up;
  }
  return false;
}

// The pointer leads into m_gamepads, so adding or removing a pad can invalidate it; use it at once
// and do not keep it.
const Gamepad* InputState::FindGamepad(int id) const {
  for (const auto& pad : m_gamepads) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

Gamepad* InputState::FindGamepadMutable(int id) {
  for (auto& pad : m_gamepads) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

}  // namespace engine
