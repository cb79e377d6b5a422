// InputState: everything the input devices reported this frame, and what follows from it (key
// edges, touch phases, pointers, smoothed axes, virtual buttons). Backends write raw events into
// it while polling; the Input facade reads it. The same code serves the SDL and scripted
// backends, so what tests script behaves as real devices do.
//
// Contents: backend side (raw events) · frame (BeginFrame, EndFrame) · reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputState {
 public:
  static constexpr int c_MouseButtonCount = 3;  // left, right, middle
  // Sticks inside this radius read as 0; outside it the rest of the range is stretched to 0..1.
  static constexpr float c_StickDeadZone = 0.19f;
  // Keyboard axes move toward the keys' direction at this many units per second and fall back
  // to 0 at the same rate; pressing the opposite way snaps through 0 first.
  static constexpr float c_AxisSensitivity = 3.0f;
  static constexpr float c_AxisGravity = 3.0f;
  // "Mouse X", "Mouse Y" and "Mouse ScrollWheel" are pixels (wheel steps) times this.
  static constexpr float c_MouseAxisScale = 0.1f;
  // A touch that begins within this many real seconds and pixels of the last one's end counts
  // as a further tap.
  static constexpr double c_TapSeconds = 0.5;
  static constexpr float c_TapPixels = 40.0f;
  // The gyroscope's attitude before any rotation is reported: the device held upright in front
  // of the player (a quarter turn about x from lying flat, in the device's own frame).
  static constexpr Quaternion c_GyroRestAttitude{0.70710678f, 0.0f, 0.0f, 0.70710678f};

  InputState();

  // --- Backend side: raw events, in the order they happened -------------------------------
  // `repeat`: a key held long enough to auto-repeat (adds to the typed text, makes no edge).
  void OnKey(KeyCode key, bool pressed, bool repeat = false);
  void OnMouseMoved(const Vector2& positionPixels);  // bottom-left origin
  // The game put the pointer there: no movement, so "Mouse X" and "Mouse Y" stay still.
  void OnMouseWarped(const Vector2& positionPixels);
  void OnMouseButton(int button, bool pressed);      // 0 left, 1 right, 2 middle
  void OnScroll(const Vector2& delta);               // wheel steps, +y away from the user
  // Began, Moved, Ended or Canceled; positions in pixels, bottom-left origin.
  void OnTouch(int fingerId, TouchPhase phase, const Vector2& positionPixels);
  // Lifted (or cancelled) where it last was.
  void OnTouchLifted(int fingerId, bool canceled);
  void OnText(std::string_view utf8);
  void OnGamepadAdded(int id, std::string_view name, bool hasGyro, bool hasRumble);
  void OnGamepadRemoved(int id);
  void OnGamepadButton(int id, GamepadButton button, bool pressed);
  void OnGamepadAxis(int id, GamepadAxis axis, float value);
  // Angular rate in the device's frame (radians per second about x, y, z, right-handed) over
  // `seconds`: turns the attitude when the gyroscope is enabled.
  void OnGyroRotation(const Vector3& radiansPerSecond, float seconds);
  void SetGyroAttitude(const Quaternion& attitude) { m_gyroAttitude = attitude; }
  void SetGyroRotationRate(const Vector3& radiansPerSecond) { m_gyroRate = radiansPerSecond; }
  void SetMousePresent(bool present) { m_mousePresent = present; }
  void SetTouchSupported(bool supported) { m_touchSupported = supported; }
  void SetGyroSupported(bool supported) { m_gyroSupported = supported; }
  // A value that an axis reads besides its keys and sticks (scripted input); 0 removes it.
  void SetVirtualAxis(std::string_view name, float value);
  // Lets go of every key, button and touch (the window lost focus: their releases never come).
  void ReleaseAll();

  // --- Frame --------------------------------------------------------------------------------
  // Before the backend polls: this frame's edges, deltas and text start empty.
  void BeginFrame();
  // After polling: touch phases, pointers, axes and buttons. `deltaTime` in real seconds,
  // `realTime` real seconds since start-up.
  void EndFrame(float deltaTime, double realTime);

  // --- Reads ------------------------------------------------------------------------------
  bool Key(KeyCode key) const;
  bool KeyDown(KeyCode key) const;
  bool KeyUp(KeyCode key) const;
  bool AnyKey() const { return m_anyKey; }
  bool AnyKeyDown() const { return m_anyKeyDown; }

  bool MouseButton(int button) const;
  bool MouseButtonDown(int button) const;
  bool MouseButtonUp(int button) const;
  const Vector2& MousePosition() const { return m_mousePosition; }
  const Vector2& MouseDelta() const { return m_mouseDelta; }
  const Vector2& Scroll() const { return m_scroll; }
  bool MousePresent() const { return m_mousePresent; }
  bool MousePositionKnown() const { return m_mouseKnown; }

  const std::vector<Touch>& Touches() const { return m_touches; }
  bool TouchSupported() const { return m_touchSupported; }
  bool SimulateMouseWithTouches() const { return m_simulateMouseWithTouches; }
  void SetSimulateMouseWithTouches(bool on) { m_simulateMouseWithTouches = on; }

  const std::vector<Pointer>& Pointers() const { return m_pointers; }

  // `known` is false for a name that is no axis (or button); the value is then 0 (false).
  float Axis(std::string_view name, bool raw, bool* known = nullptr) const;
  enum class e_Edge { Held, Down, Up };
  bool Button(std::string_view name, e_Edge edge, bool* known = nullptr) const;

  const std::string& Text() const { return m_text; }

  const std::vector<Gamepad>& Gamepads() const { return m_gamepads; }
  const Gamepad* FindGamepad(int id) const;
  // Connected and disconnected this frame (a copy of the pad as it was), for the events.
  const std::vector<Gamepad>& GamepadsAdded() const { return m_gamepadsAdded; }
  const std::vector<Gamepad>& GamepadsRemoved() const { return m_gamepadsRemoved; }

  bool GyroSupported() const { return m_gyroSupported; }
  bool GyroEnabled() const { return m_gyroEnabled; }
  // Enabling starts again from the rest attitude.
  void SetGyroEnabled(bool enabled);
  const Quaternion& GyroAttitude() const { return m_gyroAttitude; }
  const Vector3& GyroRotationRate() const { return m_gyroRate; }

 private:
  enum : std::uint8_t { c_Held = 1, c_Down = 2, c_Up = 4 };
  struct TouchRecord {
    int fingerId = 0;
    Vector2 position;          // latest reported by the device
    Vector2 reportedPosition;  // as of the last frame's report
    double lastChange = 0.0;   // real time of the last reported change
    int tapCount = 1;
    bool reported = false;  // its Began has been reported
    bool ending = false;    // lifted (or cancelled), not yet reported
    bool canceled = false;
    bool remove = false;  // reported Ended: goes at the next frame
  };

  Gamepad* FindGamepadMutable(int id);
  void UpdateTouches(double realTime);
  void UpdateSimulatedMouse();
  void UpdatePointers();
  void UpdateAxes(float deltaTime);
  void UpdateButtons();
  bool MouseFlag(int button, std::uint8_t flag) const;
  float PadValue(GamepadAxis axis, bool deadZone) const;
  bool PadButtonFlag(GamepadButton button, std::uint8_t flag) const;

  std::array<std::uint8_t, c_KeyCodeCount> m_keys{};
  bool m_anyKey = false;
  bool m_anyKeyDown = false;

  std::array<std::uint8_t, c_MouseButtonCount> m_mouse{};
  std::array<std::uint8_t, c_MouseButtonCount> m_simulatedMouse{};  // from the primary touch
  Vector2 m_mousePosition;
  Vector2 m_lastMousePosition;
  Vector2 m_mouseDelta;
  Vector2 m_scroll;
  bool m_mouseKnown = false;  // until the first position arrives, a move makes no delta
  bool m_mousePresent = true;

  std::vector<TouchRecord> m_touchRecords;
  std::vector<Touch> m_touches;
  int m_primaryFinger = -1;  // the touch that moves the simulated mouse
  double m_lastTapEnd = -1.0;
  Vector2 m_lastTapPosition;
  int m_lastTapCount = 0;
  bool m_touchSupported = false;
  bool m_simulateMouseWithTouches = true;

  std::vector<Pointer> m_pointers;

  std::vector<float> m_axisValues;  // smoothed keyboard part, per axis definition
  std::vector<float> m_axisRaw;     // -1, 0, 1 keyboard part, per axis definition
  std::vector<std::pair<std::string, float>> m_virtualAxes;
  std::vector<std::uint8_t> m_buttons;  // per button definition

  std::string m_text;

  std::vector<Gamepad> m_gamepads;
  std::vector<Gamepad> m_gamepadsAdded;
  std::vector<Gamepad> m_gamepadsRemoved;

  bool m_gyroSupported = false;
  bool m_gyroEnabled = false;
  Quaternion m_gyroAttitude = c_GyroRestAttitude;
  Vector3 m_gyroRate;
};

}  // namespace engine
