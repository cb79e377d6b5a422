// The value types the Input facade answers with: touches and their phases, pointers for the UI
// toolkit, and game controllers (buttons, sticks, triggers).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// --- Touches ------------------------------------------------------------------------------

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;        // stable while the finger stays down; reused afterwards
  Vector2 position;        // pixels, bottom-left origin
  Vector2 deltaPosition;   // pixels moved since the last frame
  float deltaTime = 0.0f;  // real seconds since the touch last changed
  int tapCount = 1;        // quick taps at about the same place count up
  TouchPhase phase = TouchPhase::Began;
};

// --- Pointers -------------------------------------------------------------------------------
// What the UI toolkit's event system walks each frame: the mouse buttons, or the touches when
// fingers are down.

struct Pointer {
  // −1 left mouse button, −2 right, −3 middle; 0 and up: a touch's fingerId.
  int pointerId = -1;
  Vector2 position;       // pixels, bottom-left origin
  Vector2 delta;          // pixels moved since the last frame
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  bool held = false;      // down now
};

inline constexpr int c_PointerLeftMouse = -1;
inline constexpr int c_PointerRightMouse = -2;
inline constexpr int c_PointerMiddleMouse = -3;

// --- Game controllers -------------------------------------------------------------------------
// Positions on an Xbox-style pad; the order is SDL_GameController's.

enum class GamepadButton : std::uint8_t {
  South,  // A
  East,   // B
  West,   // X
  North,  // Y
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Misc,
  Count
};
inline constexpr int c_GamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int c_GamepadAxisCount = static_cast<int>(GamepadAxis::Count);

struct Gamepad {
  int id = -1;  // stable while connected
  std::string name;
  bool hasGyro = false;
  bool hasRumble = false;
  std::array<bool, c_GamepadButtonCount> held{};
  std::array<bool, c_GamepadButtonCount> down{};  // went down this frame
  std::array<bool, c_GamepadButtonCount> up{};    // went up this frame
  // Sticks −1..1 with +y up (pushed away from the player); triggers 0..1. No dead zone here.
  std::array<float, c_GamepadAxisCount> axes{};

  bool Held(GamepadButton b) const { return held[static_cast<std::size_t>(b)]; }
  bool Down(GamepadButton b) const { return down[static_cast<std::size_t>(b)]; }
  bool Up(GamepadButton b) const { return up[static_cast<std::size_t>(b)]; }
  float Axis(GamepadAxis a) const { return axes[static_cast<std::size_t>(a)]; }
};

}  // namespace engine
