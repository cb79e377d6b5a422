// Engine: one engine of an enemy aircraft (a child of the plane with its own trigger collider).
// A bullet striking it is a critical hit while the engine still has health: it counts as one on
// the score card, scores the critical-hit points and deals double damage to the plane. It also
// carries the engine sounds, the smoke trail of a damaged engine, the fire of a dying plane and
// the fade of its sounds as the plane flies past. (Not engine::Engine, the game engine.)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class EnemyPlane;
class PulseJet;
class SmokeGenerator;

namespace engine {
class AudioSource;
class Collider;
class Transform;
}  // namespace engine

class Engine : public engine::Component {
 public:
  // An engine hit (see Engine.cpp for the rule).
  void ApplyDamage(int dmg);
  // Smoke (once), fire (after smoke), and their removal.
  void AddSmoke();
  void AddFire();
  void RemoveFire();
  void DetachSmoke();
  void FadeSmoke(float fadeTime);
  void SetSmokeSpeed(float speed);
  // Stops every engine sound.
  void Stop();
  // Fades the engine sounds out over fadeTime seconds while the fly-by sound plays.
  engine::Routine FlyBy(float fadeTime);

  // The smoke effect is out (with or without a trail generator on it).
  bool Smoking() const { return static_cast<bool>(m_smokeEffect); }
  bool Burning() const { return static_cast<bool>(m_fire); }
  // The plane makes itself known at its creation; the engine then takes the row's hit points.
  void SetPlane(EnemyPlane* plane);

  void Awake() override;
  void OnSpawned() override;
  void OnTriggerEnter(engine::Collider& other) override;
  static void RegisterType();

  engine::Ref<engine::AudioSource> m_sound;
  engine::Ref<engine::AudioSource> m_soundDamaged;
  engine::Ref<engine::AudioSource> m_soundFlyby;
  engine::Ref<PulseJet> m_pulseJet;  // flying bombs only
  engine::Ref<SmokeGenerator> m_smoke;
  // The EngineSmoke effect the smoke trail sits on; the trail generator may be missing from it.
  engine::Ref<engine::Transform> m_smokeEffect;
  engine::Ref<engine::Transform> m_fire;
  int m_HitPoints = 0;
  int m_health = 0;
  engine::Ref<EnemyPlane> m_plane;
};
