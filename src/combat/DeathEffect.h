// DeathEffect: how a destructible part looks when it is destroyed. Told "Destroy", it swaps the
// intact objects for the wreck, starts animations, particles and a sound, then lets the wreck
// pieces settle under physics and shrink away before its object goes back to its pool. It
// records the intact layout at creation and restores it whenever its object is spawned again.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animation;
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
class SpawnPool;
}  // namespace engine

class DeathEffect : public engine::Component {
 public:
  static constexpr float DissolveMaxRange = 1500.0f;  // units from the main camera: farther, quick
  static constexpr float c_settledSpeed = 0.05f;      // units per second: a piece at rest
  static constexpr float c_sunkHeight = -500.0f;      // a piece below this y is out of sight
  static inline engine::Vector3 m_dissolveScaleTo{0.01f, 0.01f, 0.01f};

  // The "Destroy" message of the destroyed part.
  virtual void Destroy();
  void Play() { Play(true); }
  void Play(bool dead);
  // Starts the settling once per life; quick (no delay, no watching) when farther than
  // DissolveMaxRange from the main camera. With no main camera it is not quick.
  void Dissolve();
  void Dissolve(bool quick);
  // Starts one piece shrinking.
  void Dissolve(engine::GameObject& piece);
  // Back to intact with the recorded layout.
  void Init();

  bool DissolveTriggered() const { return m_dissolveTriggered; }

  void Awake() override;
  void Start() override;
  void OnSpawned() override;
  static void RegisterType();

  std::vector<engine::Ref<engine::GameObject>> m_hideOnDeath;
  std::vector<engine::Ref<engine::GameObject>> m_showOnDeath;
  std::vector<engine::Ref<engine::GameObject>> m_playAnim;
  std::vector<engine::Ref<engine::GameObject>> m_dissolve;
  std::vector<engine::Ref<engine::ParticleSystem>> m_playParticles;
  std::vector<engine::Ref<engine::ParticleSystem>> m_stopParticles;
  engine::Ref<engine::AudioSource> m_playSound;
  bool m_dissolveAfterDeath = true;
  float m_dissolveTime = 8.0f;   // seconds a piece takes to shrink away
  float m_dissolveDelay = 5.0f;  // seconds from the destruction to the settling watch
  std::vector<engine::Vector3> m_showMeshPositions;
  std::vector<engine::Vector3> m_showMeshRotations;
  std::vector<engine::Vector3> m_dissolveScales;
  std::vector<engine::Ref<engine::Rigidbody>> m_rigidbodies;
  std::vector<bool> m_kinematics;
  bool m_dissolveTriggered = false;
  std::vector<engine::Ref<engine::Animation>> m_anims;
  engine::Ref<engine::SpawnPool> m_pool;

 private:
  engine::Routine iSettle(bool quick);
  engine::Routine iShrink(engine::Ref<engine::GameObject> piece);
  // The wait of a whole shrink and a second more; made afresh for each use, so a dissolve time
  // changed after creation counts.
  engine::WaitForSeconds DissolveWait() const { return engine::WaitForSeconds(m_dissolveTime + 1.0f); }
  engine::Rigidbody* BodyOf(const engine::GameObject& piece) const;

  std::vector<bool> m_dissolveActive;  // each piece's own active flag at creation
  std::vector<engine::RoutineHandle> m_routines;
};
