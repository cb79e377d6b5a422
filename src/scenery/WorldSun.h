// WorldSun: makes the Light on its object the renderer's sun while it is enabled, so a world's
// own sun (or moon) lights its scenery whatever brighter lights the other loaded scenes hold.
// When it goes, the sun is handed back, and the brightest remaining light takes over.
#pragma once

#include "engine/core/Component.h"

class WorldSun : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void RegisterType();
};
