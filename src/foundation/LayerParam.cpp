#include "foundation/LayerParam.h"

#include "engine/core/Layers.h"

const LayerParam::Values& LayerParam::Get() {
  // Filled once: the layer table is fixed before the game starts using it.
  static const Values values{
      engine::Layers::NameToLayer("Background"), engine::Layers::NameToLayer("Water"),
      engine::Layers::NameToLayer("Friendly"),   engine::Layers::NameToLayer("Enemy"),
      engine::Layers::NameToLayer("Default"),    engine::Layers::NameToLayer("HUD"),
  };
  return values;
}
