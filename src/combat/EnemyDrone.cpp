/*
 * Registers the drone on top of the enemy plane with one template field.
 */
#include "combat/EnemyDrone.h"

#include "engine/core/Reflection.h"

void EnemyDrone::RegisterType() {
  engine::TypeRegistry::Register<EnemyDrone>("EnemyDrone")
      .Base<EnemyPlane>()
      .Field("m_pulseJet", &EnemyDrone::m_pulseJet);
}
