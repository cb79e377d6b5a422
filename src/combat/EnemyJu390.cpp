/*
 * Slides the launchers' rate factor with the appearance number and hands it out at each spawn,
 * before the launchers restart.
 */
#include "combat/EnemyJu390.h"

#include <algorithm>

#include "combat/RocketLauncher.h"
#include "engine/core/Reflection.h"

float EnemyJu390::RocketFreqMultiplier(int appearanceNum) const {
  // With the defaults, appearance 1 gives 1.0, 3 gives 0.8 and 6 gives 0.5, where the floor holds
  // it from then on.
  return std::max(m_minRocketFreqMultiplier, m_perLevelRocketFreqOffset * static_cast<float>(appearanceNum - 1) + 1.0f);
}

void EnemyJu390::OnSpawned() {
  EnemyStaticTarget::OnSpawned();
  const float mult = RocketFreqMultiplier(m_appearanceNum);
  for (const auto& launcher : m_rocketLaunchers) {
    if (launcher) launcher->m_freqMult = mult;
  }
  RestartLaunchers();
}

void EnemyJu390::RegisterType() {
  engine::TypeRegistry::Register<EnemyJu390>("EnemyJu390")
      .Base<EnemyStaticTarget>()
      .Field("m_perLevelRocketFreqOffset", &EnemyJu390::m_perLevelRocketFreqOffset)
      .Field("m_minRocketFreqMultiplier", &EnemyJu390::m_minRocketFreqMultiplier);
}
