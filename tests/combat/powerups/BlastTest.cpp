// What the power-ups throw into the world, over the first world with arcade wave 1 in flight: the
// explosion's splash damage, stun and debris, the flak barrage, the player's rockets and the
// enemies' rockets and launchers. Planes are the shipped templates under real physics; rockets
// meet them through their triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "PowerupsFixture.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyStaticTarget.h"
#include "combat/ExplosionFX.h"
#include "combat/FlakAttack.h"
#include "combat/RocketLauncher.h"
#include "combat/TargetComponent.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/PrefabManager.h"

namespace {

using engine::Vector3;
using T = Powerup::e_Type;
using State = EnemyPlane::e_state;

class BlastTest : public powerups_test::PowerupsTest {
 protected:
  // An attack wave launched, with `count` of its planes flying at once: the wave's
  // own launches and more launched by hand, held far out side by side until there are enough.
  std::vector<EnemyPlane*> FlyingPlanes(int count) {
    // The first attack wave with that many planes: the plane pool holds one wave's worth.
    int number = 1;
    while (Wave::GetPlaneCount(number) < count || Wave::GetType(number) != Wave::e_waveType::Attack) ++number;
    LoadAndLaunchWave(number);
    // Planes that get past the guns meanwhile must not end the game.
    Player::Health(GameSettings::PlayerHP);
    GameSettings::GodMode(true);
    std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
    std::vector<EnemyPlane*> planes;
    for (int frame = 0; frame < 200; ++frame) {
      planes.clear();
      for (const auto& ref : wave->m_planes) {
        if (ref && ref->Active()) planes.push_back(ref.Get());
      }
      for (std::size_t i = 0; i < planes.size(); ++i) {
        Place(*planes[i], Vector3(-1000.0f + 400.0f * static_cast<float>(i), 300.0f, 4500.0f));
      }
      if (static_cast<int>(planes.size()) >= count) break;
      if (frame % 5 == 0) wave->LaunchPlane();
      Step();
    }
    EXPECT_GE(static_cast<int>(planes.size()), count);
    if (static_cast<int>(planes.size()) > count) planes.resize(static_cast<std::size_t>(count));
    GameSettings::GodMode(false);
    return planes;
  }
  static void Place(EnemyPlane& plane, const Vector3& at) {
    if (engine::Rigidbody* body = plane.m_rigidbody.Get()) {
      body->SetPosition(at);
      body->SetVelocity(Vector3::Zero());
    } else {
      plane.GetTransform().SetPosition(at);
    }
  }
  // A rocket explosion as the rocket makes one: taken from the effect pool, radius set, played.
  static Explosion* Blast(const Vector3& at, float radius) {
    engine::Transform* effect = FXManager::AddFXAtPosition(FXManager::FxType::RocketExplosion, at);
    EXPECT_NE(effect, nullptr);
    Explosion* explosion = effect ? effect->GetGameObject().GetComponent<Explosion>() : nullptr;
    EXPECT_NE(explosion, nullptr);
    if (!explosion) return nullptr;
    explosion->m_radius = radius;
    explosion->Play();
    return explosion;
  }
};

// --- Explosion --------------------------------------------------------------------------------

TEST_F(BlastTest, SplashDamageFallsWithDistanceAndNothingAtTheVeryCentre) {
  struct Case {
    float distance;
    int damage;
  };
  const Case cases[] = {{0, 0}, {1, 3}, {500, 2}, {999, 1}, {1000, 0}, {1500, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Explosion::CalculateSplashDamage(Vector3(10, 20, 30), 1000.0f, Vector3(10, 20, 30 + c.distance), 3),
              c.damage)
        << c.distance;
  }
  EXPECT_EQ(Explosion::CalculateSplashDamage(Vector3::Zero(), 0.0f, Vector3(1, 0, 0), 3), 0) << "no radius";
  // The parts of a plane take half: damage 3 gives them 1 at most.
  EXPECT_EQ(Explosion::CalculateSplashDamage(Vector3::Zero(), 500.0f, Vector3(0, 0, 1), 1), 1);
}

TEST_F(BlastTest, ABlastHitsEveryLivePlaneOnceCountsTheHitsAndStunsTheSurvivors) {
  std::vector<EnemyPlane*> planes = FlyingPlanes(4);
  ASSERT_EQ(planes.size(), 4u);
  const Vector3 centre(0, 200, 2500);
  const float distances[] = {500, 999, 1000, 3000};
  std::vector<float> before;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    planes[i]->m_health = 10.0f;
    before.push_back(planes[i]->m_health);
    Place(*planes[i], centre + Vector3(0, 0, distances[i]));
  }
  // A plane the wave lists twice is hit once.
  EnemyPlaneMgr::CurrentWave()->m_planes.emplace_back(planes[0]);
  const int hits = Scorecard::LevelHits();
  ASSERT_NE(Blast(centre, 1000.0f), nullptr);
  EXPECT_FLOAT_EQ(planes[0]->m_health, 8.0f) << "500 of 1000 away: 1.5 rounded up";
  EXPECT_FLOAT_EQ(planes[1]->m_health, 9.0f) << "just inside: 1";
  EXPECT_FLOAT_EQ(planes[2]->m_health, 10.0f) << "at the edge: 0";
  EXPECT_FLOAT_EQ(planes[3]->m_health, 10.0f);
  EXPECT_EQ(Scorecard::LevelHits(), hits + 4) << "a hit for every plane, of 0 too, once each";
  for (EnemyPlane* plane : planes) EXPECT_EQ(plane->State(), State::stunned) << "stunned wherever it is";

  // A plane the blast kills is not stunned; a dying one is not touched.
  planes[1]->m_health = 1.0f;
  Place(*planes[1], centre + Vector3(0, 0, 10));
  const int beforeHits = Scorecard::LevelHits();
  Blast(centre, 1000.0f);
  EXPECT_EQ(planes[1]->State(), State::dying);
  EXPECT_EQ(Scorecard::LevelHits(), beforeHits + 4);
  const float dyingHealth = planes[1]->m_health;
  Blast(centre, 1000.0f);
  EXPECT_FLOAT_EQ(planes[1]->m_health, dyingHealth);
}

// The Ju390 of wave 12, the shipped template as its wave launches it: its hull takes nothing, so
// a blast reaches it only through its parts, each with half the radius and half the damage.
TEST_F(BlastTest, ABlastReachesTheJu390sPartsWithHalfItsRadiusAndDamage) {
  constexpr int c_Wave = 12;
  ASSERT_EQ(Wave::GetType(c_Wave), Wave::e_waveType::Ju390);
  EnemyStaticTarget* target = nullptr;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane* plane) {
    if (auto* found = dynamic_cast<EnemyStaticTarget*>(plane)) target = found;
  });
  LoadAndLaunchWave(c_Wave);
  GameSettings::GodMode(true);  // its rockets must not end the game
  for (int frame = 0; frame < 500 && !(target && target->Active()); ++frame) Step();
  Wave::OnPlaneLaunched.Unsubscribe(token);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(target->Active());
  ASSERT_GE(target->m_components.size(), 2u);
  auto part = [&](const std::string& name) -> TargetComponent* {
    for (const auto& ref : target->m_components) {
      if (ref && ref->GetGameObject().Name() == name) return ref.Get();
    }
    return nullptr;
  };
  TargetComponent* nacelle = part("Nacelle_R1");
  ASSERT_NE(nacelle, nullptr);

  // A blast of radius 240 with the stock damage 3, 100 units in front of a nacelle of the
  // distant (still small) target: each part within 120 takes 1 (1.5 cut to a whole number), the
  // others 0, and every part counts a critical hit either way.
  const Vector3 centre = nacelle->GetTransform().Position() + Vector3(0, 0, -100);
  std::map<TargetComponent*, int> before;
  for (const auto& ref : target->m_components) before[ref.Get()] = ref->m_health;
  const int crits = Scorecard::LevelCritHits();
  Explosion* blast = Blast(centre, 240.0f);
  ASSERT_NE(blast, nullptr);
  ASSERT_EQ(blast->m_damage, 3);
  int reached = 0, spared = 0;
  for (const auto& [component, health] : before) {
    const float distance = Vector3::Distance(centre, component->GetTransform().Position());
    SCOPED_TRACE(component->GetGameObject().Name() + " at " + std::to_string(distance));
    EXPECT_EQ(component->m_health, health - (distance < 120.0f ? 1 : 0));
    (distance < 120.0f ? reached : spared) += 1;
  }
  EXPECT_GE(reached, 2) << "the nacelle and the one inboard of it";
  EXPECT_GE(spared, 1) << "the other wing's nacelles lie outside half the radius";
  EXPECT_EQ(Scorecard::LevelCritHits(), crits + static_cast<int>(before.size()));
  EXPECT_EQ(target->State(), State::stunned);

  // A blast that fells the last parts kills the target, which is then not stunned.
  for (const auto& ref : target->m_components) ref->m_health = 1;
  Blast(target->GetTransform().Position() + Vector3(0, 0, -100), 100000.0f);
  for (const auto& ref : target->m_components) EXPECT_TRUE(ref->Destroyed()) << ref->GetGameObject().Name();
  EXPECT_EQ(target->State(), State::dying);
  GameSettings::GodMode(false);
}

TEST_F(BlastTest, AnExplosionWithoutAWaveOrWithoutDamageOnlyThrowsDebris) {
  FXManager::Purge();
  Explosion* blast = Blast(Vector3(0, 100, 2000), 1000.0f);
  ASSERT_NE(blast, nullptr);
  EXPECT_GE(LiveEffects<ExplosionDebris>().size(), 3u);
}

TEST_F(BlastTest, ThreePiecesOfDebrisAlwaysAFourthAboutHalfTheTimeAFifthHardlyEver) {
  engine::Random::InitState(77);
  std::map<std::size_t, int> histogram;
  constexpr int c_Blasts = 400;
  for (int i = 0; i < c_Blasts; ++i) {
    FXManager::Purge();
    engine::Transform* effect = FXManager::AddFXAtPosition(FXManager::FxType::BigExplosion, Vector3(0, 100, 2000));
    ASSERT_NE(effect, nullptr);
    Step();  // it plays at its first frame out of the pool
    ++histogram[LiveEffects<ExplosionDebris>().size()];
  }
  EXPECT_EQ(histogram.begin()->first, 3u) << "never fewer than three";
  EXPECT_NEAR(static_cast<double>(histogram[4] + histogram[5]) / c_Blasts, 0.5, 0.08);
  EXPECT_LT(histogram[5], c_Blasts / 50);
  EXPECT_EQ(histogram.rbegin()->first <= 5u, true);
}

TEST_F(BlastTest, DebrisFliesLandsOnTheSeaWithOneSplashAndGoesFiveSecondsLater) {
  LoadAndLaunchWave(1);
  FXManager::Purge();
  engine::Transform* debris = FXManager::AddFXAtPosition(FXManager::FxType::ExplosionDebris, Vector3(0, 200, 1500));
  ASSERT_NE(debris, nullptr);
  auto* piece = debris->GetGameObject().GetComponent<ExplosionDebris>();
  ASSERT_NE(piece, nullptr);
  const float scale = debris->LocalScale().x;
  EXPECT_GE(scale, 2.0f);
  EXPECT_LE(scale, 5.0f);
  const float y0 = debris->Position().y;
  Step(10);
  EXPECT_LT(debris->Position().y, y0) << "it falls";
  int frames = 0;
  while (!piece->Impacted() && frames < 50 * 15) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(piece->Impacted()) << "it reached the floor within its 15 s";
  EXPECT_LE(debris->Position().y, World::Floor() + 1.0f);
  EXPECT_FLOAT_EQ(debris->LocalScale().x, ExplosionDebris::c_landedScale);
  ASSERT_EQ(World::GetSurfaceTag(debris->Position()), "Water") << "the test drops it over the sea";
  EXPECT_EQ(LiveEffects<ExplosionFX>().size() >= 1u, true);
  int splashes = 0;
  for (ExplosionFX* fx : LiveEffects<ExplosionFX>())
    splashes += fx->GetGameObject().Name().find("WaterSplash") != std::string::npos;
  EXPECT_EQ(splashes, 1);
  const float z = debris->Position().z;
  StepSeconds(2.0f);
  EXPECT_GT(debris->Position().z, z + 0.9f * 2.0f * World::GroundSpeed()) << "drifting with the ground";
  EXPECT_TRUE(FXManager::Instance()->GetPool()->IsSpawned(debris->GetGameObject()));
  StepSeconds(3.2f);
  EXPECT_FALSE(FXManager::Instance()->GetPool()->IsSpawned(debris->GetGameObject())) << "gone 5 s after landing";
}

TEST_F(BlastTest, AnExplosionDriftsWithTheSceneryAndReturnsBeyondTheFarthestDistance) {
  engine::Transform* effect = FXManager::AddFXAtPosition(FXManager::FxType::FlakBurst, Vector3(0, 0, 1000));
  ASSERT_NE(effect, nullptr);
  auto* explosion = effect->GetGameObject().GetComponent<Explosion>();
  ASSERT_NE(explosion, nullptr);
  StepSeconds(1.5f);
  EXPECT_NEAR(explosion->m_currentOffsetSpeed.z, explosion->m_offsetSpeed.z * 0.5f, explosion->m_offsetSpeed.z * 0.02f)
      << "half its drift after half its ramp";
  EXPECT_GT(effect->Position().z, 1000.0f);
  effect->SetPosition(Vector3(0, 0, FXManager::MaxDistance + 10.0f));
  Step();
  EXPECT_FALSE(FXManager::Instance()->GetPool()->IsSpawned(effect->GetGameObject()));
}

// --- Flak -------------------------------------------------------------------------------------

TEST_F(BlastTest, FlakDamageRisesFromOneToThreeWithTheLevel) {
  struct Case {
    int level;
    float damage;
  };
  for (const Case& c : {Case{0, 1.0f}, Case{3, 1.0f + 2.0f / 3.0f}, Case{9, 3.0f}}) {
    Get(T::FlakAttack).Level(c.level);
    EXPECT_NEAR(FlakAttack::DamageCaused(), c.damage, 1e-5) << c.level;
  }
  EXPECT_FLOAT_EQ(FlakAttack::Duration(), 2.5f);
}

TEST_F(BlastTest, ABarrageWalksSixPlanesInOneAndAHalfSecondsHittingEachOnce) {
  std::vector<EnemyPlane*> planes = FlyingPlanes(6);
  ASSERT_EQ(planes.size(), 6u);
  Get(T::FlakAttack).Level(3);
  const float damage = FlakAttack::DamageCaused();
  std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  // Only these six in the list, and every one listed twice.
  wave->m_planes.clear();
  for (EnemyPlane* plane : planes) {
    plane->m_health = 50.0f;
    wave->m_planes.emplace_back(plane);
  }
  for (EnemyPlane* plane : planes) wave->m_planes.emplace_back(plane);
  FXManager::Purge();
  Use(T::FlakAttack);
  EXPECT_EQ(Get(T::FlakAttack).Level(), 3) << "sized by the level before the use";
  std::vector<float> firstHitAt(planes.size(), -1.0f);
  float t = 0.0f;
  int bursts = 0;
  for (int frame = 0; frame < 50 * 3; ++frame) {
    Step();
    t += static_cast<float>(c_Dt);
    for (std::size_t i = 0; i < planes.size(); ++i) {
      if (firstHitAt[i] < 0.0f && planes[i]->m_health < 50.0f) firstHitAt[i] = t;
    }
    bursts = std::max(bursts, static_cast<int>(LiveEffects<ExplosionFX>().size()));
  }
  int hit = 0;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    if (firstHitAt[i] < 0.0f) continue;
    ++hit;
    EXPECT_NEAR(planes[i]->m_health, 50.0f - damage, 1e-4) << "plane " << i << " hit once";
    // Plane k is reached 0.25 s after plane k − 1: the sixth at 1.25 s, the pass over at 1.5 s.
    EXPECT_NEAR(firstHitAt[i], 0.25f * static_cast<float>(i), 0.05f) << "plane " << i;
  }
  EXPECT_GE(hit, 3) << "three in four are hit";
  EXPECT_LT(hit, 6 + 1);
  EXPECT_GE(bursts, 5) << "the bursts hang in the sky as they go off";
}

TEST_F(BlastTest, ABarrageWithoutAWaveShowsItsTenBurstsAndDamagesNothing) {
  ASSERT_EQ(EnemyPlaneMgr::CurrentWave(), nullptr);
  FXManager::Purge();
  int spawned = 0;
  const auto countBursts = [&] {
    int n = 0;
    for (ExplosionFX* fx : LiveEffects<ExplosionFX>())
      n += fx->GetGameObject().Name().find("FlakBurst") != std::string::npos;
    return n;
  };
  FlakAttack::Play();
  for (int frame = 0; frame < 50 * 2.5 + 2; ++frame) {
    spawned = std::max(spawned, countBursts());
    Step();
  }
  EXPECT_EQ(spawned, FlakAttack::BurstCount) << "each burst lasts longer than the barrage";
}

// --- The player's rockets -----------------------------------------------------------------------

TEST_F(BlastTest, RocketsLeaveFromTheSpawnPointsInTurnWithARadiusByLevel) {
  Powerup& pup = Get(T::Rockets);
  const float resource = pup.m_resource;
  Use(T::Rockets);
  std::vector<Rocket*> rockets = LiveRockets();
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_FLOAT_EQ(rockets[0]->m_damageRadius, 1200.0f);
  const Vector3 left = Player::Instance()->m_rocketSpawnPoints[0]->Position();
  EXPECT_NEAR(Vector3::Distance(rockets[0]->GetTransform().Position(), left), 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(pup.m_resource, resource - 1.0f);
  Step(2);
  pup.Level(9);
  Use(T::Rockets);
  Rocket* second = nullptr;
  for (Rocket* rocket : LiveRockets()) second = rocket != rockets[0] ? rocket : second;
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->m_damageRadius, 2400.0f);
  const Vector3 right = Player::Instance()->m_rocketSpawnPoints[1]->Position();
  EXPECT_NEAR(Vector3::Distance(second->GetTransform().Position(), right), 0.0f, 1.0f);
  // A rocket that meets nothing is gone after 10 s.
  StepSeconds(Rocket::MaxLifetime + 0.5f);
  EXPECT_TRUE(LiveRockets().empty());
}

TEST_F(BlastTest, AFastRocketStrikesAPlaneInItsPathOnceAndItsBlastPlaysOnce) {
  std::vector<EnemyPlane*> planes = FlyingPlanes(2);
  ASSERT_EQ(planes.size(), 2u);
  const Vector3 left = Player::Instance()->m_rocketSpawnPoints[0]->Position();
  // Two planes on top of each other: the rocket touches both in one step.
  for (EnemyPlane* plane : planes) {
    plane->m_health = 50.0f;
    Place(*plane, left + Vector3(0, -20, 900));  // on the rocket's line once it has dropped off its rail
  }
  FXManager::Purge();
  Rocket* rocket = Rocket::SpawnFriendly(1200.0f);
  ASSERT_NE(rocket, nullptr);
  rocket->m_speed = rocket->m_maxSpeed;
  // Long frames: 0.1 s at 2000 units a second is 200 units a frame, many times a plane's depth.
  for (int frame = 0; frame < 8; ++frame) {
    for (EnemyPlane* plane : planes) Place(*plane, left + Vector3(0, -20, 900));
    m_engine->StepFrame(0.1);
  }
  EXPECT_TRUE(LiveRockets().empty()) << "it struck";
  std::vector<Explosion*> blasts;
  for (Explosion* blast : LiveEffects<Explosion>()) {
    if (blast->GetGameObject().Name().find("RocketExplosion") != std::string::npos) blasts.push_back(blast);
  }
  ASSERT_EQ(blasts.size(), 1u) << "one burst for two colliders";
  EXPECT_EQ(blasts[0]->PlayCount(), 1);
  EXPECT_FLOAT_EQ(blasts[0]->m_radius, 1200.0f);
  for (EnemyPlane* plane : planes) EXPECT_LT(plane->m_health, 50.0f) << "both in the blast";
  Step(10);
  EXPECT_EQ(blasts[0]->PlayCount(), 1) << "no second play at its first frame";
}

TEST_F(BlastTest, AnAutoPlayingRocketBlastStillPlaysOnceWithTheRocketsRadius) {
  std::shared_ptr<engine::Template> tmpl = FXManager::GetFXPrefab(FXManager::FxType::RocketExplosion);
  ASSERT_NE(tmpl, nullptr);
  engine::Transform* effect = FXManager::AddFXAtPosition(FXManager::FxType::RocketExplosion, Vector3(0, 0, 3000));
  auto* explosion = effect->GetGameObject().GetComponent<Explosion>();
  FXManager::Despawn(effect);
  explosion->m_autoPlay = true;  // as a template written with auto-play would be
  effect = FXManager::AddFXAtPosition(FXManager::FxType::RocketExplosion, Vector3(0, 0, 3000));
  explosion->m_radius = 2400.0f;
  explosion->Play();
  Step(3);
  EXPECT_EQ(explosion->PlayCount(), 1);
  EXPECT_FLOAT_EQ(explosion->m_radius, 2400.0f);
}

TEST_F(BlastTest, WithoutSpawnPointsOrTemplatesNoRocketIsLaunchedAndNothingBreaks) {
  Player::Instance()->m_rocketSpawnPoints.clear();
  test::LogCapture log;
  EXPECT_EQ(Rocket::SpawnFriendly(1200.0f), nullptr);
  EXPECT_TRUE(log.Contains("no rocket spawn points"));
  engine::RoutineHandle use = Use(T::Rockets);
  Step(2);
  EXPECT_FALSE(use.IsRunning());
  EXPECT_TRUE(LiveRockets().empty());
  engine::GameObject* point = engine::GameObject::Create("Point");
  EXPECT_EQ(Rocket::Spawn(nullptr, point->GetTransform()), nullptr);
}

// --- Enemy rockets and launchers ----------------------------------------------------------------

TEST_F(BlastTest, AnEnemyRocketSteersToTheCentreCostsAShieldAndHoldsTheWaveUntilItIsGone) {
  LoadAndLaunchWave(1);
  std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  // Every plane launched and gone: only the rocket keeps the wave open.
  GameSettings::GodMode(true);
  for (int frame = 0; frame < 50 * 120 && wave->m_launchedPlanes < wave->PlaneCount(); ++frame) Step();
  ASSERT_GE(wave->m_launchedPlanes, wave->PlaneCount());
  GameSettings::GodMode(false);
  for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) plane->DespawnPlane();
  Step();
  ASSERT_EQ(GameState::State(), e_GameState::InCombat);
  Player::Health(GameSettings::PlayerHP);
  const int shields = Player::Health();
  engine::GameObject* launcher = engine::GameObject::Create("Launcher");
  launcher->GetTransform().SetPosition(Vector3(250, 300, 2500));
  launcher->GetTransform().SetForward(Vector3(0, 0, -1));
  Rocket* rocket =
      Rocket::Spawn(PrefabManager::GetPrefab(PrefabManager::e_Prefab::EnemyRocket), launcher->GetTransform());
  ASSERT_NE(rocket, nullptr);
  EXPECT_FALSE(rocket->m_friendly);
  const float x0 = rocket->GetTransform().Position().x;
  Step();
  // 250 to the side: toward the centre at half its top speed.
  EXPECT_NEAR(x0 - rocket->GetTransform().Position().x, 0.5f * rocket->m_maxSpeed * static_cast<float>(c_Dt), 0.5f);
  StepSeconds(2.0f);
  EXPECT_TRUE(wave->Active()) << "a rocket in flight holds the wave";
  EXPECT_EQ(GameState::State(), e_GameState::InCombat);
  int frames = 0;
  while (!LiveRockets().empty() && frames < 50 * 20) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(LiveRockets().empty()) << "it reached the player";
  EXPECT_NEAR(rocket->GetTransform().Position().x, 0.0f, 1.0f) << "on the centre line";
  EXPECT_EQ(Player::Health(), shields - 1);
  EXPECT_FALSE(wave->Active());
  StepSeconds(1.5f);
  EXPECT_EQ(GameState::State(), e_GameState::WaveComplete) << "the wave ends once the rocket is gone";
}

TEST_F(BlastTest, ADropOfNoTimeAndALongFrameNeitherBreakNorOvershootTheFlight) {
  engine::GameObject* launcher = engine::GameObject::Create("Launcher");
  launcher->GetTransform().SetPosition(Vector3(250, 300, 4000));
  launcher->GetTransform().SetForward(Vector3(0, 0, -1));
  std::shared_ptr<engine::Template> tmpl = PrefabManager::GetPrefab(PrefabManager::e_Prefab::EnemyRocket);
  Rocket* rocket = Rocket::Spawn(tmpl, launcher->GetTransform());
  ASSERT_NE(rocket, nullptr);
  const float drop = rocket->m_dropDistance;
  ASSERT_GT(drop, 0.0f);
  rocket->Despawn();
  // The same copy again, now with a drop of no time: it drops at once, by its distance.
  rocket->m_dropTime = 0.0f;
  ASSERT_EQ(Rocket::Spawn(tmpl, launcher->GetTransform()), rocket);
  Step();
  const Vector3 at = rocket->GetTransform().Position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  EXPECT_NEAR(at.y, 300.0f - drop, 0.5f);
  // Long frames (hitches, each as long as the clock lets a frame be) at a high top speed: the
  // steering stops at the centre line, never past it.
  rocket->m_maxSpeed = 3000.0f;
  m_engine->StepFrame(1.0);
  EXPECT_GE(rocket->GetTransform().Position().x, 0.0f);
  EXPECT_LT(rocket->GetTransform().Position().x, 250.0f);
  for (int frame = 0; frame < 5 && !LiveRockets().empty(); ++frame) {
    const float x = rocket->GetTransform().Position().x;
    m_engine->StepFrame(1.0);
    EXPECT_GE(rocket->GetTransform().Position().x, 0.0f) << "never past the centre line";
    EXPECT_LE(rocket->GetTransform().Position().x, x);
    EXPECT_LE(rocket->m_speed, rocket->m_maxSpeed);
  }
}

TEST_F(BlastTest, AnEnemyRocketThatMissesEverythingIsGoneAfterItsLifetime) {
  engine::GameObject* launcher = engine::GameObject::Create("Launcher");
  launcher->GetTransform().SetPosition(Vector3(0, 300, 2500));
  launcher->GetTransform().SetForward(Vector3(0, 1, 0));  // straight up: it never reaches the player
  Rocket* rocket =
      Rocket::Spawn(PrefabManager::GetPrefab(PrefabManager::e_Prefab::EnemyRocket), launcher->GetTransform());
  ASSERT_NE(rocket, nullptr);
  StepSeconds(rocket->m_maxEnemyLifetime + 0.5f);
  EXPECT_TRUE(LiveRockets().empty());
}

TEST_F(BlastTest, ALauncherFiresAtItsRateNeverEveryFrameAndStopsOnceInactive) {
  struct Case {
    float delay;
    float frequency;
    float mult;
    int rocketsIn4s;
  };
  const Case cases[] = {{1.0f, 1.0f, 1.0f, 4}, {0.5f, 1.0f, 2.0f, 2}, {0.0f, 0.0f, 1.0f, 8}, {0.0f, 1.0f, 0.0f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << " " << c.frequency << " " << c.mult);
    engine::GameObject* object = engine::GameObject::Create("RocketLauncher");
    object->GetTransform().SetPosition(Vector3(0, 5000, 2500));
    object->GetTransform().SetForward(Vector3(0, 1, 0));
    auto* launcher = object->AddComponent<RocketLauncher>();
    launcher->m_launchDelay = c.delay;
    launcher->m_launchFreq = c.frequency;
    launcher->m_freqMult = c.mult;
    launcher->OnSpawned();
    const std::size_t before = LiveRockets().size();
    StepSeconds(3.99f);
    EXPECT_EQ(static_cast<int>(LiveRockets().size() - before), c.rocketsIn4s);
    launcher->m_active = false;
    const std::size_t after = LiveRockets().size();
    StepSeconds(2.0f);
    EXPECT_LE(LiveRockets().size(), after) << "no launch once inactive";
    engine::Object::Destroy(object);
    for (Rocket* rocket : LiveRockets()) rocket->Despawn();
    Step();
  }
}

}  // namespace
