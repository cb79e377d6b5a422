/*
 * Pool finds or makes the manager, then GetPool makes the pool again if its reference has emptied,
 * so callers do better to ask each time than to keep the pointer.
 */
#include "foundation/PoolMgr.h"

#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "foundation/SingleInstance.h"

using namespace engine;

SpawnPool* PoolMgr::Pool() {
  PoolMgr* manager = SingleInstance::FindOrCreate(s_poolMgr, c_ObjectName, true);
  return manager ? manager->GetPool() : nullptr;
}

SpawnPool* PoolMgr::GetPool() {
  if (!m_pool) m_pool.Reset(PoolManager::Current().Create(c_PoolName));
  return m_pool.Get();
}

void PoolMgr::Awake() { m_pool.Reset(PoolManager::Current().Create(c_PoolName)); }

void PoolMgr::RegisterType() { TypeRegistry::Register<PoolMgr>("PoolMgr").Base<Component>(); }
