// InputBackend: where input comes from. The SDL backend reads real devices and window events;
// the scripted backend replays what a test queued. Both write into an InputState.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class InputState;

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual const char* Name() const = 0;
  // Called once at the start of every frame: report everything that happened since the last
  // call into `state` (its edges have already been cleared).
  virtual void Poll(InputState& state) = 0;

  // What the game asks of the platform through the Input facade.
  virtual void SetCursorVisible(bool /*visible*/) {}
  virtual void SetTextInput(bool /*active*/) {}
  virtual void SetScreenNeverSleeps(bool /*neverSleeps*/) {}
  // Moves the platform's pointer to a point of the game's window (drawable pixels, bottom-left
  // origin). Only asked while the window has focus.
  virtual void WarpMouse(const Vector2& /*positionPixels*/) {}
  // Turns the gyroscope sensor on or off (the state integrates what it reports).
  virtual void SetGyroEnabled(bool /*enabled*/) {}
  // Strength 0..1 of the low- and high-frequency motors. False when the pad cannot rumble.
  virtual bool Rumble(int /*gamepadId*/, float /*low*/, float /*high*/, float /*seconds*/) { return false; }
  virtual void Shutdown() {}
};

}  // namespace engine
