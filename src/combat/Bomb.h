// Bomb: falls from its drop point to the point under the sight, ahead of it by the ground's
// scroll over the fall time, so it lands where the marker has drifted to. It turns nose-down
// as it goes, bursts at the target's height and kills the target it was aimed at.
//
// The fall time comes from the distance and s_gravity; with no positive gravity the bomb has no
// lead and bursts at the end of its lifetime. A bomb never flies for ever: it bursts on passing
// its point or after its lifetime, whichever is first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

class BombTarget;

class Bomb : public engine::Component {
 public:
  static constexpr float c_MinLifetime = 20.0f;  // seconds; also the lifetime without gravity

  float s_gravity = 10.0f;          // units per second squared
  float s_rotateToDownTime = 2.5f;  // seconds to turn nose-down
  float m_velocity = 0.0f;
  engine::Vector3 m_dir;
  float m_detonateY = 0.0f;
  engine::Ref<engine::GameObject> m_marker;
  engine::Ref<BombTarget> m_target;

  void Drop(const engine::Vector3& targetPoint, BombTarget* target);
  void Detonate();

  float FallTime() const { return m_fallTime; }
  const engine::Vector3& AimPoint() const { return m_aimPoint; }
  bool Detonated() const { return m_detonated; }

  void Start() override;
  void Update() override;
  static void RegisterType();

 private:
  engine::Routine iRotateToDown();

  engine::Vector3 m_aimPoint;
  float m_fallTime = 0.0f;
  float m_distance = 0.0f;   // from the drop point to the aim point
  float m_travelled = 0.0f;  // along m_dir so far
  float m_age = 0.0f;
  float m_lifetime = c_MinLifetime;
  bool m_detonated = false;
};
