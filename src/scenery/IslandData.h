// IslandData: the scene object of a world that holds what its islands are made of — the tree
// templates, the terrain material — and, for the editor's group tool, the list of its groups.
// Islands reach it through Data(), cached until its world is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

class TreeCard;

class IslandData : public engine::Component {
 public:
  std::vector<engine::TemplateRef> m_treePrefabs;              // tree templates (TreeCard at the root), at least one
  engine::ResourceRef<engine::Material> m_islandMaterial;      // the terrain's material
  std::vector<engine::Ref<engine::Transform>> m_islandGroups;  // filled by the editor's group tool

  static inline engine::Ref<IslandData> instance;

  // The cached IslandData, or the one found in the scene when the cache is empty or its world
  // has gone; nullptr when the scene holds none.
  static IslandData* Data();

  // One copy of each tree template, made once, inactive, under this object: islands read the
  // cards, meshes and materials from these instead of copying a template per tree. Templates
  // that are missing or have no TreeCard are logged and left out.
  const std::vector<TreeCard*>& TreeCards();

  void Awake() override;
  void OnDestroy() override;

  static void RegisterType();

 private:
  std::vector<engine::Ref<TreeCard>> m_cards;
  std::vector<TreeCard*> m_cardList;
  bool m_cardsMade = false;
};
