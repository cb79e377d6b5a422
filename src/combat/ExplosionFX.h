// ExplosionFX: put on a particle-effect template, it hands its own object back to "Pool_FX" once
// every particle system on it (and below it) has finished and its sound, if it has one, has
// stopped. A lifetime override cuts long-lived effects short (a smoke column that would linger
// for ten seconds after the fireball has gone).
#pragma once

#include <array>
#include <cstdint>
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

 private:
  // Read every frame of every effect that is out, so kept next to the fields above: the systems'
  // alive tickets (one per m_particles, same order), the first few inside the component rather
  // than in a heap block of their own, which would be a cache line more per effect per frame.
  static constexpr std::size_t c_InlineTickets = 4;
  std::uint32_t m_aliveCount = 0;
  mutable std::uint32_t m_aliveHint = 0;  // the ticket Finished() last found alive
  std::array<engine::ParticleSystem::AliveTicket, c_InlineTickets> m_aliveFirst{};
  engine::Ref<engine::AudioSource> m_audio;
  std::vector<engine::ParticleSystem::AliveTicket> m_aliveRest;  // past the first few

  const engine::ParticleSystem::AliveTicket& Ticket(std::uint32_t i) const {
    return i < c_InlineTickets ? m_aliveFirst[i] : m_aliveRest[i - c_InlineTickets];
  }

 public:
  // Every particle system on the object and its children, found at the first frame.
  std::vector<engine::Ref<engine::ParticleSystem>> m_particles;

  // Whether every particle system is done and the object's sound has stopped.
  bool Finished() const;

  void Awake() override;
  void Start() override;
  void OnSpawned() override;
  void Update() override;

  static void RegisterType();
};
