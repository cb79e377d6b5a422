/*
 * Registers the effect components with the type registry, then offers FxTextures the resources of
 * the running engine.
 */
#include "combat/AAGun.h"
#include "combat/CombatTypes.h"
#include "combat/ExplosionFX.h"
#include "combat/Flicker.h"
#include "combat/FXManager.h"
#include "combat/FxTextures.h"
#include "combat/FxUiFlash.h"
#include "combat/Parachute.h"
#include "combat/PitchAndRoll.h"
#include "combat/SmokeGenerator.h"
#include "engine/core/Engine.h"

void RegisterEffectTypes() {
  FXManager::RegisterType();
  ExplosionFX::RegisterType();
  FxUiFlash::RegisterType();
  SmokeGenerator::RegisterType();
  Parachute::RegisterType();
  AAGun::RegisterType();
  PitchAndRoll::RegisterType();
  Flicker::RegisterType();
  // Without a current engine there are no resources to pass on, so only the types are registered.
  if (engine::Engine::HasCurrent()) FxTextures::Register(engine::Engine::Current().GetResources());
}
