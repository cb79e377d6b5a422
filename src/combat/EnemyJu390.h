// EnemyJu390: the giant static target of every twelfth wave. Each time it returns its launchers
// fire faster, down to half their waits.
#pragma once

#include "combat/EnemyStaticTarget.h"

class EnemyJu390 : public EnemyStaticTarget {
 public:
  // The launchers' rate factor at an appearance (1 for the first).
  float RocketFreqMultiplier(int appearanceNum) const;

  void OnSpawned() override;
  static void RegisterType();

  float m_perLevelRocketFreqOffset = -0.1f;
  float m_minRocketFreqMultiplier = 0.5f;
};
