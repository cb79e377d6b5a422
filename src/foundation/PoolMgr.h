// PoolMgr: the owner of the game's general object pool "TheOnePool" (the rockets use it). The
// pool is made when the manager is, and the manager is made on first use if no scene has one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SpawnPool.h"

class PoolMgr : public engine::Component {
 public:
  static constexpr const char* c_PoolName = "TheOnePool";
  static constexpr const char* c_ObjectName = "PoolMgr";

  // The manager's pool: the cached manager, else the one on the scene object "PoolMgr", else a
  // new object "PoolMgr" with a manager. nullptr only if no pool could be made.
  static engine::SpawnPool* Pool();
  // This manager's pool, made again if its object has gone (say, with the scene it was in).
  engine::SpawnPool* GetPool();

  void Awake() override;

  static void RegisterType();

 private:
  engine::Ref<engine::SpawnPool> m_pool;
  static inline engine::Ref<PoolMgr> s_poolMgr;
};
