// TimedDespawn: put on a pooled template, it sends each spawned copy back to its pool after a
// fixed lifetime of game time (a pause holds it).
#pragma once

#include "engine/core/Component.h"

class TimedDespawn : public engine::Component {
 public:
  // Seconds of game time from spawn to despawn (set per template).
  float m_lifetime = 10.0f;

  void OnSpawned() override;

  static void RegisterType();
};
