#include "foundation/TimedDespawn.h"

#include "engine/core/Reflection.h"
#include "engine/core/SpawnPool.h"

using namespace engine;

void TimedDespawn::OnSpawned() {
  // The pool that is spawning us; a TimedDespawn below the copy's root is not the spawned
  // object itself, and the pool does not report it as spawned.
  SpawnPool* pool = SpawnPool::NotifyingPool();
  if (pool && pool->IsSpawned(GetGameObject())) pool->Despawn(GetGameObject(), m_lifetime);
}

void TimedDespawn::RegisterType() {
  TypeRegistry::Register<TimedDespawn>("TimedDespawn").Base<Component>().Field("m_lifetime", &TimedDespawn::m_lifetime);
}
