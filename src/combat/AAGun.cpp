/*
 * Runs one looping routine that switches particle emission on and off for random times. Start
 * collects the systems before it starts the routine, because each burst works through that list.
 */
#include "combat/AAGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/GUIDebug.h"

using namespace engine;

void AAGun::Start() {
  std::vector<ParticleSystem*> systems;
  GetGameObject().GetComponentsInChildren(systems, true);
  m_emissions.clear();
  for (ParticleSystem* system : systems) m_emissions.emplace_back(system);
  m_burstRoutine = StartRoutine(iBurst());
}

void AAGun::EnableParticles(bool enable) {
  for (const auto& system : m_emissions) {
    // An entry whose system is gone is skipped, so the rest still switch.
    if (ParticleSystem* particles = system.Get()) particles->Emission().enabled = enable;
  }
}

Routine AAGun::iBurst() {
  while (Enabled()) {
    // Both lengths are drawn anew each cycle: with 1.2 and 0.4, emission is on for 1.2 s, then off
    // for 0.4 s.
    const float burst = Random::Range(m_fireBurstLengthMin, m_fireBurstLengthMax);
    const float pause = Random::Range(m_fireBurstDelayMin, m_fireBurstDelayMax);
    GUIDebug::Log("fire burst of {0}, wait for {1}", {burst, pause});
    EnableParticles(true);
    co_await WaitForSeconds(burst);
    EnableParticles(false);
    co_await WaitForSeconds(pause);
  }
}

void AAGun::RegisterType() {
  TypeRegistry::Register<AAGun>("AAGun")
      .Base<Component>()
      .Field("m_fireBurstLengthMin", &AAGun::m_fireBurstLengthMin)
      .Field("m_fireBurstLengthMax", &AAGun::m_fireBurstLengthMax)
      .Field("m_fireBurstDelayMin", &AAGun::m_fireBurstDelayMin)
      .Field("m_fireBurstDelayMax", &AAGun::m_fireBurstDelayMax);
}
