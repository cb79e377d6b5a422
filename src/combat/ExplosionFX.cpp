#include "combat/ExplosionFX.h"

#include "combat/FXManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

bool ExplosionFX::Finished() const {
  // Asked every frame of every effect that is out: start with the system that was alive last
  // time (the smoke outlives the flash and the sparks), so a busy effect mostly reads one
  // system, not all of them.
  // The tickets answer from the particle systems' small table instead of each system (and a
  // system that has gone reads as finished, as its Ref would).
  const std::uint32_t count = m_aliveCount;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t i = (m_aliveHint + k) % count;
    if (ParticleSystem::IsAlive(Ticket(i))) {
      m_aliveHint = i;
      return false;
    }
  }
  if (AudioSource* audio = m_audio.Get(); audio && audio->IsPlaying()) return false;
  return true;
}

// An effect placed straight in a scene never gets OnSpawned; give it its full timer anyway.
void ExplosionFX::Awake() { m_lifeTimer = m_lifetimeOverride; }

void ExplosionFX::Start() {
  m_killEarly = m_lifetimeOverride > 0.0f;
  std::vector<ParticleSystem*> found;
  // Inactive ones too: a template may switch a part on later in the effect's life.
  GetGameObject().GetComponentsInChildren<ParticleSystem>(found, true);
  m_particles.clear();
  m_aliveRest.clear();
  m_aliveCount = 0;
  m_aliveHint = 0;
  for (ParticleSystem* particles : found) {
    m_particles.emplace_back(particles);
    const ParticleSystem::AliveTicket ticket = particles->WatchAlive();
    if (m_aliveCount < c_InlineTickets) {
      m_aliveFirst[m_aliveCount] = ticket;
    } else {
      m_aliveRest.push_back(ticket);
    }
    ++m_aliveCount;
  }
  m_audio.Reset(GetComponent<AudioSource>());
}

void ExplosionFX::OnSpawned() { m_lifeTimer = m_lifetimeOverride; }

void ExplosionFX::Update() {
  if (m_lifeTimer > 0.0f) m_lifeTimer -= Time::DeltaTime();
  if (Finished() || (m_killEarly && m_lifeTimer <= 0.0f)) FXManager::Despawn(&GetTransform());
}

void ExplosionFX::RegisterType() {
  TypeRegistry::Register<ExplosionFX>("ExplosionFX")
      .Base<Component>()
      .Field("m_lifetimeOverride", &ExplosionFX::m_lifetimeOverride);
}
