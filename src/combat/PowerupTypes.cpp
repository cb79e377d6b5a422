/*
 * Registers the combat types with the type system and hooks the power-up icon generator into the
 * engine's resources.
 */
#include "combat/CombatTypes.h"
#include "combat/Explosion.h"
#include "combat/ExplosionDebris.h"
#include "combat/FlakAttack.h"
#include "combat/Powerup.h"
#include "combat/PowerupIcons.h"
#include "combat/Powerups.h"
#include "combat/Rocket.h"
#include "combat/RocketLauncher.h"
#include "engine/core/Engine.h"

void RegisterPowerupTypes() {
  Powerup::RegisterType();
  Powerups::RegisterType();
  FlakAttack::RegisterType();
  Rocket::RegisterType();
  RocketLauncher::RegisterType();
  Explosion::RegisterType();
  ExplosionDebris::RegisterType();
  // The icons need the resources of a current engine; without one only the types are registered.
  if (engine::Engine::HasCurrent()) PowerupIcons::Register(engine::Engine::Current().GetResources());
}
