/*
 * Turns an enum value into a template or a fresh copy of one. GetInstance relies on GetPrefab and
 * that on Instance, and a null from any of these steps is passed up to the caller.
 */
#include "foundation/PrefabManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "foundation/SingleInstance.h"

using namespace engine;

PrefabManager* PrefabManager::Instance() { return SingleInstance::Find(instance, c_ObjectName); }

std::shared_ptr<Template> PrefabManager::GetPrefab(e_Prefab prefab) {
  PrefabManager* manager = Instance();
  if (!manager) return nullptr;
  const int index = static_cast<int>(prefab);
  std::shared_ptr<Template> found;
  // The vector's size is checked as well because the scene fills it: with two entries, Rocket (2)
  // fails here and ends as an error and a null.
  if (index >= 0 && index < c_PrefabCount && static_cast<std::size_t>(index) < manager->m_prefabs.size()) {
    found = manager->m_prefabs[static_cast<std::size_t>(index)].Shared();
  }
  if (!found) Log::Errorf("PrefabManager: Error, tried to add invalid prefab index {}.\n", index);
  return found;
}

GameObject* PrefabManager::GetInstance(e_Prefab prefab) {
  std::shared_ptr<Template> tmpl = GetPrefab(prefab);
  return tmpl ? tmpl->Instantiate() : nullptr;
}

void PrefabManager::Awake() { SingleInstance::KeepFirst(*this, instance); }

void PrefabManager::RegisterType() {
  // These numbers must match e_Prefab, since its values index m_prefabs.
  TypeRegistry::RegisterEnum<e_Prefab>("PrefabManager.e_Prefab",
                                       {{"OffScreenMarker", 0}, {"GameInfo", 1}, {"Rocket", 2}, {"EnemyRocket", 3}});
  TypeRegistry::Register<PrefabManager>("PrefabManager")
      .Base<Component>()
      .Field("m_prefabs", &PrefabManager::m_prefabs);
}
