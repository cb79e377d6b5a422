/*
 * Describes an expansion pack to the type registry and builds the text keys and image paths of its
 * title and features. The keys contain registered enum names, so RegisterType has to run before
 * they are asked for.
 */
#include "online/ExpansionPack.h"

#include <fmt/format.h>

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/render/Texture.h"
#include "foundation/AirplaneSpec.h"

namespace {

// Gives the registered name of an enum value, or its number as text when the enum or value is not
// registered.
template <typename E>
std::string ValueName(E value) {
  const engine::EnumInfo* info = engine::TypeRegistry::FindEnum<E>();
  const std::string* name = info ? info->NameOf(static_cast<int>(value)) : nullptr;
  return name ? *name : std::to_string(static_cast<int>(value));
}

}  // namespace

void ExpansionPack::RegisterType() {
  using engine::TypeRegistry;
  AirplaneSpec::RegisterType();  // the aircraft classes m_planes names
  // These names become part of keys and resource paths, so changing one also changes what is
  // looked up.
  TypeRegistry::RegisterEnum<e_Pack>("e_Pack", {{"Italy01", 0}});
  TypeRegistry::RegisterEnum<e_featureAspect>("e_featureAspect", {{"Image", 0}, {"Title", 1}, {"Desc", 2}});
  TypeRegistry::Register<ExpansionPack>("ExpansionPack")
      .Base<engine::Component>()
      .Field("m_pack", &ExpansionPack::m_pack)
      .Field("m_planes", &ExpansionPack::m_planes)
      .Field("m_worlds", &ExpansionPack::m_worlds);
}

std::string ExpansionPack::PackName(e_Pack pack) { return ValueName(pack); }

std::string ExpansionPack::Title() const {
  return engine::LocalizationManager::Translate("Expansions/" + PackName(m_pack) + "_Title");
}

int ExpansionPack::FeatureCount() const { return static_cast<int>(m_planes.Count() + m_worlds.size()); }

// The number is 0-based but the key counts from 1 in two digits: feature 0 of Italy01 with Title
// gives "ExpansionFeature/Italy01_feature01_Title".
std::string ExpansionPack::FeatureKey(int num, e_featureAspect aspect) const {
  return fmt::format("ExpansionFeature/{}_feature{:02}_{}", PackName(m_pack), num + 1, ValueName(aspect));
}

std::shared_ptr<engine::Texture> ExpansionPack::GetFeatureThumbnail(int index) const {
  return engine::Resources::Load<engine::Texture>(FeatureKey(index, e_featureAspect::Image));
}
