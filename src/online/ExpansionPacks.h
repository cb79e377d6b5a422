// ExpansionPacks: the registry of the expansion packs — one scene object whose children carry an
// ExpansionPack each. The enemy manager's plane lists and the world list read every pack from here.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "online/ExpansionPack.h"

class ExpansionPacks : public engine::Component {
 public:
  // Pack → its component, in the order the children come.
  using PackMap = std::vector<std::pair<ExpansionPack::e_Pack, engine::Ref<ExpansionPack>>>;

  // The cached instance; else the one in the loaded scenes, initialised now; nullptr (and an
  // error in the log) when the scene holds none.
  static ExpansionPacks* Instance();
  // Builds the registry from the ExpansionPack components on and below this object, once: at
  // creation or at the first Instance(), whichever comes first. Later calls do nothing.
  void Init();

  // The registry (empty when there is no instance).
  static const PackMap& Packs();
  // Every pack, in registry order.
  static std::vector<ExpansionPack*> AllPacks();
  // The pack's component, or nullptr.
  static ExpansionPack* Pack(ExpansionPack::e_Pack pack);

  void Awake() override;
  void OnApplicationQuit() override;

  static void RegisterType();

 private:
  PackMap m_packs;
  bool m_initialised = false;

  static inline engine::Ref<ExpansionPacks> instance;
  static inline bool s_reportedMissing = false;
};
