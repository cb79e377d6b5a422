#include "combat/AimAssist.h"
#include "combat/Bullet.h"
#include "combat/BulletHitDebris.h"
#include "combat/CombatTypes.h"
#include "combat/Gun.h"
#include "combat/GunModel.h"
#include "combat/GunPod.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/core/Engine.h"

void RegisterPlayerTypes() {
  Player::RegisterType();
  Scorecard::RegisterType();
  Gun::RegisterType();
  Bullet::RegisterType();
  GunPod::RegisterType();
  BulletHitDebris::RegisterType();
  AimAssist::RegisterType();
  // The gun position's meshes answer for "Models/PlayerGun/<part>" when no mesh file is there.
  if (engine::Engine::HasCurrent()) GunModel::Register(engine::Engine::Current().GetResources());
}
