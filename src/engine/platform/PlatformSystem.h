// PlatformSystem: the engine system that gives the platform services their turn each frame —
// the blaster device and the tournament platform are polled and advert callbacks made before
// FixedUpdate, the advert card drawn at render time, the screen-awake wish handed to SDL.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class PlatformSystem final : public EngineSystem {
 public:
  const char* SystemName() const override { return "Platform"; }
  void PollInput() override;
  void Render() override;
};

}  // namespace engine
