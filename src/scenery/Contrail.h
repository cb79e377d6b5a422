// Contrail: the vapour trail behind an enemy aircraft's wing tips, eased toward the opacity the
// plane's flight asks for. So far only what the enemy aircraft call is declared here.
#pragma once

#include "engine/core/Component.h"

class Contrail : public engine::Component {
 public:
  // Eases the trail toward `opacity` (0..1).
  void SetOpacity(float opacity);
  // Fades the trail out over `seconds`.
  void Fade(float seconds);

  float m_width = 1.0f;  // units across the trail
};
