// Enemy damage and death: hits on a plane and its engines (critical hits, double damage; rounds
// through the real physics are in tests/combat/player/BulletTest.cpp), the smoke threshold,
// scoring by mode, the kill and its kinds (air explosion by a seeded roll, the fall to the world
// floor and the impact), and the crew bailing out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "WavesFixture.h"
#include "combat/Engine.h"
#include "combat/FXManager.h"
#include "combat/Parachute.h"
#include "combat/Scorecard.h"
#include "engine/core/SpawnPool.h"
#include "engine/physics/Rigidbody.h"

namespace {

using waves_test::WavesTest;
using S = EnemyPlane::e_state;

class EnemyDamageTest : public WavesTest {
 protected:
  EnemyDamageTest() {
    LoadSounds();
    EXPECT_NE(GameSettings::Instance(), nullptr);  // the per-hit points live on it
    GameState::State(e_GameState::InCombat);
    Scorecard::Reset();
  }
  static EnemyPlane* SpawnPlane(const std::string& model, const engine::Vector3& at = {0, 500, 3000}) {
    engine::GameObject* copy =
        EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab(model), at, engine::Quaternion::Euler(0, 180, 0));
    EnemyPlane* plane = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
    EXPECT_NE(plane, nullptr) << model;
    return plane;
  }
  // The world of the wave, with its floor and parachute rule.
  static World* MakeWorld(float floor, bool allowChutes) {
    World* world = engine::GameObject::Create("World01")->AddComponent<World>();
    world->m_floor = floor;
    world->m_allowChutes = allowChutes;
    return world;
  }
};

TEST_F(EnemyDamageTest, EngineHitsAreCriticalWhileTheEngineHasHealth) {
  EnemyPlane* plane = SpawnPlane("JU88");  // 160 hit points
  Engine* engine = plane->m_engines.at(0).Get();
  EXPECT_EQ(engine->m_HitPoints, plane->Spec().HitPoints) << "the engine takes the row's hit points";
  engine->m_health = 10;
  const float start = plane->m_health;
  for (int hit = 0; hit < 11; ++hit) engine->ApplyDamage(1);
  // Ten critical hits of 2 (engine health 9 down to 0), then a plain one of 1.
  EXPECT_FLOAT_EQ(start - plane->m_health, 21.0f);
  EXPECT_EQ(engine->m_health, 0);
  EXPECT_EQ(Scorecard::LevelCritHits(), 10);
  EXPECT_EQ(Scorecard::TotalCritHits(), 10);
  EXPECT_EQ(Scorecard::LevelHits(), 11) << "every engine hit is a hit of the plane too";
  EXPECT_EQ(Scorecard::LevelScore(), 10 * 2 + 11 * 1);
  EXPECT_TRUE(engine->Smoking()) << "a hit engine smokes while the plane lives";
  EXPECT_TRUE(plane->IsAlive());
}

TEST_F(EnemyDamageTest, SmokeStartsBelowHalfTheRowsHitPoints) {
  Row("ME109")->HitPoints = 10;
  EnemyPlane* plane = SpawnPlane("ME109");
  plane->m_health = 20;  // a wave with health multiplier 2
  plane->ApplyDamage(10);
  EXPECT_FALSE(plane->m_smoked) << "left with 10, (20 - 10) / 10 is not below 0.5";
  plane->ApplyDamage(6);
  EXPECT_TRUE(plane->m_smoked) << "left with 4 of 20: below half of the row's 10";
  EXPECT_TRUE(plane->m_engines.at(0)->Smoking());
  // Killed by one hit from above the threshold: never smokes.
  EnemyPlane* other = SpawnPlane("ME109");
  other->m_health = 20;
  other->ApplyDamage(20);
  EXPECT_FALSE(other->m_smoked);
  // A second AddSmoke on a smoking engine changes nothing.
  Engine* engine = plane->m_engines.at(0).Get();
  engine::Transform* smoke = engine->m_smokeEffect.Get();
  engine->AddSmoke();
  EXPECT_EQ(engine->m_smokeEffect.Get(), smoke);
}

TEST_F(EnemyDamageTest, KillScoringByModeAndDeadPlanesScoreNothing) {
  struct Case {
    e_GameMode mode;
    int killPoints;
  };
  const Case cases[] = {{e_GameMode::Arcade, 0},
                        {e_GameMode::Campaign, 0},
                        {e_GameMode::Practice, 1},
                        {e_GameMode::Competitive, 10000},
                        {e_GameMode::Blitz, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    Scorecard::Reset();
    EnemyPlane* plane = SpawnPlane("HE111");  // bombers never blow up in the air: it stays dying
    plane->m_health = 1;
    plane->ApplyDamage(5);
    const int hitPoints = c.mode == e_GameMode::Practice ? 0 : 1;
    EXPECT_EQ(Scorecard::LevelScore(), hitPoints + c.killPoints);
    EXPECT_EQ(Scorecard::LevelKills(), 1);
    EXPECT_EQ(Scorecard::TotalKills(), 1);
    ASSERT_EQ(plane->State(), S::dying);
    plane->ApplyDamage(5);
    plane->m_engines.at(0)->ApplyDamage(5);
    EXPECT_EQ(Scorecard::LevelHits(), 1) << "a dying plane counts no hits";
    EXPECT_EQ(Scorecard::LevelCritHits(), 0);
    EXPECT_EQ(Scorecard::LevelScore(), hitPoints + c.killPoints);
    plane->DespawnPlane();
  }
  GameSettings::GameMode = e_GameMode::Arcade;
  // Practice counts critical hits but scores none.
  GameSettings::GameMode = e_GameMode::Practice;
  Scorecard::Reset();
  SpawnPlane("JU88")->m_engines.at(0)->ApplyDamage(1);
  EXPECT_EQ(Scorecard::LevelCritHits(), 1);
  EXPECT_EQ(Scorecard::LevelScore(), 0);
  GameSettings::GameMode = e_GameMode::Arcade;
}

TEST_F(EnemyDamageTest, CriticalKillsExplodeInTheAirAtSeventyIn99) {
  auto wave = std::make_shared<Wave>(1);
  int killedEvents = 0;
  const auto token = EnemyPlane::OnKilled.Subscribe([&] { ++killedEvents; });
  int explosions = 0;
  constexpr int c_kills = 300;
  for (int i = 0; i < c_kills; ++i) {
    EnemyPlane* plane = SpawnPlane("ME109");
    plane->SetWave(wave);
    wave->m_planeKilled = false;
    plane->m_health = 1;
    plane->m_engines.at(0)->ApplyDamage(1);  // through the engine: a critical kill
    if (plane->State() == S::despawned) {
      ++explosions;
      EXPECT_FALSE(wave->m_planeKilled) << "an air explosion sets no plane-killed flag";
    } else {
      ASSERT_EQ(plane->State(), S::dying);
      EXPECT_TRUE(wave->m_planeKilled);
      EXPECT_TRUE(plane->m_engines.at(0)->Burning());
      plane->DespawnPlane();
    }
  }
  EnemyPlane::OnKilled.Unsubscribe(token);
  EXPECT_NEAR(static_cast<double>(explosions) / c_kills, 70.0 / 99.0, 0.07);
  EXPECT_EQ(killedEvents, c_kills - explosions);
  EXPECT_EQ(Scorecard::TotalKills(), c_kills) << "exploded or not, every kill counts";

  // Bombers never explode in the air: not on a critical kill, not when hit while falling.
  for (int i = 0; i < 30; ++i) {
    EnemyPlane* bomber = SpawnPlane(i % 2 ? "HE111" : "G4M");
    bomber->m_health = 1;
    bomber->m_engines.at(0)->ApplyDamage(1);
    ASSERT_EQ(bomber->State(), S::dying);
    for (int hit = 0; hit < 100; ++hit) bomber->ApplyDamage(1);
    EXPECT_EQ(bomber->State(), S::dying);
    bomber->DespawnPlane();
  }
  // A falling fighter hit again blows up sooner or later (3 in 99 a hit).
  EnemyPlane* fighter = SpawnPlane("FW190");
  fighter->ApplyDamage(10000);
  ASSERT_EQ(fighter->State(), S::dying);
  int hits = 0;
  while (fighter->State() == S::dying && hits < 1000) {
    fighter->ApplyDamage(1);
    ++hits;
  }
  EXPECT_EQ(fighter->State(), S::despawned);
  EXPECT_GT(hits, 1);
}

TEST_F(EnemyDamageTest, DyingPlaneFallsToTheFloorAndExplodesThere) {
  struct Case {
    float floor;
    float startHeight;
  };
  // A floor of 0 would divide by zero; the plane then counts as down once at or below it.
  const Case cases[] = {{-400.0f, 200.0f}, {0.0f, 100.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    World* world = MakeWorld(c.floor, true);
    EnemyPlane* plane = SpawnPlane("HE111", {0, c.startHeight, 3000});
    plane->ApplyDamage(10000);
    ASSERT_EQ(plane->State(), S::dying);
    float lowest = c.startHeight;
    const int frames = StepUntil(
        [&] {
          lowest = std::min(lowest, plane->GetTransform().Position().y);
          EXPECT_TRUE(std::isfinite(plane->m_deathValue));
          return plane->State() != S::dying;
        },
        3000);
    EXPECT_EQ(plane->State(), S::despawned) << "after " << frames << " frames";
    EXPECT_LE(lowest, c.floor + 20.0f);
    EXPECT_FLOAT_EQ(plane->m_deathValue, 0.0f);
    EXPECT_FALSE(EnemyPlaneMgr::Pool()->IsSpawned(plane->GetGameObject()));
    engine::Object::Destroy(&world->GetGameObject());
    Step(1);
  }
}

// The parachutes in the air (out of the effect pool).
int Chutes() {
  std::vector<Parachute*> chutes;
  engine::GameObject::FindObjectsOfType<Parachute>(chutes, false);
  return static_cast<int>(chutes.size());
}

TEST_F(EnemyDamageTest, CrewBailsOutBySeededRoll) {
  // JU88: a crew of four. Each kill drops nothing (34 in 99) or one to four parachutes, each
  // 1.5 to 3 s after the kill.
  int withChutes = 0;
  constexpr int c_kills = 150;
  for (int i = 0; i < c_kills; ++i) {
    FXManager::Purge();
    EnemyPlane* plane = SpawnPlane("JU88", {0, 5000, 3000});
    plane->ApplyDamage(10000);  // not critical: no air explosion
    ASSERT_EQ(plane->State(), S::dying);
    Step(14, 0.1);  // 1.4 s
    ASSERT_EQ(Chutes(), 0);
    Step(17, 0.1);  // 3.1 s
    const int chutes = Chutes();
    ASSERT_LE(chutes, 4);
    withChutes += chutes > 0 ? 1 : 0;
    plane->DespawnPlane();
  }
  EXPECT_NEAR(static_cast<double>(withChutes) / c_kills, 66.0 / 99.0, 0.1);

  // No parachutes over a world that forbids them, none without crew, none from a plane that is
  // back in its pool before they are due.
  World* world = MakeWorld(-10000.0f, false);
  FXManager::Purge();
  for (int i = 0; i < 20; ++i) {
    EnemyPlane* plane = SpawnPlane("JU88", {0, 5000, 3000});
    plane->ApplyDamage(10000);
  }
  Step(160);
  EXPECT_EQ(Chutes(), 0);
  world->m_allowChutes = true;
  for (int i = 0; i < 20; ++i) {
    EnemyPlane* drone = SpawnPlane("V1", {0, 5000, 3000});
    drone->ApplyDamage(10000);
    EnemyPlane* early = SpawnPlane("JU88", {0, 5000, 3000});
    early->ApplyDamage(10000);
    if (early->State() == S::dying) early->DespawnPlane();
  }
  Step(160);
  EXPECT_EQ(Chutes(), 0);
}

}  // namespace
