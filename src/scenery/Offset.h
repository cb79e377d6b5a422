// Offset: moves an object by a constant world velocity every frame — by default the player's
// flying speed, so wrecks, smoke and scenery objects drift back past the fixed aircraft.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class Offset : public engine::Component {
 public:
  // World velocity, units per second.
  engine::Vector3 m_offsetSpeed = engine::Vector3::Zero();
  // Take the player's flying speed when made and when taken from a pool.
  bool m_usePlayerSpeed = true;
  // Clear the velocity when taken from a pool (before the player's speed, if used, is taken).
  bool m_resetOnSpawn = false;

  // Velocity ← (0, 0, the player's flying speed).
  void SetToPlayerSpeed();

  void Awake() override;
  void OnSpawned() override;
  void Update() override;

  static void RegisterType();
};
