// ExplosionFX: put on a particle-effect template, it hands its own object back to "Pool_FX" once
// every particle system on it (and below it) has finished and its sound, if it has one, has
// stopped. A lifetime override cuts long-lived effects short (a smoke column that would linger
// for ten seconds after the fireball has gone).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

class ExplosionFX : public engine::Component {
 public:
  // Set per template: above 0, the effect goes back after this many seconds of game time even
  // if particles still live.
  float m_lifetimeOverride = 0.0f;
  // m_lifetimeOverride is above 0; fixed at the first frame.
  bool m_killEarly = false;
  // Seconds left of the override; full again on every spawn.
  float m_lifeTimer = 0.0f;
  // Every particle system on the object and its children, found at the first frame.
  std::vector<engine::Ref<engine::ParticleSystem>> m_particles;

  // Whether every particle system is done and the object's sound has stopped.
  bool Finished() const;

  void Awake() override;
  void Start() override;
  void OnSpawned() override;
  void Update() override;

  static void RegisterType();

 private:
  engine::Ref<engine::AudioSource> m_audio;
  std::vector<engine::ParticleSystem::AliveTicket> m_alive;  // one per m_particles, same order
  mutable std::size_t m_aliveHint = 0;  // the one of m_alive that Finished() last found alive
};
