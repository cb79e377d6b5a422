/*
 * Finds the registry object in the loaded scenes, fills its list once from the pack components on
 * and below it, and answers lookups from that list. The static queries go through Packs() and
 * Instance(), so a query that comes before Awake still gets a filled registry. The shared cache is
 * set by whichever of Instance() and Awake runs first, and cleared at quit by the object it points
 * to.
 */
#include "online/ExpansionPacks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

void ExpansionPacks::RegisterType() {
  ExpansionPack::RegisterType();
  engine::TypeRegistry::Register<ExpansionPacks>("ExpansionPacks").Base<engine::Component>();
}

ExpansionPacks* ExpansionPacks::Instance() {
  // An object already marked for destruction no longer counts, so the search runs again and can
  // find its replacement.
  if (ExpansionPacks* cached = instance.Get(); cached && !cached->IsDestroyRequested()) return cached;
  ExpansionPacks* found = engine::GameObject::FindObjectOfType<ExpansionPacks>(true);
  if (!found) {
    // Once until one turns up: the plane and world lists ask on every call.
    if (!s_reportedMissing) engine::Log::Error("ExpansionPacks: the scene holds no ExpansionPacks object");
    s_reportedMissing = true;
    return nullptr;
  }
  s_reportedMissing = false;
  found->Init();
  instance.Reset(found);
  return found;
}

void ExpansionPacks::Init() {
  if (m_initialised) return;
  m_initialised = true;
  std::vector<ExpansionPack*> packs;
  GetGameObject().GetComponentsInChildren<ExpansionPack>(packs, true);
  for (ExpansionPack* pack : packs) {
    bool known = false;
    // The first component of a pack is kept and repeats are dropped, so an id matches one entry.
    for (const auto& entry : m_packs) known = known || entry.first == pack->m_pack;
    if (known) {
      engine::Log::Error("ExpansionPacks: pack " + ExpansionPack::PackName(pack->m_pack) +
                         " is set up twice; the second one on '" + pack->GetGameObject().Name() + "' is left out");
      continue;
    }
    m_packs.emplace_back(pack->m_pack, engine::Ref<ExpansionPack>(pack));
  }
}

void ExpansionPacks::Awake() {
  Init();
  if (!instance.Get()) instance.Reset(this);
}

void ExpansionPacks::OnApplicationQuit() {
  if (instance.Get() == this) instance.Reset();
}

const ExpansionPacks::PackMap& ExpansionPacks::Packs() {
  // Gives callers something to refer to even when there is no instance.
  static const PackMap s_none;
  ExpansionPacks* packs = Instance();
  return packs ? packs->m_packs : s_none;
}

std::vector<ExpansionPack*> ExpansionPacks::AllPacks() {
  std::vector<ExpansionPack*> all;
  for (const auto& [id, pack] : Packs()) {
    if (ExpansionPack* live = pack.Get()) all.push_back(live);
  }
  return all;
}

ExpansionPack* ExpansionPacks::Pack(ExpansionPack::e_Pack pack) {
  for (const auto& [id, component] : Packs()) {
    if (id == pack) return component.Get();
  }
  return nullptr;
}
