// ScriptedInput: the input backend of tests and headless runs. A test queues what the player
// does — keys, mouse, touches, gamepads, gyro, window events — and the next frame's poll
// replays it in order, so `PressKey("Space"); Step();` shows Space pressed in exactly that frame.
// It also records what the game asked of the platform (cursor, text entry, screen sleep, rumble).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class ScriptedInput final : public InputBackend {
 public:
  struct RumbleRequest {
    int gamepadId;
    float low, high, seconds;
  };

  const char* Name() const override { return "scripted"; }
  void Poll(InputState& state) override;

  // --- Keys (names as KeyCode names) ------------------------------------------------------
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Pressed and released within the next frame: Down and Up both show, Held does not.
  void TapKey(KeyCode key);
  // A held key auto-repeating (text only, no edge).
  void RepeatKey(KeyCode key);
  void PressKey(std::string_view name) { PressKey(Named(name)); }
  void ReleaseKey(std::string_view name) { ReleaseKey(Named(name)); }
  void TapKey(std::string_view name) { TapKey(Named(name)); }
  void TypeText(std::string_view utf8);

  // --- Mouse (pixels, bottom-left origin) -------------------------------------------------
  void MoveMouse(const Vector2& position);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  // Press and release at `position` within the next frame.
  void ClickMouse(const Vector2& position, int button = 0);
  void Scroll(const Vector2& steps);
  void SetMousePresent(bool present);

  // --- Touches ----------------------------------------------------------------------------
  void BeginTouch(int fingerId, const Vector2& position);
  void MoveTouch(int fingerId, const Vector2& position);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  void SetTouchSupported(bool supported);

  // --- Named axes ---------------------------------------------------------------------------
  // Held until changed (0 lets go), as a stick on that axis would be.
  void SetAxis(std::string_view name, float value);

  // --- Gamepads -------------------------------------------------------------------------------
  // Returns the new pad's id.
  int ConnectGamepad(std::string name = "Scripted gamepad", bool hasGyro = false, bool hasRumble = true);
  void DisconnectGamepad(int id);
  void SetGamepadButton(int id, GamepadButton button, bool pressed);
  void SetGamepadAxis(int id, GamepadAxis axis, float value);

  // --- Gyroscope ------------------------------------------------------------------------------
  // The device's own gyroscope (a phone's); a pad with a gyro brings one of its own.
  void SetGyroSupported(bool supported);
  // Sets the attitude outright (as the device would report it).
  void SetGyroAttitude(const Quaternion& attitude);
  // A turn at this rate (radians per second, device frame) lasting `seconds`.
  void RotateGyro(const Vector3& radiansPerSecond, float seconds);

  // --- Window and application -------------------------------------------------------------------
  void SetFocus(bool focused);
  void SetMinimised(bool minimised);
  void RequestQuit();
  void ResizeWindow(int widthPixels, int heightPixels);

  // --- What the game asked ------------------------------------------------------------------
  bool CursorVisible() const { return m_cursorVisible; }
  bool TextInputActive() const { return m_textInput; }
  bool ScreenNeverSleeps() const { return m_screenNeverSleeps; }
  bool GyroSensorEnabled() const { return m_gyroEnabled; }
  const std::vector<RumbleRequest>& Rumbles() const { return m_rumbles; }
  // Every pointer warp asked for, in order (pixels, bottom-left origin).
  const std::vector<Vector2>& MouseWarps() const { return m_mouseWarps; }

  void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
  void SetTextInput(bool active) override { m_textInput = active; }
  void SetScreenNeverSleeps(bool neverSleeps) override { m_screenNeverSleeps = neverSleeps; }
  void SetGyroEnabled(bool enabled) override { m_gyroEnabled = enabled; }
  void WarpMouse(const Vector2& positionPixels) override { m_mouseWarps.push_back(positionPixels); }
  bool Rumble(int gamepadId, float low, float high, float seconds) override;

 private:
  static KeyCode Named(std::string_view name);
  void Queue(std::function<void(InputState&)> action) { m_queue.push_back(std::move(action)); }

  std::vector<std::function<void(InputState&)>> m_queue;
  int m_nextGamepadId = 1;
  bool m_deviceGyro = false;
  bool m_cursorVisible = true;
  bool m_textInput = false;
  bool m_screenNeverSleeps = false;
  bool m_gyroEnabled = false;
  std::vector<RumbleRequest> m_rumbles;
  std::vector<Vector2> m_mouseWarps;
};

}  // namespace engine
