// Gyroscope: the device's rotation sensor as the game sees it (on a desktop, the gyro of a
// game controller that has one). Reached through Input::Gyro().
//
// Attitude follows the phone convention the game's aiming code was written for: a right-handed
// device frame (x right, y up, z toward the player) turned from lying flat; it starts held
// upright in front of the player. Converting to the engine's left-handed space is the caller's.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Gyroscope {
 public:
  // Whether a gyroscope is there at all.
  bool Supported() const;
  bool Enabled() const;
  // Enabling (again) starts from the upright rest attitude.
  void SetEnabled(bool enabled);
  Quaternion Attitude() const;
  // Radians per second about the device's x, y and z axes.
  Vector3 RotationRate() const;
};

}  // namespace engine
