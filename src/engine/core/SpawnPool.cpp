#include "engine/core/SpawnPool.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

SpawnPool::SpawnPool() = default;
SpawnPool::~SpawnPool() = default;

const std::string& SpawnPool::PoolName() const { return m_poolName.empty() ? GetGameObject().Name() : m_poolName; }

// --- spawning -------------------------------------------------------------------------------

GameObject* SpawnPool::Spawn(const std::shared_ptr<Template>& tmpl, const Vector3& position,
                             const Quaternion& rotation) {
  return SpawnImpl(tmpl, nullptr, &position, &rotation);
}

GameObject* SpawnPool::Spawn(const std::shared_ptr<Template>& tmpl, Transform* parent) {
  return SpawnImpl(tmpl, parent, nullptr, nullptr);
}

GameObject* SpawnPool::SpawnImpl(const std::shared_ptr<Template>& tmpl, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation) {
  if (!tmpl) {
    Log::Errorf("SpawnPool '{}': Spawn was given no template", PoolName());
    return nullptr;
  }
  Transform* target = parent ? parent : &GetTransform();
  const std::uint32_t listIndex = ListFor(tmpl);

  // A reused copy may have been moved about since it was made, so putting it under a parent at
  // the template's local pose needs that pose; until a copy has shown it, a new copy is made.
  const bool canReuse = position || m_lists[listIndex].knowsLocalPose;
  const std::uint64_t idleId = canReuse ? TakeIdle(m_lists[listIndex]) : 0;

  GameObject* object = nullptr;
  if (idleId != 0) {
    Copy& copy = m_copies.at(idleId);
    object = copy.object.Get();
    // Marked first, so the copy's OnEnable already sees itself as spawned.
    copy.spawned = true;
    copy.despawnPending = false;
    ++copy.generation;
    Transform& transform = object->GetTransform();
    transform.SetParent(target, false);
    if (position) {
      transform.SetPositionAndRotation(*position, *rotation);
    } else {
      const TemplateList& list = m_lists[listIndex];
      transform.SetLocalPositionAndRotation(list.localPosition, list.localRotation);
    }
    object->SetActive(true);
  } else {
    if (m_copies.size() >= m_pruneAt) {
      PruneDestroyed();
      m_pruneAt = std::max<std::size_t>(64, m_copies.size() * 2);
    }
    object = position ? tmpl->Instantiate(*position, *rotation, target) : tmpl->Instantiate(target);
    if (!object) {
      Log::Errorf("SpawnPool '{}': template '{}' gave no object", PoolName(), tmpl->Path());
      return nullptr;
    }
    TemplateList& list = m_lists[listIndex];
    if (!position && !list.knowsLocalPose) {
      list.knowsLocalPose = true;
      list.localPosition = object->GetTransform().LocalPosition();
      list.localRotation = object->GetTransform().LocalRotation();
    }
    Copy copy;
    copy.object.Reset(object);
    copy.list = listIndex;
    copy.generation = 1;
    copy.spawned = true;
    m_copies[object->InstanceId()] = copy;
    // A template whose root is saved inactive still spawns active.
    object->SetActive(true);
  }
  Notify(*object, true);
  return object;
}

std::uint32_t SpawnPool::ListFor(const std::shared_ptr<Template>& tmpl) {
  // A pool holds a handful of templates: a linear search beats hashing here.
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    if (m_lists[i].tmpl == tmpl) return static_cast<std::uint32_t>(i);
  }
  m_lists.push_back(TemplateList{tmpl, {}, false, Vector3::Zero(), Quaternion::Identity()});
  return static_cast<std::uint32_t>(m_lists.size() - 1);
}

std::uint64_t SpawnPool::TakeIdle(TemplateList& list) {
  while (!list.idle.empty()) {
    const std::uint64_t id = list.idle.back();
    list.idle.pop_back();
    auto it = m_copies.find(id);
    if (it == m_copies.end()) continue;
    GameObject* object = it->second.object.Get();
    if (!object || object->IsDestroyRequested()) {
      m_copies.erase(it);
      continue;
    }
    if (!it->second.spawned) return id;
  }
  return 0;
}

// --- despawning -----------------------------------------------------------------------------

void SpawnPool::Despawn(GameObject& object, float delaySeconds) {
  auto it = m_copies.find(object.InstanceId());
  if (it == m_copies.end() || it->second.object.Get() != &object) {
    Log::Warningf("SpawnPool '{}': '{}' is not one of its copies; not despawned", PoolName(), object.Name());
    return;
  }
  Copy& copy = it->second;
  if (object.IsDestroyRequested()) {
    // Going anyway; nothing to return to the pool.
    m_copies.erase(it);
    return;
  }
  if (!copy.spawned) return;
  if (delaySeconds > 0.0f) {
    if (copy.despawnPending) return;
    copy.despawnPending = true;
    m_pending.push_back(PendingDespawn{object.InstanceId(), copy.generation, Time::TimeAsDouble() + delaySeconds});
    return;
  }
  DespawnNow(object.InstanceId());
}

void SpawnPool::DespawnNow(std::uint64_t id) {
  auto it = m_copies.find(id);
  if (it == m_copies.end()) return;
  Copy& copy = it->second;
  Ref<GameObject> ref = copy.object;
  if (!ref || ref->IsDestroyRequested()) {
    m_copies.erase(it);
    return;
  }
  // Marked before the callbacks, so a callback that despawns again is ignored (and a pending
  // timer for this spawn turns stale).
  copy.spawned = false;
  copy.despawnPending = false;
  const std::uint32_t generation = ++copy.generation;

  // The callbacks and OnDisable may do anything, including destroying, purging or re-spawning
  // this copy; look it up again after each.
  auto stillOurs = [&] {
    auto found = m_copies.find(id);
    return found != m_copies.end() && ref && !ref->IsDestroyRequested() && found->second.generation == generation;
  };
  Notify(*ref, false);
  if (!stillOurs()) return;
  ref->SetActive(false);
  if (!stillOurs()) return;
  ref->GetTransform().SetParent(&GetTransform(), false);
  m_lists[m_copies.at(id).list].idle.push_back(id);
}

void SpawnPool::DespawnAll() {
  std::vector<std::uint64_t> spawned;
  for (auto& [id, copy] : m_copies) {
    if (copy.spawned) spawned.push_back(id);
  }
  std::sort(spawned.begin(), spawned.end());  // oldest first: the same order on every run
  for (std::uint64_t id : spawned) DespawnNow(id);
}

void SpawnPool::Purge() {
  for (TemplateList& list : m_lists) {
    for (std::uint64_t id : list.idle) {
      auto it = m_copies.find(id);
      if (it == m_copies.end() || it->second.spawned) continue;
      if (GameObject* object = it->second.object.Get()) Object::Destroy(object);
      m_copies.erase(it);
    }
    list.idle.clear();
  }
  PruneDestroyed();
}

void SpawnPool::DestroyAllCopies() {
  for (auto& [id, copy] : m_copies) {
    if (GameObject* object = copy.object.Get(); object && !object->IsDestroyRequested()) Object::Destroy(object);
  }
  m_copies.clear();
  m_pending.clear();
  for (TemplateList& list : m_lists) list.idle.clear();
}

// --- queries --------------------------------------------------------------------------------

SpawnPool::Copy* SpawnPool::Find(const GameObject& object) {
  auto it = m_copies.find(object.InstanceId());
  if (it == m_copies.end() || it->second.object.Get() != &object || object.IsDestroyRequested()) return nullptr;
  return &it->second;
}

const SpawnPool::Copy* SpawnPool::Find(const GameObject& object) const {
  return const_cast<SpawnPool*>(this)->Find(object);
}

bool SpawnPool::Owns(const GameObject& copy) const { return Find(copy) != nullptr; }

bool SpawnPool::IsSpawned(const GameObject& copy) const {
  const Copy* found = Find(copy);
  return found && found->spawned;
}

std::size_t SpawnPool::SpawnedCount() const {
  return static_cast<std::size_t>(std::count_if(m_copies.begin(), m_copies.end(), [](const auto& entry) {
    const GameObject* object = entry.second.object.Get();
    return object && !object->IsDestroyRequested() && entry.second.spawned;
  }));
}

std::size_t SpawnPool::DespawnedCount() const {
  return static_cast<std::size_t>(std::count_if(m_copies.begin(), m_copies.end(), [](const auto& entry) {
    const GameObject* object = entry.second.object.Get();
    return object && !object->IsDestroyRequested() && !entry.second.spawned;
  }));
}

void SpawnPool::PruneDestroyed() {
  std::erase_if(m_copies, [](const auto& entry) {
    const GameObject* object = entry.second.object.Get();
    return !object || object->IsDestroyRequested();
  });
  for (TemplateList& list : m_lists) {
    std::erase_if(list.idle, [this](std::uint64_t id) { return !m_copies.contains(id); });
  }
}

// --- callbacks ------------------------------------------------------------------------------

void SpawnPool::Notify(GameObject& object, bool spawned) {
  // Indexed rather than held by reference: a nested Notify may grow m_notifyScratch.
  const std::size_t depth = m_notifyDepth++;
  if (m_notifyScratch.size() <= depth) m_notifyScratch.emplace_back();
  {
    NotifyScratch& scratch = m_notifyScratch[depth];
    scratch.found.clear();
    scratch.targets.clear();
    object.GetComponentsInChildren<Component>(scratch.found, false);
    for (Component* component : scratch.found) {
      if (component->Enabled() && component->HasAwoken()) scratch.targets.emplace_back(component);
    }
    scratch.found.clear();
  }
  const char* hook = spawned ? "OnSpawned" : "OnDespawned";
  SpawnPool* const outerNotifying = s_notifying;  // a callback may spawn from another pool
  s_notifying = this;
  for (std::size_t i = 0; i < m_notifyScratch[depth].targets.size(); ++i) {
    // Held as Refs: an earlier callback may have destroyed a later component outright.
    Component* component = m_notifyScratch[depth].targets[i].Get();
    if (!component || component->IsDestroyRequested()) continue;
    try {
      if (spawned) {
        component->OnSpawned();
      } else {
        component->OnDespawned();
      }
    } catch (const std::exception& e) {
      Log::Exception(fmt::format("{} of '{}' threw: {}", hook, component->GetGameObject().Name(), e.what()));
    } catch (...) {
      Log::Exception(fmt::format("{} of '{}' threw", hook, component->GetGameObject().Name()));
    }
  }
  m_notifyScratch[depth].targets.clear();
  s_notifying = outerNotifying;
  --m_notifyDepth;
}

// --- engine hooks ---------------------------------------------------------------------------

void SpawnPool::RegisterType() {
  // "poolName" is optional: without it the pool goes by its object's name.
  TypeRegistry::Register<SpawnPool>("SpawnPool").Base<Component>().Field("poolName", &SpawnPool::m_poolName);
}

void SpawnPool::Awake() { Register(); }

void SpawnPool::Register() {
  if (m_poolName.empty()) m_poolName = GetGameObject().Name();
  if (PoolManager::HasCurrent()) PoolManager::Current().Register(m_poolName, *this);
}

void SpawnPool::Update() {
  if (m_pending.empty()) return;
  std::size_t i = 0;
  while (i < m_pending.size()) {
    const PendingDespawn pending = m_pending[i];
    auto it = m_copies.find(pending.id);
    const bool stale =
        it == m_copies.end() || !it->second.despawnPending || it->second.generation != pending.generation;
    // Within the clock's slack, as every other deadline: a 2 s delay over 0.02 s frames ends
    // on the hundredth frame even when the summed frame times fall a hair short.
    if (!stale && !Time::Reached(pending.atTime)) {
      ++i;
      continue;
    }
    // Swap-remove before despawning: the callbacks may queue more despawns.
    m_pending[i] = m_pending.back();
    m_pending.pop_back();
    if (!stale) DespawnNow(pending.id);
  }
}

void SpawnPool::OnDestroy() {
  // Copies under the pool's object go with it. Ones spawned under other parents stay where
  // they are, no longer pooled (PoolManager::Destroy removes those too).
  if (PoolManager::HasCurrent()) PoolManager::Current().Unregister(m_poolName, *this);
  m_copies.clear();
  m_pending.clear();
  m_lists.clear();
}

}  // namespace engine
