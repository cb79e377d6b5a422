// EnemyDrone: a flying bomb. It flies like any non-fighter (homing on its end point); the
// pulse-jet object is template data for its engine's flame.
#pragma once

#include "combat/EnemyPlane.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class EnemyDrone : public EnemyPlane {
 public:
  engine::Ref<engine::GameObject> m_pulseJet;
  static void RegisterType();
};
