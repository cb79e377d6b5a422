// The giant static target through the shipped Ju390 template: the glide into place, its parts'
// health and hits, the launchers' rate by appearance, the hull that takes nothing, and the death
// once every part is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/EnemyJu390.h"
#include "combat/Rocket.h"
#include "combat/RocketLauncher.h"
#include "combat/Scorecard.h"
#include "combat/TargetComponent.h"
#include "combat/waves/WavesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SpawnPool.h"
#include "engine/physics/Collider.h"
#include "engine/storage/TaggedFile.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/SceneText.h"

namespace {

using waves_test::WavesTest;
using S = EnemyPlane::e_state;

class StaticTargetTest : public WavesTest {
 protected:
  StaticTargetTest() {
    LoadSounds();
    GameState::State(e_GameState::InCombat);
    Scorecard::Reset();
  }
  // The Ju390 of the wave `waveNumber` (12, 24, ... give its appearances 1, 2, ...), placed at the
  // origin as its wave places it.
  static EnemyJu390* SpawnJu390(int waveNumber = 12) {
    EnemyPlaneMgr::WaveNumber(waveNumber);
    engine::GameObject* copy = EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab("Ju390"), engine::Vector3::Zero(),
                                                            engine::Quaternion::Euler(0, 180, 0));
    EnemyJu390* plane = copy ? copy->GetComponent<EnemyJu390>() : nullptr;
    EXPECT_NE(plane, nullptr);
    return plane;
  }
  static void DestroyAllParts(EnemyStaticTarget& target) {
    for (const auto& part : target.m_components) part->ApplyDamage(1000);
  }
};

TEST_F(StaticTargetTest, GlidesIntoPlaceAlongTheEaseOutThenSwitchesItsLaunchersOn) {
  engine::TaggedFile::DeleteEntry("MessagesShown/Ju390", GameSettings::PlainSaveSettings);
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  EXPECT_FLOAT_EQ(plane->m_spawnTime, 20.0f);
  EXPECT_NEAR(plane->m_farScale, 0.1f, 1e-6f);
  ASSERT_TRUE(plane->m_rigidbody);
  EXPECT_TRUE(plane->m_rigidbody->IsKinematic());
  ASSERT_EQ(plane->m_rocketLaunchers.size(), 4u);
  // The launchers fire during the glide by their own flag; the glide switches them on at its end.
  for (const auto& launcher : plane->m_rocketLaunchers) launcher->m_active = false;
  const engine::Vector3 start(0, 900, 5200), end(0, 320, 1500);
  EXPECT_NEAR((plane->m_startPos - start).Magnitude(), 0.0f, 1e-3f);
  EXPECT_NEAR((plane->m_endPos - end).Magnitude(), 0.0f, 1e-3f);
  EXPECT_NEAR(plane->GlidePosition(10.0f).z, 2583.7f, 0.5f);
  EXPECT_NEAR(plane->GlidePosition(10.0f).y, 900.0f - 580.0f * std::sin(3.14159265f / 4.0f), 0.5f);
  Step(500);  // 10 s
  EXPECT_FALSE(engine::TaggedFile::EntryExists("MessagesShown/Ju390", GameSettings::PlainSaveSettings));
  EXPECT_NEAR(plane->GetTransform().Position().z, 2583.7f, 15.0f) << "ease-out, not linear (3350)";
  for (const auto& launcher : plane->m_rocketLaunchers) EXPECT_FALSE(launcher->m_active);
  Step(505);
  EXPECT_NEAR((plane->GetTransform().Position() - end).Magnitude(), 0.0f, 0.01f);
  for (const auto& launcher : plane->m_rocketLaunchers) EXPECT_TRUE(launcher->m_active);
  EXPECT_TRUE(plane->Active());
  // The arrival toast is remembered, so it shows once ever.
  EXPECT_TRUE(engine::TaggedFile::EntryExists("MessagesShown/Ju390", GameSettings::PlainSaveSettings));
}

TEST_F(StaticTargetTest, PartHealthGrowsByAppearanceUpToItsCap) {
  const int expected[] = {40, 50, 60, 70, 80, 80};
  for (int appearance = 1; appearance <= 6; ++appearance) {
    SCOPED_TRACE("appearance " + std::to_string(appearance));
    EnemyJu390* plane = SpawnJu390(12 * appearance);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->m_appearanceNum, appearance);
    ASSERT_EQ(plane->m_components.size(), 6u);
    for (const auto& part : plane->m_components) EXPECT_EQ(part->m_health, expected[appearance - 1]);
    plane->DespawnPlane();
  }
}

TEST_F(StaticTargetTest, LaunchersFireFasterEachAppearanceDownToHalf) {
  const float expected[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.5f};
  for (int appearance = 1; appearance <= 7; ++appearance) {
    SCOPED_TRACE("appearance " + std::to_string(appearance));
    EnemyJu390* plane = SpawnJu390(12 * appearance);
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(plane->RocketFreqMultiplier(appearance), expected[appearance - 1], 1e-5f);
    for (const auto& launcher : plane->m_rocketLaunchers) {
      EXPECT_NEAR(launcher->m_freqMult, expected[appearance - 1], 1e-5f);
    }
    plane->DespawnPlane();
  }
}

TEST_F(StaticTargetTest, ACopyBackFromThePoolStartsItsLaunchersAgain) {
  // A death switches the launchers off and their routines end; the next arrival gives them back
  // their template flags and a fresh routine timed by that appearance's factor.
  EnemyJu390* plane = SpawnJu390(12);
  ASSERT_NE(plane, nullptr);
  DestroyAllParts(*plane);
  plane->DespawnPlane();
  EnemyJu390* again = SpawnJu390(48);
  ASSERT_EQ(again, plane);
  for (const auto& launcher : plane->m_rocketLaunchers) {
    EXPECT_TRUE(launcher->m_active);
    EXPECT_TRUE(launcher->m_launchTimer.IsRunning());
    EXPECT_NEAR(launcher->m_freqMult, 0.7f, 1e-5f);
  }
}

TEST_F(StaticTargetTest, ItsLaunchersFireDuringTheGlideAtThisAppearancesRate) {
  // The level's template list, with the enemy rocket the launchers fire.
  test::BuildSceneText("Prefabs", R"({ "objects": [ { "name": "PrefabManager", "components": [
      { "type": "PrefabManager", "m_prefabs": [null, null, null, "Templates/Combat/EnemyRocket"] } ] } ] })");
  auto rockets = [] {
    std::vector<Rocket*> found;
    engine::GameObject::FindObjectsOfType<Rocket>(found, false);
    return found.size();
  };
  // The fourth appearance (0.7): the first launcher's 3 s wait is 2.1 s, the second's 5 s 3.5 s.
  EnemyJu390* plane = SpawnJu390(48);
  ASSERT_NE(plane, nullptr);
  Step(100);  // 2.0 s
  EXPECT_EQ(rockets(), 0u);
  Step(10);  // 2.2 s
  EXPECT_EQ(rockets(), 1u);
  Step(70);  // 3.6 s
  EXPECT_EQ(rockets(), 2u);
  EXPECT_LT(plane->GetTransform().Position().z, 5200.0f);
  EXPECT_GT(plane->GetTransform().Position().z, 3000.0f) << "still gliding in";
}

TEST_F(StaticTargetTest, HullHitsChangeNothingAndPartHitsAreCritical) {
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  plane->ApplyDamage(500.0f);
  plane->ApplyDamage(500.0f, true);
  EXPECT_EQ(Scorecard::LevelHits(), 0);
  EXPECT_EQ(Scorecard::LevelCritHits(), 0);
  EXPECT_EQ(Scorecard::LevelScore(), 0);
  EXPECT_TRUE(plane->Active());

  TargetComponent* part = plane->m_components.at(0).Get();
  part->m_health = 3;
  part->ApplyDamage(1);
  EXPECT_EQ(part->m_health, 2);
  part->ApplyDamage(5);  // 3 more than it has: lost, not passed on
  EXPECT_EQ(part->m_health, 0);
  EXPECT_TRUE(part->Destroyed());
  part->ApplyDamage(1);  // a destroyed part takes nothing
  EXPECT_EQ(Scorecard::LevelHits(), 2);
  EXPECT_EQ(Scorecard::LevelCritHits(), 2);
  EXPECT_EQ(Scorecard::TotalCritHits(), 2);
  EXPECT_EQ(Scorecard::TotalHits(), 2);
  EXPECT_EQ(Scorecard::LevelScore(), 2 * GameSettings::PointsPerHit());
  for (const auto& other : plane->m_components) {
    if (other.Get() != part) {
      EXPECT_EQ(other->m_health, 40) << "the rest of a killing hit is lost";
    }
  }
  EXPECT_TRUE(plane->Active());
}

TEST_F(StaticTargetTest, EveryPartDestroyedKillsItOnceAndItFallsWithItsLaunchersOff) {
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  Step(100);
  const engine::Vector3 at = plane->GetTransform().Position();
  DestroyAllParts(*plane);
  EXPECT_EQ(plane->State(), S::dying);
  EXPECT_FALSE(plane->m_rigidbody->IsKinematic());
  EXPECT_EQ(Scorecard::LevelKills(), 1);
  EXPECT_EQ(Scorecard::TotalKills(), 1);
  EXPECT_EQ(Scorecard::LevelScore(), 6 * GameSettings::PointsPerHit()) << "no kill points";
  for (const auto& launcher : plane->m_rocketLaunchers) EXPECT_FALSE(launcher->m_active);
  // The glide stops: the wreck falls from where it died, and the launchers stay off.
  Step(1100);
  EXPECT_NE(plane->State(), S::approaching);
  if (plane->State() == S::dying) {
    EXPECT_LT(plane->GetTransform().Position().y, at.y);
  }
  for (const auto& launcher : plane->m_rocketLaunchers) EXPECT_FALSE(launcher->m_active);
  EXPECT_EQ(Scorecard::LevelKills(), 1);
}

TEST_F(StaticTargetTest, AStunnedStaticTargetStaysStunned) {
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  plane->State(S::stunned);
  Step(250);
  EXPECT_EQ(plane->State(), S::stunned);
  EXPECT_TRUE(plane->Active());
}

TEST_F(StaticTargetTest, DestroyIsHandledOncePerLifeEvenWhenPartsListEachOther) {
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  TargetComponent* a = plane->m_components.at(0).Get();
  TargetComponent* b = plane->m_components.at(1).Get();
  a->m_destructElements.emplace_back(&a->GetGameObject());
  a->m_destructElements.emplace_back(&b->GetGameObject());
  b->m_destructElements.emplace_back(&a->GetGameObject());
  int killed = 0;
  a->OnKilled.Subscribe([&] { ++killed; });
  b->OnKilled.Subscribe([&] { ++killed; });
  a->ApplyDamage(1000);
  EXPECT_EQ(killed, 2);
  EXPECT_TRUE(b->Destroyed());
}

TEST_F(StaticTargetTest, ATargetWithNoPartToDestroyIsLoggedAndDies) {
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  plane->DespawnPlane();
  for (const auto& part : plane->m_components) part->m_HitPoints = part->m_maxHitPoints = 0;
  test::LogCapture errors(engine::LogType::Error);
  EnemyJu390* again = SpawnJu390();
  ASSERT_EQ(again, plane);
  Step(2);
  EXPECT_EQ(plane->State(), S::dying);
  EXPECT_TRUE(errors.Contains("Ju390: no part left to destroy at its arrival"));
}

}  // namespace

namespace {

TEST_F(StaticTargetTest, TheTemplateLoadsWholeAndItsHullLeavesTheNacellesToTheirOwnTriggers) {
  test::LogCapture errors(engine::LogType::Warning);
  EnemyJu390* plane = SpawnJu390();
  ASSERT_NE(plane, nullptr);
  EXPECT_FALSE(errors.Contains("unknown component type"));
  ASSERT_EQ(plane->m_components.size(), 6u);
  // A round stops at the first trigger it touches: were a nacelle inside the hull's box, the
  // hull (which takes nothing) would swallow the rounds aimed at it.
  const auto* hull = plane->GetGameObject().GetComponent<engine::Collider>();
  ASSERT_NE(hull, nullptr);
  const engine::Collider::WorldShape box = hull->GetWorldShape();
  for (const auto& part : plane->m_components) {
    const auto* trigger = part->GetGameObject().GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    const engine::Collider::WorldShape sphere = trigger->GetWorldShape();
    const float gap = std::fabs(sphere.center.x - box.center.x) - box.halfExtents.x - sphere.halfExtents.x;
    EXPECT_GT(gap, 0.0f) << part->GetGameObject().Name();
    EXPECT_EQ(part->Owner(), plane);
  }
}

}  // namespace
