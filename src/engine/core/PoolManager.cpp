#include "engine/core/PoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SpawnPool.h"

namespace engine {
namespace {

// Kept here rather than read through Engine::Current(): a pool's OnDestroy may run while the
// engine is tearing down, and this stays right (null) once the manager is gone.
PoolManager* s_current = nullptr;

// A pool on its way out (destroy asked for, not yet done) no longer counts: its name is free.
SpawnPool* Usable(const Ref<SpawnPool>& ref) {
  SpawnPool* pool = ref.Get();
  if (!pool || pool->IsDestroyRequested() || pool->GetGameObject().IsDestroyRequested()) return nullptr;
  return pool;
}

}  // namespace

PoolManager::PoolManager() { s_current = this; }

PoolManager::~PoolManager() {
  if (s_current == this) s_current = nullptr;
}

PoolManager& PoolManager::Current() { return *s_current; }
bool PoolManager::HasCurrent() { return s_current != nullptr; }

SpawnPool* PoolManager::Create(std::string name) {
  if (SpawnPool* existing = Get(name)) return existing;
  GameObject* object = GameObject::Create(name);
  auto* pool = object->AddComponent<SpawnPool>();
  // Registered here as well as in Awake: inside a scene load Awake waits for the load's end.
  pool->m_poolName = name;
  Register(pool->m_poolName, *pool);
  return pool;
}

SpawnPool* PoolManager::Get(std::string_view name) const {
  auto it = m_pools.find(name);
  return it == m_pools.end() ? nullptr : Usable(it->second);
}

bool PoolManager::Destroy(std::string_view name) {
  auto it = m_pools.find(name);
  if (it == m_pools.end()) return false;
  SpawnPool* pool = Usable(it->second);
  m_pools.erase(it);
  if (!pool) return false;
  pool->DestroyAllCopies();
  Object::Destroy(&pool->GetGameObject());
  return true;
}

bool PoolManager::Register(const std::string& name, SpawnPool& pool) {
  auto it = m_pools.find(name);
  if (it != m_pools.end()) {
    SpawnPool* holder = Usable(it->second);
    if (holder == &pool) return true;
    if (holder) {
      Log::Warningf("PoolManager: a pool named '{}' already exists; the one on '{}' is not registered", name,
                    pool.GetGameObject().Name());
      return false;
    }
    it->second.Reset(&pool);
    return true;
  }
  m_pools.emplace(name, Ref<SpawnPool>(&pool));
  return true;
}

void PoolManager::Unregister(std::string_view name, const SpawnPool& pool) {
  auto it = m_pools.find(name);
  if (it != m_pools.end() && (it->second.Get() == &pool || !it->second)) m_pools.erase(it);
}

}  // namespace engine
