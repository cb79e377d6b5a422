// ExpansionPack: one expansion pack — the enemy aircraft and the worlds it adds, set on its scene
// object below ExpansionPacks — and the term keys of its title and its features.
//
// Every pack's content is always part of the game: the enemy manager appends the pack's
// aircraft to its plane lists, the world list its worlds after the stock worlds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/PlaneDic.h"
#include "engine/core/Component.h"

namespace engine {
class Texture;
}

class ExpansionPack : public engine::Component {
 public:
  // The packs; a value's name is the pack's identifier in term keys.
  enum class e_Pack { Italy01 = 0 };
  // The last part of a feature key.
  enum class e_featureAspect { Image = 0, Title = 1, Desc = 2 };

  // --- Set in the scene ----------------------------------------------------------------------
  e_Pack m_pack = e_Pack::Italy01;
  // The aircraft the pack adds, by model name with their class, in the pack's order.
  PlaneDic m_planes;
  // The world names the pack adds, in order.
  std::vector<std::string> m_worlds;

  // The pack's identifier ("Italy01").
  static std::string PackName(e_Pack pack);
  // The translation of "Expansions/<pack>_Title".
  std::string Title() const;
  // One feature per aircraft and per world.
  int FeatureCount() const;
  // "ExpansionFeature/<pack>_feature<num + 1, two digits at least>_<aspect>": num 0 gives
  // "..._feature01_Title", num 9 "..._feature10_Title".
  std::string FeatureKey(int num, e_featureAspect aspect) const;
  // The picture resource at the feature's Image key, or nullptr.
  std::shared_ptr<engine::Texture> GetFeatureThumbnail(int index) const;

  static void RegisterType();
};
