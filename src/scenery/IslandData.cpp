#include "scenery/IslandData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "scenery/TreeCard.h"

using namespace engine;

IslandData* IslandData::Data() {
  if (instance) return instance.Get();
  IslandData* found = GameObject::FindObjectOfType<IslandData>(true);
  instance.Reset(found);
  return found;
}

void IslandData::Awake() {
  if (!instance) instance.Reset(this);
}

void IslandData::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

const std::vector<TreeCard*>& IslandData::TreeCards() {
  if (m_cardsMade) {
    // A card destroyed with its object (say, by someone clearing this object's children)
    // leaves the list rather than being handed out dangling.
    m_cardList.clear();
    for (const Ref<TreeCard>& card : m_cards) {
      if (card) m_cardList.push_back(card.Get());
    }
    return m_cardList;
  }
  m_cardsMade = true;
  // The copies wake up as they are made (their meshes and materials load then) and are put
  // away at once: they are only read, never drawn.
  GameObject* library = GameObject::Create("TreeLibrary", &GetTransform());
  for (const TemplateRef& ref : m_treePrefabs) {
    const Template* tmpl = ref.Get();
    if (!tmpl) {
      Log::Warningf("IslandData '{}': no tree template at '{}'", GetGameObject().Name(), ref.Path());
      continue;
    }
    GameObject* copy = tmpl->Instantiate(&library->GetTransform());
    TreeCard* card = copy ? copy->GetComponent<TreeCard>() : nullptr;
    if (!card) {
      Log::Warningf("IslandData '{}': the tree template '{}' has no TreeCard at its root", GetGameObject().Name(),
                    ref.Path());
      continue;
    }
    if (!card->SourceMesh()) {
      Log::Warningf("IslandData '{}': the tree template '{}' has no mesh", GetGameObject().Name(), ref.Path());
      continue;
    }
    m_cards.emplace_back(card);
    m_cardList.push_back(card);
  }
  library->SetActive(false);
  return m_cardList;
}

void IslandData::RegisterType() {
  TypeRegistry::Register<IslandData>("IslandData")
      .Base<Component>()
      .Field("m_treePrefabs", &IslandData::m_treePrefabs)
      .Field("m_islandMaterial", &IslandData::m_islandMaterial)
      .Field("m_islandGroups", &IslandData::m_islandGroups);
}
