// Contrail: the vapour trail behind an enemy aircraft's wing tip. It attaches a smoke-trail effect
// (the effect type Contrail) each time its plane is taken from the pool and eases the trail's
// opacity, at most 3 a second, towards what the plane's flight asks for every frame.
//
// A plane taken from its pool again keeps the trail it already carries (the trail restarts with
// it), so respawning a plane never piles trails up in the effect pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

class SmokeGenerator;

class Contrail : public engine::Component {
 public:
  // Eases the opacity towards `opacity` (0..1) by at most m_maxOpacityDelta a second and hands it
  // to the trail, when there is one.
  void SetOpacity(float opacity);
  // Fades the trail out over `seconds`, when there is one.
  void Fade(float seconds);

  float m_width = 15.0f;                   // units across the trail
  engine::Ref<SmokeGenerator> m_contrail;  // the attached trail, or none
  float m_opacity = 0.0f;                  // current opacity
  float m_maxOpacityDelta = 3.0f;          // largest change per second

  void OnSpawned() override;

  static void RegisterType();

 private:
  engine::Ref<engine::Transform> m_effect;  // the trail's effect object
};
