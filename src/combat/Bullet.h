// Bullet: one round of the twin guns, flying with drop toward its maximum range.
// So far only the drop at maximum range, which the user settings keep, is declared here.
#pragma once

#include "foundation/GameSettings.h"

class Bullet {
 public:
  // Drop of a bullet at its maximum range, in world units (about 102 with the stock values).
  static float MaxDrop() {
    const float flightSeconds = GameSettings::MaxDistance / GameSettings::BulletSpeed;
    return flightSeconds * flightSeconds * 50.0f;
  }
};
