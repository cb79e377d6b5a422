// Explosion: the component of the explosion effects. Played, it throws debris pieces and, when it
// carries damage, hits every live plane of the wave by its distance from the centre and stuns
// the ones that survive; afterwards it drifts with the scenery and returns itself once it has
// flown out of range. The player's rocket is its damaging user: it sets the radius and plays it.
//
// An auto-playing explosion plays at its first frame out of the pool rather than in the pool's
// spawn call, so a spawner that sets the radius and plays it at once gets exactly one blast.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class Explosion : public engine::Component {
 public:
  // Radius of the blast force on each debris piece, world units.
  static constexpr float c_debrisForceRadius = 50.0f;

  // Throws the debris, deals the splash damage (when m_damage is above 0) and restarts the drift.
  void Play();
  // Every live plane of the wave (approaching, attacking, stunned or special) takes damage by its
  // distance from `position`, hit or not; each survivor is stunned. A plane listed twice is hit
  // once. Nothing without a wave.
  void SplashDamage(const engine::Vector3& position, float radius, int damage) const;
  // The damage at `to` of a blast at `from`: 0 at or beyond the radius and at the very centre,
  // otherwise (1 − distance / radius) × damage rounded up.
  static int CalculateSplashDamage(const engine::Vector3& from, float radius, const engine::Vector3& to, int damage);
  // Times Play has run since the copy was taken from its pool.
  int PlayCount() const { return m_playCount; }

  void OnSpawned() override;
  void Update() override;
  static void RegisterType();

  bool m_autoPlay = true;          // play when taken from the pool
  float m_radius = 1000.0f;        // splash radius, world units
  int m_damage = 3;                // splash damage at the centre; 0 or less: none
  float m_componentScaler = 0.5f;  // on radius and damage for a plane's damageable parts
  int m_debrisForce = 22000;       // blast force on each debris piece
  engine::Vector3 m_offsetSpeed;   // scene: drift velocity reached after m_accelTime, units/s
  float m_smokeFadeTime = 10.0f;   // not read
  bool m_spawnDebris = true;
  engine::Vector3 m_currentOffsetSpeed;
  float m_accelTime = 3.0f;  // seconds to reach m_offsetSpeed
  float m_age = 0.0f;        // seconds since the last play

 private:
  void ThrowDebris();

  bool m_autoPlayDue = false;
  int m_playCount = 0;
};
