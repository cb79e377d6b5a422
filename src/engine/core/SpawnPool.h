// SpawnPool: a named pool of template copies. Spawning takes a despawned copy of the same
// template when there is one (else instantiates a new one); despawning hides it again for reuse.
// Copies are told through Component::OnSpawned / OnDespawned. Pools are reached by name through
// PoolManager ("Pool_FX", "Pool_Projectiles", ...).
//
//   auto* pool = PoolManager::Current().Get("Pool_FX");
//   GameObject* smoke = pool->Spawn(m_smokeTemplate, position, Quaternion::Identity());
//   pool->Despawn(*smoke, 2.0f);   // back into the pool after 2 s of game time
//
// Contents: spawning · despawning · queries · engine hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Template;

class SpawnPool final : public Component {
 public:
  SpawnPool();
  ~SpawnPool() override;

  // The name the pool is registered under: "poolName" when set, else its object's name.
  const std::string& PoolName() const;

  // --- Spawning ---------------------------------------------------------------------------
  // A copy of `tmpl` at a world pose, parented under the pool's object. The enabled components
  // on active objects of the copy's tree get OnSpawned once it is in place and active (a new
  // copy has had Awake and OnEnable before that). A null template logs an error and gives null.
  GameObject* Spawn(const std::shared_ptr<Template>& tmpl, const Vector3& position, const Quaternion& rotation);
  // A copy of `tmpl` under `parent` (the pool's object if null), at the template root's local
  // pose. The pool learns that pose from the first copy it instantiates this way, so until then
  // it makes a new copy rather than reusing one that was only ever placed at a world pose.
  GameObject* Spawn(const std::shared_ptr<Template>& tmpl, Transform* parent = nullptr);

  // --- Despawning -------------------------------------------------------------------------
  // Returns a spawned copy to the pool: OnDespawned on its components, then it is deactivated
  // and parented back under the pool's object. With a delay (seconds of scaled game time, so a
  // pause holds it) the copy stays out until then. Despawning a copy that is already in the pool
  // or already waiting on a delay does nothing; an immediate despawn overrides a pending one.
  // An object that is not one of this pool's copies is left alone (with a warning).
  void Despawn(GameObject& copy, float delaySeconds = 0.0f);
  void DespawnAll();
  // Destroys the despawned copies (at the end of the frame) and forgets them.
  void Purge();

  // --- Queries ----------------------------------------------------------------------------
  bool Owns(const GameObject& copy) const;
  // True for an owned copy that is out of the pool (including one with a despawn pending).
  bool IsSpawned(const GameObject& copy) const;
  // The pool whose OnSpawned / OnDespawned callbacks are running (nullptr outside them), for a
  // copy's component that answers its own pool (say, despawning itself after a lifetime).
  static SpawnPool* NotifyingPool() { return s_notifying; }
  std::size_t SpawnedCount() const;
  std::size_t DespawnedCount() const;

  // --- Engine hooks -----------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Destroys every copy, wherever it is parented (PoolManager::Destroy).
  void DestroyAllCopies();

  // Registers the type and its data-file fields (from RegisterCoreTypes).
  static void RegisterType();

 private:
  friend class PoolManager;

  // One copy the pool made. `generation` changes on every spawn and despawn, so a delayed
  // despawn requested for an earlier spawn of the copy can tell it is stale.
  struct Copy {
    Ref<GameObject> object;
    std::uint32_t list = 0;  // index into m_lists: which template it is a copy of
    std::uint32_t generation = 0;
    bool spawned = false;
    bool despawnPending = false;
  };
  // The copies of one template that are in the pool, newest last (reused first).
  struct TemplateList {
    std::shared_ptr<Template> tmpl;
    std::vector<std::uint64_t> idle;  // instance ids
    // The template root's local pose, learnt from the first copy instantiated under a parent;
    // reusing a copy under a parent needs it.
    bool knowsLocalPose = false;
    Vector3 localPosition;
    Quaternion localRotation;
  };
  struct PendingDespawn {
    std::uint64_t id;
    std::uint32_t generation;
    double atTime;  // Time::TimeAsDouble(), scaled seconds
  };

  GameObject* SpawnImpl(const std::shared_ptr<Template>& tmpl, Transform* parent, const Vector3* position,
                        const Quaternion* rotation);
  std::uint32_t ListFor(const std::shared_ptr<Template>& tmpl);
  // A live despawned copy from the list, or 0; drops dead ones on the way.
  std::uint64_t TakeIdle(TemplateList& list);
  Copy* Find(const GameObject& object);
  const Copy* Find(const GameObject& object) const;
  void DespawnNow(std::uint64_t id);
  // Calls OnSpawned (or OnDespawned) on the active, enabled components of the copy's tree.
  void Notify(GameObject& object, bool spawned);
  // Forgets copies that were destroyed by someone else.
  void PruneDestroyed();
  void Register();

  std::string m_poolName;                            // data-file field "poolName"
  std::unordered_map<std::uint64_t, Copy> m_copies;  // by instance id (never reused, unlike addresses)
  std::vector<TemplateList> m_lists;
  std::vector<PendingDespawn> m_pending;
  // Notify's component lists, one per nesting level (a callback may spawn or despawn again);
  // kept so that spawning allocates nothing once warmed up.
  struct NotifyScratch {
    std::vector<Component*> found;
    std::vector<Ref<Component>> targets;
  };
  std::vector<NotifyScratch> m_notifyScratch;
  std::size_t m_notifyDepth = 0;
  static inline SpawnPool* s_notifying = nullptr;
  std::size_t m_pruneAt = 64;  // copy count at which PruneDestroyed next runs
};

}  // namespace engine
