/*
 * Spawns the giant through the common plane set-up with its contrails at full opacity, and
 * registers its template fields on top of the enemy plane's.
 */
#include "combat/EnemyJu390.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

void EnemyJu390::OnSpawned() {
  // BaseSpawn scales the plane for its spawn distance, so the far scale has to be in place first.
  m_farScale = 0.1f;
  BaseSpawn();
  SetContrails(1.0f);
}

void EnemyJu390::RegisterType() {
  engine::TypeRegistry::RegisterEnum<e_Type>("EnemyJu390.e_Type", {{"Ju390", 0}});
  engine::TypeRegistry::Register<EnemyJu390>("EnemyJu390")
      .Base<EnemyPlane>()
      .Field("m_startPos", &EnemyJu390::m_startPos)
      .Field("m_endPos", &EnemyJu390::m_endPos)
      .Field("m_spawnTime", &EnemyJu390::m_spawnTime)
      .Field("m_sound", &EnemyJu390::m_sound)
      .Field("m_type", &EnemyJu390::m_type)
      .Field("m_perLevelRocketFreqOffset", &EnemyJu390::m_perLevelRocketFreqOffset)
      .Field("m_minRocketFreqMultiplier", &EnemyJu390::m_minRocketFreqMultiplier);
}
