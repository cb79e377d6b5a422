// Bullet: one pooled round of the twin guns. It flies along its muzzle's direction with a drop
// and a drift toward the receding scenery, grows with distance, shows a hit effect on contact
// and carries the damage that the struck part reads.
#pragma once

#include <optional>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/GameSettings.h"

namespace engine {
class Collider;
}

class Gun;

class Bullet : public engine::Component {
 public:
  static constexpr float FallbackRate = 500.0f;       // units per second², growth of the drift
  static constexpr float DropRate = 100.0f;           // units per second², growth of the drop
  static constexpr float MaxScaleDistance = 1000.0f;  // units: the largest scale from here on
  // Uniform scale at distance 0 and at MaxScaleDistance.
  static inline engine::Vector2 ScaleRange{0.0175f, 0.5f};
  // Units the tracer's tail reaches behind the round at scale 1 (the model's 32 times the
  // template's largest flicker scale, 12.5).
  static constexpr float TracerTailLength = 400.0f;
  // Units a round travels before it shows at its full width.
  static constexpr float ClearOfTheMuzzle = 10.0f;

  // Damage of this shot: the base damage times the power-ups' multiplier.
  int Damage() const;

  // Drop of a bullet at its maximum range, in world units (about 102 with the stock values).
  static float MaxDrop() {
    const float flightSeconds = GameSettings::MaxDistance / GameSettings::BulletSpeed;
    return flightSeconds * flightSeconds * 50.0f;
  }
  // The drop at `distance`, growing linearly to BulletMaxDrop at MaxDistance. Several times a
  // round's real drop short of the maximum range (the drop grows with the square of the time):
  // the lead marker aims with AimPoint instead.
  static float Drop(float distance);
  // Where to point a round fired from `muzzle` now so that it meets a point now at `at` moving
  // at `velocity`: the meeting point raised by the round's drop and moved back by its drift
  // toward +z over its flight, which is the distance to that aim point at BulletSpeed.
  static engine::Vector3 AimPoint(const engine::Vector3& muzzle, const engine::Vector3& at,
                                  const engine::Vector3& velocity);

  // Where the round was at the physics step before the current one: the stretch from there to
  // its position now is what the physics swept for the contacts it reports in this step.
  const engine::Vector3& StepStart() const { return m_stepStart; }
  // The radius of the round's trigger in the world (it grows with distance).
  float Radius() const;
  // How far along this step's path (from StepStart, toward the round's position now) the round
  // first touches `collider`, taken as the sphere round it; none when the path misses it or it
  // lies wholly behind the step's start. Picks the part a round reaches first when the physics
  // reports several in one step.
  std::optional<float> PathEntry(const engine::Collider& collider) const;

  void Awake() override;
  void OnSpawned() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  static void RegisterType();

  int m_damage = 1;
  engine::Ref<Gun> m_sourceGun;  // set at spawn
  float m_distance = 0.0f;       // units flown
  engine::Ref<engine::Animation> m_anim;
  float m_fallbackSpeed = 0.0f;  // units per second
  float m_dropSpeed = 0.0f;      // units per second

 private:
  // Uniform `scale`, but no deeper than the tail may reach (see TracerTailLength).
  void SetScale(float scale);
  // Back to the projectile pool without the gun's help (the gun is gone).
  void ReturnToPool();

  bool m_struck = false;  // it touched something this frame and goes back at its next Update
  engine::Vector3 m_stepStart;   // position at the physics step before the current one
  engine::Vector3 m_lastStepAt;  // position at the latest physics step
};
