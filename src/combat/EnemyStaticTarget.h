// EnemyStaticTarget: a giant aircraft that glides slowly into a fixed place in front of the
// player, fires rockets from its launchers and can only be destroyed part by part
// (TargetComponent); its hull takes no damage. When every part is gone it dies and falls.
// EnemyJu390 is the stock one.
#pragma once

#include <vector>

#include "combat/EnemyPlane.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

class RocketLauncher;
class TargetComponent;

namespace engine {
class AudioSource;
}

class EnemyStaticTarget : public EnemyPlane {
 public:
  enum class e_Type { Ju390 = 0 };
  static const char* TypeName(e_Type type);

  // The hull ignores bullets, flak and splash: only the parts can be hurt.
  using EnemyPlane::ApplyDamage;
  void ApplyDamage(float dmg, bool crit) override;
  // Every part destroyed: the death (no kill points, no explosion roll), once per life.
  using EnemyPlane::Die;
  void Die();
  // The owner's check of its parts' OnKilled.
  void ComponentDestroyedHandler();

  // A round reached the target, through the hull's box or through a part (`touched`). It
  // strikes the first live part its line of flight crosses (even when the hull's trigger had
  // it first), else the live part it touched, else the hull, which ignores it.
  void TakeBullet(const Bullet& bullet, TargetComponent* touched = nullptr);
  TargetComponent* PartInLineOfFire(const Bullet& bullet) const;
  bool AnyPartLeft() const;

  // The entry glide's position at t seconds (ease-out from m_startPos to m_endPos).
  engine::Vector3 GlidePosition(float t) const;

  void Awake() override;
  // The arrival: far scale, the base set-up, kinematic, appearance count, contrails, part
  // health, the glide with the sound fading in. Subclasses add to it.
  void OnSpawned() override;
  void OnTriggerEnter(engine::Collider& other) override;
  static void RegisterType();

  engine::Vector3 m_startPos;  // where the entry glide starts
  engine::Vector3 m_endPos;    // and ends
  float m_spawnTime = 0.0f;    // seconds of the entry glide
  engine::Ref<engine::AudioSource> m_sound;
  e_Type m_type = e_Type::Ju390;  // its name is the id of the arrival toast
  std::vector<engine::Ref<RocketLauncher>> m_rocketLaunchers;
  int m_appearanceNum = 1;  // waves so far, this one included, with the same aircraft

 protected:
  // Starts every launcher's routine afresh with its current rate factor, so the first delay
  // follows this appearance whatever order the spawn notifications came in.
  void RestartLaunchers();

 private:
  engine::Routine iSpawn();
  engine::RoutineHandle m_glide;
  // The launchers' active flags as the template has them, given back at every arrival: a
  // death switches them off.
  std::vector<bool> m_launchersActiveAtStart;
};
