// BulletHitDebris: a pooled piece of a bullet-hit effect that hands itself back to the effect
// manager once its lifespan is over.
#pragma once

#include "engine/core/Component.h"

class BulletHitDebris : public engine::Component {
 public:
  void OnSpawned() override;
  void Update() override;
  static void RegisterType();

  float m_lifespan = 0.5f;   // seconds (scene)
  float m_lifeTimer = 0.0f;  // seconds left
};
