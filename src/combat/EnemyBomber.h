// EnemyBomber: an enemy bomber — small at a distance (far scale 0.1) and always trailing its
// contrails. Bombers never explode in the air; they burn and fall.
#pragma once

#include "combat/EnemyPlane.h"

class EnemyBomber : public EnemyPlane {
 public:
  // Declared by the bomber data; nothing reads it.
  enum class e_Type { HE111 = 0 };

  void OnSpawned() override;
  // A whole-number hit; the same as the base hit.
  void ApplyDamage(int dmg, bool crit) { EnemyPlane::ApplyDamage(static_cast<float>(dmg), crit); }
  using EnemyPlane::ApplyDamage;
  static void RegisterType();
};
