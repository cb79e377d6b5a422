/*
 * Fires enemy rockets from a timed routine that waits out a first delay and then repeats.
 * OnSpawned starts it once, Restart replaces it, and OnDespawned stops it.
 */
#include "combat/RocketLauncher.h"

#include <algorithm>

#include "combat/EnemyPlane.h"
#include "combat/Rocket.h"
#include "engine/core/Reflection.h"
#include "foundation/PrefabManager.h"
#include "foundation/SoundManager.h"

using namespace engine;

void RocketLauncher::Fire() {
  Rocket::Spawn(PrefabManager::GetPrefab(PrefabManager::e_Prefab::EnemyRocket), GetTransform());
  SoundManager::PlayClip("RocketLaunch01", false, 1.0f, 1.0f);
}

void RocketLauncher::OnSpawned() {
  // Also returns when Restart came first, so two routines never run side by side.
  if (m_started) return;
  m_started = true;
  m_launchTimer = StartRoutine(LaunchTimer());
}

void RocketLauncher::Restart() {
  if (m_launchTimer.IsRunning()) m_launchTimer.Stop();
  m_started = true;
  m_launchTimer = StartRoutine(LaunchTimer());
}

void RocketLauncher::OnDespawned() {
  // The handle is kept: a launcher taken from the pool again does not start over.
  if (m_launchTimer.IsRunning()) m_launchTimer.Stop();
}

Routine RocketLauncher::LaunchTimer() {
  co_await WaitForSeconds(std::max(0.0f, m_launchDelay * m_freqMult));
  // A target shot down (dying, wrecked) fires no more, whoever clears m_active.
  auto carrierFlies = [this] {
    const EnemyPlane* carrier = GetComponentInParent<EnemyPlane>(true);
    return !carrier || carrier->Active();
  };
  // Checked after each wait, so a launcher switched off meanwhile does not fire. Once the loop has
  // ended, setting m_active again does not resume it; Restart does.
  while (m_active && carrierFlies()) {
    Fire();
    // A frequency of 2 with a factor of 0.1 gives 0.2 s, raised to 0.5.
    co_await WaitForSeconds(std::max(c_minLaunchInterval, m_launchFreq * m_freqMult));
  }
}

void RocketLauncher::RegisterType() {
  TypeRegistry::Register<RocketLauncher>("RocketLauncher")
      .Base<Component>()
      .Field("m_launchDelay", &RocketLauncher::m_launchDelay)
      .Field("m_launchFreq", &RocketLauncher::m_launchFreq)
      .Field("m_freqMult", &RocketLauncher::m_freqMult)
      .Field("m_active", &RocketLauncher::m_active);
}
