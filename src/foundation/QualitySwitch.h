// QualitySwitch: gives the renderers of a world part the low- or high-quality material by the
// engine's quality level, and sets the texture resolution for the device tier.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

class QualitySwitch : public engine::Component {
 public:
  static void RegisterType();

  // At its first frame.
  void Start() override;

  // Renderers of this object and its children whose shared material is the low or the high one
  // get the material for the current quality level; other renderers are left alone. Nothing
  // happens unless both materials are set.
  void Switch();
  // Every QualitySwitch under `root` (active or not), in hierarchy order; world loading runs it
  // on each new world.
  static void SwitchAll(engine::GameObject* root);

  // Every texture drawn at half (engine texture limit 1) or full resolution (limit 0).
  static void HalfTextureRes();
  static void FullTextureRes();

  // The low material is used while quality level + 1 is below this (levels 0 and 1 at 3).
  int SwitchAt = 3;
  engine::ResourceRef<engine::Material> LowQualityMaterial;
  engine::ResourceRef<engine::Material> HighQualityMaterial;
};
