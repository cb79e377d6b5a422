/*
 * Play starts iPlay on the shared instance, and iPlay at once starts iStunPlanes, so the visible
 * bursts and the damage run side by side without waiting for each other. The bursts are pure
 * effect and hurt nothing; the damage comes from the pass over the current wave's planes.
 */
#include "combat/FlakAttack.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/FXManager.h"
#include "combat/Player.h"
#include "combat/Wave.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "foundation/GUIDebug.h"
#include "foundation/Numbers.h"
#include "foundation/SingleInstance.h"

using namespace engine;

FlakAttack* FlakAttack::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, true); }

void FlakAttack::Play() {
  FlakAttack* flak = Instance();
  if (!flak) return;
  flak->StartRoutine(flak->iPlay());
}

float FlakAttack::DamageCaused() {
  // The power-up's level value is the blend factor: 0 gives 1 damage, 0.5 gives 2 and 1 gives 3.
  return Mathf::Lerp(c_damageRange.x, c_damageRange.y, Player::PowerupLevelValue(Powerup::e_Type::FlakAttack));
}

Routine FlakAttack::iPlay() {
  StartRoutine(iStunPlanes());
  for (int burst = 0; burst < BurstCount; ++burst) {
    // Depths run 1000, 1300 and so on to 3700 for the tenth burst. The view bounds are asked for
    // at that depth and halved around zero, so a width of 400 gives x from -200 to 200.
    const float depth = c_firstBurstDepth + c_burstDepthStep * static_cast<float>(burst);
    const Vector2 bounds = Player::ViewBoundsAtDistance(depth);
    const float x = Random::Range(-bounds.x / 2.0f, bounds.x / 2.0f);
    const float y = Random::Range(-bounds.y / 2.0f, bounds.y / 2.0f);
    FXManager::AddFXAtPosition(FXManager::FxType::FlakBurst, Vector3(x, y, depth));
    co_await WaitForSeconds(DelayTime);
  }
}

Routine FlakAttack::iStunPlanes() {
  const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  if (!wave) co_return;
  // The planes of the wave as they stand now; later launches are not part of this barrage.
  const std::vector<Ref<EnemyPlane>> planes = wave->m_planes;
  const float damage = DamageCaused();
  GUIDebug::Log("Flak attack level {0} Damage {1} ", {Player::PowerupLevel(Powerup::e_Type::FlakAttack), damage});
  // A plane that a practice wave lists again after its return to the pool is hit once.
  std::vector<EnemyPlane*> visited;
  visited.reserve(planes.size());
  for (const Ref<EnemyPlane>& entry : planes) {
    EnemyPlane* plane = entry.Get();
    // Tested when the plane's turn comes, since the routine sleeps between planes and one may have
    // gone meanwhile. A skipped plane costs no delay; a missed roll does.
    if (!plane || !plane->Active()) continue;
    if (std::find(visited.begin(), visited.end(), plane) != visited.end()) continue;
    visited.push_back(plane);
    if (Numbers::Roll(HitPercentOfPlanes)) {
      plane->ApplyDamage(damage);
      // Damage comes first, so a plane it kills is not put into the stunned state.
      if (plane->IsAlive()) plane->State(EnemyPlane::e_state::stunned);
    }
    co_await WaitForSeconds(DelayTime);
  }
}

void FlakAttack::OnApplicationQuit() { instance.Reset(); }

void FlakAttack::RegisterType() { TypeRegistry::Register<FlakAttack>("FlakAttack").Base<Component>(); }
