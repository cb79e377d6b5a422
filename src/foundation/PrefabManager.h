// PrefabManager: hands out the few object templates that code asks for by name of use rather
// than by path (the off-screen marker, the rockets). Lives on the scene object "PrefabManager",
// survives scene loads, and a later copy destroys itself.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class PrefabManager : public engine::Component {
 public:
  enum class e_Prefab { OffScreenMarker = 0, GameInfo = 1, Rocket = 2, EnemyRocket = 3 };
  static constexpr int c_PrefabCount = 4;
  static constexpr const char* c_ObjectName = "PrefabManager";

  // The cached manager, else the one on the scene object "PrefabManager", else nullptr (it is
  // never made by code).
  static PrefabManager* Instance();
  // The template in the slot of `prefab`. nullptr without a manager (quietly), and nullptr with
  // an error logged for a value outside e_Prefab or an empty slot.
  static std::shared_ptr<engine::Template> GetPrefab(e_Prefab prefab);
  // A new copy of GetPrefab's template (a root of the active scene), or nullptr.
  static engine::GameObject* GetInstance(e_Prefab prefab);

  void Awake() override;

  static void RegisterType();

 private:
  // One template path per e_Prefab value, in value order (set in the scene file).
  std::vector<engine::TemplateRef> m_prefabs;
  static inline engine::Ref<PrefabManager> instance;
};
