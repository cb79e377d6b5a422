// PoolManager: the registry of named spawn pools ("Pool_FX", "Pool_Projectiles", "TheOnePool").
// The engine owns one; a pool's object lives in a scene like any other, and a pool whose object
// is destroyed (say, with its scene) leaves the registry.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class SpawnPool;

class PoolManager {
 public:
  PoolManager();
  ~PoolManager();
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // The engine's pool manager (Engine::Current().Pools()).
  static PoolManager& Current();
  static bool HasCurrent();

  // The pool of that name; made (an object of that name in the active scene, with a SpawnPool)
  // if there is none yet.
  SpawnPool* Create(std::string name);
  // The pool of that name, or nullptr.
  SpawnPool* Get(std::string_view name) const;
  bool Exists(std::string_view name) const { return Get(name) != nullptr; }
  // Destroys the pool's object and every copy it made (at the end of the frame); the name is
  // free again at once. False if there is no such pool.
  bool Destroy(std::string_view name);

  // Called by SpawnPool as it wakes and as it is destroyed. Registering a name that a live pool
  // already holds fails (and logs): the first pool keeps it.
  bool Register(const std::string& name, SpawnPool& pool);
  void Unregister(std::string_view name, const SpawnPool& pool);

 private:
  std::map<std::string, Ref<SpawnPool>, std::less<>> m_pools;
};

}  // namespace engine
