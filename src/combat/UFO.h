// UFO: a second kind of special target. It darts between points of the attack boxes, pausing
// between darts, while it falls back toward the player; the darts grow wider the nearer it
// comes, and once it has fallen back far enough it climbs away past the guns, costing a shield.
// Nothing in the waves launches one: it flies only from a template that carries this component.
// Like the V2 it counts no kill; destroying one restores a shield on every kill outside
// campaign games.
#pragma once

#include "combat/EnemyPlane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class UFO : public EnemyPlane {
 public:
  // Share of the player's speed by which it falls back toward the player.
  static inline float FallbackSpeedFactor = 0.35f;
  // Seconds of each pause, drawn between x and y.
  static inline engine::Vector2 PauseTime{3.0f, 4.0f};
  // The dart targets' spread, from the first pause to the departure.
  static inline float MinMovementScaleFactor = 1.0f;
  static inline float MaxMovementScaleFactor = 2.5f;
  // Units it falls back from where it was launched before it departs.
  static inline float DepartDistance = 3000.0f;
  // Height it climbs toward once it departs.
  static constexpr float c_departHeight = 5000.0f;
  // Within this many units of its dart target's x it pauses.
  static constexpr float c_arrivedDistance = 100.0f;

  void OnSpawned() override;
  void Start() override;
  void Weaving() override;
  void Passing() override;
  void Die(bool criticalHit) override;
  static void RegisterType();

  // The dart: speed up toward the row's top speed along m_dir.
  void Fly();
  // How far it has fallen back, as a share of DepartDistance (0 at launch).
  float Departure() const;

  float m_accelerationRate = 0.25f;  // share of the top speed gained per second
  engine::Vector3 m_dir;
  float m_pauseTime = 0.0f;
  float m_pauseTimer = 0.0f;
  float m_speed = 0.0f;
  float m_launchZ = 0.0f;

 private:
  void Move(const engine::Vector3& delta);
};
