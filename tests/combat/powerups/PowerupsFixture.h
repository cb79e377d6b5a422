// The power-ups' world: the duel's level (pools, settings, score card, enemy manager, effect and
// sound managers, the player's rig with its guns and rocket spawn points, the game state) with
// the shipped power-up catalogue and the rocket templates as the main level holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../duel/DuelFixture.h"
#include "combat/Explosion.h"
#include "combat/ExplosionDebris.h"
#include "combat/FXManager.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Rocket.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/SpawnPool.h"
#include "foundation/GameSettings.h"
#include "foundation/PoolMgr.h"

namespace powerups_test {

class PowerupsTest : public duel_test::DuelWorldTest {
 protected:
  PowerupsTest() {
    // As in the main level: the catalogue, and the prefab slots of the rockets.
    test::BuildSceneText("PowerupObjects", R"({ "objects": [
        { "name": "PrefabManager",
          "components": [ { "type": "PrefabManager",
                            "m_prefabs": ["Templates/HUD/OffScreenMarker", null, "Templates/Combat/Rocket",
                                          "Templates/Combat/EnemyRocket"] } ] },
        { "template": "Templates/Combat/Powerups", "name": "Powerups" } ] })");
    Step();
    Player::PowerupLevels(std::vector<int>(Player::c_PowerupSlots, 0));
    Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
    Rocket::m_currentSpawnPointIndex = 0;
    GameSettings::GodMode(false);
  }
  ~PowerupsTest() override { GameSettings::GodMode(false); }

  static Powerup& Get(Powerup::e_Type type) {
    Powerup* pup = Powerups::GetPowerup(type);
    EXPECT_NE(pup, nullptr) << Powerup::TypeName(type);
    return *pup;
  }

  // Starts one use of `type` the way the overlay button does, hosted by `host` (a stand-in for
  // the button object) or by the catalogue.
  engine::RoutineHandle Use(Powerup::e_Type type, engine::Component* host = nullptr) {
    Powerup& pup = Get(type);
    if (!host) host = Powerups::Instance();
    return host->StartRoutine(Powerups::Use(pup));
  }

  // Seconds of frames at the fixture's step.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / c_Dt + 0.5)); }

  // The copies of the effect pool that are out now and carry T.
  template <typename T>
  static std::vector<T*> LiveEffects() {
    std::vector<T*> found;
    engine::GameObject::FindObjectsOfType<T>(found, false);
    std::vector<T*> live;
    engine::SpawnPool* pool = FXManager::Instance()->GetPool();
    for (T* effect : found) {
      if (pool && pool->IsSpawned(effect->GetGameObject())) live.push_back(effect);
    }
    return live;
  }
  static std::vector<Rocket*> LiveRockets() {
    std::vector<Rocket*> found;
    engine::GameObject::FindObjectsOfType<Rocket>(found, false);
    std::vector<Rocket*> live;
    for (Rocket* rocket : found) {
      if (PoolMgr::Pool()->IsSpawned(rocket->GetGameObject())) live.push_back(rocket);
    }
    return live;
  }
};

}  // namespace powerups_test
