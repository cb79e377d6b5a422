/*
 * Counts a lifespan down in frame time and returns the piece when it runs out. The timer is
 * refilled at every spawn, since a pooled piece comes back with it spent.
 */
#include "combat/BulletHitDebris.h"

#include "combat/FXManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

using namespace engine;

void BulletHitDebris::OnSpawned() { m_lifeTimer = m_lifespan; }

void BulletHitDebris::Update() {
  m_lifeTimer -= Time::DeltaTime();
  if (m_lifeTimer <= 0.0f) FXManager::Despawn(&GetTransform());
}

void BulletHitDebris::RegisterType() {
  TypeRegistry::Register<BulletHitDebris>("BulletHitDebris")
      .Base<Component>()
      .Field("m_lifespan", &BulletHitDebris::m_lifespan);
}
