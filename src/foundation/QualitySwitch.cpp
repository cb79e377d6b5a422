/*
 * Swaps materials between a low and a high version by quality level. Start handles one object and
 * SwitchAll a whole hierarchy, and both end in Switch, which may run repeatedly: with an unchanged
 * level, a second run picks the same material.
 */
#include "foundation/QualitySwitch.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

void QualitySwitch::RegisterType() {
  engine::TypeRegistry::Register<QualitySwitch>("QualitySwitch")
      .Base<engine::Component>()
      .Field("SwitchAt", &QualitySwitch::SwitchAt)
      .Field("LowQualityMaterial", &QualitySwitch::LowQualityMaterial)
      .Field("HighQualityMaterial", &QualitySwitch::HighQualityMaterial);
}

void QualitySwitch::Start() { Switch(); }

void QualitySwitch::Switch() {
  const std::shared_ptr<engine::Material>& low = LowQualityMaterial.Shared();
  const std::shared_ptr<engine::Material>& high = HighQualityMaterial.Shared();
  if (!low || !high) return;

  std::vector<engine::Renderer*> renderers;
  // The true takes in inactive children, so a part shown later already has its material.
  GetGameObject().GetComponentsInChildren(renderers, true);
  if (renderers.empty()) return;

  // With SwitchAt 3, level 1 gives 2 < 3 and takes the low material, while level 2 gives 3 < 3,
  // which is false, and takes the high one.
  const bool useLow = engine::QualitySettings::GetQualityLevel() + 1 < SwitchAt;
  const std::shared_ptr<engine::Material>& chosen = useLow ? low : high;
  for (engine::Renderer* renderer : renderers) {
    const engine::Material* current = renderer->SharedMaterial().get();
    // Testing for both materials lets a later call switch back in either direction.
    if (current == low.get() || current == high.get()) renderer->SetSharedMaterial(chosen);
  }
}

void QualitySwitch::SwitchAll(engine::GameObject* root) {
  if (!root) return;
  std::vector<QualitySwitch*> switches;
  root->GetComponentsInChildren(switches, true);
  engine::Log::Infof("QualitySwitches found: {}", switches.size());
  for (QualitySwitch* qualitySwitch : switches) qualitySwitch->Switch();
}

void QualitySwitch::HalfTextureRes() {
  engine::Log::Info("Using half texture res.");
  engine::QualitySettings::SetMasterTextureLimit(1);
}

void QualitySwitch::FullTextureRes() {
  engine::Log::Info("Using full texture res.");
  engine::QualitySettings::SetMasterTextureLimit(0);
}
