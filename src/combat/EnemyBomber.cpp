/*
 * Prepares a bomber's spawn; the far scale is set before BaseSpawn, which already scales the plane
 * by it.
 */
#include "combat/EnemyBomber.h"

#include "engine/core/Reflection.h"

void EnemyBomber::OnSpawned() {
  m_farScale = 0.1f;
  BaseSpawn();
  SetContrails(1.0f);
}

void EnemyBomber::RegisterType() { engine::TypeRegistry::Register<EnemyBomber>("EnemyBomber").Base<EnemyPlane>(); }
