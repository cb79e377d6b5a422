/*
 * Gathers the type registration of the enemy manager, the enemy planes and related combat classes
 * behind one call, with the aircraft table first. It keeps no state and decides nothing itself:
 * each class does the work in its own RegisterType, so a class without a line here is not
 * registered by this call.
 */
#include "combat/CombatTypes.h"
#include "combat/Competitive.h"
#include "combat/EnemyBomber.h"
#include "combat/EnemyDrone.h"
#include "combat/EnemyFighter.h"
#include "combat/DeathEffect.h"
#include "combat/EnemyJu390.h"
#include "combat/EnemyStaticTarget.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/PulseJet.h"
#include "combat/TargetComponent.h"
#include "combat/UFO.h"
#include "combat/V2.h"
#include "engine/core/Reflection.h"
#include "foundation/AirplaneSpec.h"

void RegisterWaveTypes() {
  // The class and nation enumerations are registered with the aircraft table.
  AirplaneSpec::RegisterType();
  EnemyPlaneMgr::RegisterType();
  EnemyPlane::RegisterType();
  EnemyFighter::RegisterType();
  EnemyBomber::RegisterType();
  EnemyDrone::RegisterType();
  EnemyStaticTarget::RegisterType();
  EnemyJu390::RegisterType();
  TargetComponent::RegisterType();
  DeathEffect::RegisterType();
  V2::RegisterType();
  UFO::RegisterType();
  Competitive::RegisterType();
  Engine::RegisterType();
  PulseJet::RegisterType();
}
