// Parachute: the pooled effect of one crew member bailing out of a dying enemy plane.
// So far only its entry point is declared here.
#pragma once

#include "engine/math/Vector3.h"

class Parachute {
 public:
  // A parachute from the effect pool at `position`.
  static void Create(const engine::Vector3& position);
};
