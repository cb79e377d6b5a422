// Rocket: one rocket in flight, the player's (from the rig's spawn points, bursting with splash
// damage on whatever it meets) or an enemy's (from a launcher, steering to the centre line and
// costing a shield when it reaches the player). Copies come from the general pool "TheOnePool".
//
// The rocket's trigger rides a kinematic body with continuous detection, so a rocket at full
// speed cannot pass through a plane between two physics steps; it bursts once, however many
// colliders it touches in that step.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

class OffScreenMarker;

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class Rocket : public engine::Component {
 public:
  // Seconds after which a player's rocket is removed.
  static inline float MaxLifetime = 10.0f;
  // An enemy rocket has reached the player once its world z is below this.
  static constexpr float c_playerReachedZ = -10.0f;
  // |x| at and beyond which an enemy rocket steers to the centre at its top speed.
  static constexpr float c_steerFullAt = 500.0f;
  static constexpr int c_explosionSoundRange = 6000;
  // The player's spawn point used next, shared by every rocket.
  static inline int m_currentSpawnPointIndex = 0;

  // Launches one player's rocket from the next spawn point, bursting with `damageRadius`.
  // Without spawn points (or a rocket template) nothing is launched and a warning logged.
  static Rocket* SpawnFriendly(float damageRadius);
  // A copy of `prefab` from the general pool at the spawn point's pose; an enemy rocket joins
  // the enemy manager's rockets in flight. nullptr without a template or a pool.
  static Rocket* Spawn(const std::shared_ptr<engine::Template>& prefab, const engine::Transform& spawnPoint);
  // Back to the pool (with the off-screen marker removed).
  void Despawn();

  // Seconds an enemy rocket may fly before it is removed: the longest flight from where
  // launchers stand to the player is well under this.
  float m_maxEnemyLifetime = 30.0f;

  float m_maxSpeed = 2000.0f;     // units per second
  float m_acceleration = 250.0f;  // units per second squared
  float m_damageRadius = 0.0f;    // the player's rocket's explosion radius, set at launch
  float m_speed = 0.0f;           // units per second
  float m_lifetime = 0.0f;        // seconds since spawn
  bool m_friendly = true;         // the player's; the enemy template says false
  float m_spinRate = 0.0f;        // degrees per second about the flight axis (template)
  float m_dropDistance = 0.0f;    // template: units dropped after launch (0: no drop)
  float m_dropTime = 0.0f;        // template: seconds the drop takes
  engine::Ref<OffScreenMarker> m_offScreenMarker;

  void OnSpawned() override;
  void OnDespawned() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  static void RegisterType();

 private:
  engine::Routine iDrop();
  void Burst();

  bool m_burst = false;  // it has burst (or reached the player) since it was spawned
};
