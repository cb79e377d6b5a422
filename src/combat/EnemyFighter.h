// EnemyFighter: an enemy fighter. Its contrails show while it rolls faster than 0.2 rad/s.
#pragma once

#include "combat/EnemyPlane.h"

class EnemyFighter : public EnemyPlane {
 public:
  // Contrail opacity from the roll rate, after every frame (not while dying: the fall fades them).
  void LateUpdate() override;
  static void RegisterType();
};
