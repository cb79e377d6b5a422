// How fast the shipped enemy planes fly, through their templates and the real physics: full
// throttle levels off at three times a row's top speed, a wave's planes approach at about their
// top speed and attack and pass within three times it, and a kill nudges a plane up a little
// before it falls to the floor instead of throwing it up and away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WavesFixture.h"
#include "engine/core/SpawnPool.h"
#include "engine/physics/Rigidbody.h"

namespace {

using waves_test::WavesTest;
using S = EnemyPlane::e_state;

// Full throttle levels off at this multiple of a row's MaxSpeed (the templates' drag is chosen
// for it); the approach holds about the top speed itself.
constexpr float c_TopSpeedMultiple = 3.0f;
constexpr float c_ApproachMultiple = 1.25f;

class FlightSpeedTest : public WavesTest {
 protected:
  FlightSpeedTest() {
    Player::Health(5);
    GameState::State(e_GameState::InCombat);
  }

  static EnemyPlane* SpawnPlane(const std::string& model, const engine::Vector3& at) {
    engine::GameObject* copy =
        EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab(model), at, engine::Quaternion::Euler(0, 180, 0));
    EnemyPlane* plane = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
    EXPECT_NE(plane, nullptr) << model;
    return plane;
  }

  // Every shipped aircraft that flies under forces (the static target and the V2 follow paths).
  static std::vector<std::string> ForceDrivenModels() {
    std::vector<std::string> models;
    for (const AirplaneSpec& spec : AirplaneSpec::Specs()) {
      const EnemyPlane::e_Class planeClass = spec.Class;
      if (planeClass != EnemyPlane::e_Class::Static && planeClass != EnemyPlane::e_Class::V2) {
        models.push_back(spec.PrefabName);
      }
    }
    return models;
  }

  static float Speed(EnemyPlane* plane) { return plane->m_rigidbody->Velocity().Magnitude(); }
  // Along the plane's nose: what the approach's throttle control holds (a weaving fighter slides
  // sideways on top of it).
  static float ForwardSpeed(EnemyPlane* plane) {
    return plane->GetTransform().InverseTransformDirection(plane->m_rigidbody->Velocity()).z;
  }
};

TEST_F(FlightSpeedTest, FullThrottleLevelsOffAtThreeTimesTopSpeed) {
  const std::vector<std::string> models = ForceDrivenModels();
  ASSERT_GE(models.size(), 15u);
  std::vector<EnemyPlane*> planes;
  for (std::size_t i = 0; i < models.size(); ++i) {
    // Far out and apart: nothing but the engine and the drag acts on them.
    EnemyPlane* plane = SpawnPlane(models[i], {1000.0f * static_cast<float>(i), 0, 60000});
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(plane->m_physicsDriven) << models[i];
    plane->State(S::attacking);
    planes.push_back(plane);
  }
  std::vector<float> fastest(planes.size(), 0.0f);
  for (int frame = 0; frame < 2000; ++frame) {  // 40 s, several times the drag's time constant
    Step(1);
    for (std::size_t i = 0; i < planes.size(); ++i) fastest[i] = std::max(fastest[i], Speed(planes[i]));
  }
  for (std::size_t i = 0; i < planes.size(); ++i) {
    SCOPED_TRACE(models[i]);
    const float top = planes[i]->Spec().MaxSpeed;
    EXPECT_EQ(planes[i]->State(), S::attacking);
    EXPECT_LE(fastest[i], c_TopSpeedMultiple * top * 1.01f);
    EXPECT_GE(Speed(planes[i]), 0.9f * c_TopSpeedMultiple * top) << "full throttle still outruns the top speed";
  }
}

// A mixed group from the start box at the fastest weave of the late waves: the approach holds
// about the top speed along the nose, the attack run and the climb-out after passing stay within three times it.
TEST_F(FlightSpeedTest, PlanesApproachAttackAndPassNearTheirTopSpeed) {
  LoadSpawnBoxes();
  const char* models[] = {"ME109", "JU88", "G4M", "V1"};  // light and heavy fighter, bomber, drone
  struct Track {
    EnemyPlane* plane;
    float approach = 0.0f;  // fastest, as a share of the row's top speed
    float attackOrPass = 0.0f;
    bool attacked = false;
  };
  std::vector<Track> tracks;
  float x = -900.0f;
  for (const char* model : models) {
    EnemyPlane* plane = SpawnPlane(model, {x, 150, 4800});
    ASSERT_NE(plane, nullptr);
    plane->WeaveSpeed(5.0f);
    tracks.push_back({plane});
    x += 600.0f;
  }
  const int frames = StepUntil(
      [&] {
        bool allGone = true;
        for (Track& t : tracks) {
          const float share = Speed(t.plane) / t.plane->Spec().MaxSpeed;
          const S state = t.plane->State();
          if (state == S::approaching) {
            t.approach = std::max(t.approach, ForwardSpeed(t.plane) / t.plane->Spec().MaxSpeed);
          }
          if (state == S::attacking || state == S::passed) t.attackOrPass = std::max(t.attackOrPass, share);
          t.attacked = t.attacked || state == S::attacking;
          allGone = allGone && state == S::despawned;
        }
        return allGone;
      },
      10000);
  for (const Track& t : tracks) {
    SCOPED_TRACE(t.plane->Spec().PrefabName);
    EXPECT_EQ(t.plane->State(), S::despawned) << "passed and back in the pool after " << frames << " frames";
    EXPECT_TRUE(t.attacked);
    EXPECT_GT(t.approach, 0.9f) << "the approach keeps up its top speed";
    EXPECT_LE(t.approach, c_ApproachMultiple);
    EXPECT_GT(t.attackOrPass, 1.2f) << "the attack run opens the throttle";
    EXPECT_LE(t.attackOrPass, c_TopSpeedMultiple);
  }
}

// Every shipped aircraft, killed in the middle of its approach: the kick-up lifts it a little,
// then it falls to the floor within a few seconds, close to where it died, never racing away.
TEST_F(FlightSpeedTest, KilledPlaneRisesALittleThenFallsToTheFloor) {
  LoadSpawnBoxes();
  World* world = engine::GameObject::Create("World01")->AddComponent<World>();
  world->m_floor = -300.0f;
  world->m_allowChutes = false;
  for (const std::string& model : ForceDrivenModels()) {
    SCOPED_TRACE(model);
    EnemyPlane* plane = SpawnPlane(model, {300, 150, 2300});
    ASSERT_NE(plane, nullptr);
    Step(25);  // in flight, weaving or homing
    const float top = plane->Spec().MaxSpeed;
    const engine::Vector3 killedAt = plane->GetTransform().Position();
    const float climbBefore = plane->m_rigidbody->Velocity().y;
    plane->ApplyDamage(100000.0f);  // not critical: it falls rather than bursting in the air
    ASSERT_EQ(plane->State(), S::dying);
    Step(1);
    const float kick = plane->m_rigidbody->Velocity().y - climbBefore;
    EXPECT_GT(kick, 0.0f) << "the kick-up lifts the plane";
    EXPECT_LT(kick, 0.75f * top) << "a nudge, not a throw";

    float highest = killedAt.y, furthest = killedAt.z, fastestAway = 0.0f;
    const int frames = StepUntil(
        [&] {
          const engine::Vector3 p = plane->GetTransform().Position();
          highest = std::max(highest, p.y);
          furthest = std::max(furthest, p.z);
          fastestAway = std::max(fastestAway, plane->m_rigidbody->Velocity().z);
          return plane->State() != S::dying;
        },
        500);
    EXPECT_LT(highest - killedAt.y, 30.0f) << "it rises a little";
    EXPECT_EQ(plane->State(), S::despawned) << "down on the floor within 5 s, after " << frames << " frames";
    EXPECT_FLOAT_EQ(plane->m_deathValue, 0.0f);
    EXPECT_LT(fastestAway, top) << "the reversed engine brakes the wreck; it does not race away";
    EXPECT_LT(furthest, killedAt.z + 500.0f);
  }
}

// A fighter stunned mid-approach (flak, an explosion) dips, loses way and drifts back from the
// player for the stun's three seconds, then weaves on from there: it stays within the height band
// of the attack boxes (y 120 +- 200) instead of sinking into the sea.
TEST_F(FlightSpeedTest, AStunnedFighterDipsAndStaysInItsAttackBand) {
  LoadSpawnBoxes();
  constexpr float c_AttackBandBottom = -80.0f;
  for (const char* model : {"ME109", "BF110", "A6M2b"}) {
    SCOPED_TRACE(model);
    EnemyPlane* plane = SpawnPlane(model, {0, 150, 2800});
    ASSERT_NE(plane, nullptr);
    Step(25);
    const float startY = plane->GetTransform().Position().y;
    plane->State(S::stunned);
    ASSERT_EQ(plane->State(), S::stunned);
    float lowest = startY;
    const int stunFrames = StepUntil([&] {
      lowest = std::min(lowest, plane->GetTransform().Position().y);
      return plane->State() != S::stunned;
    }, 1000);
    EXPECT_EQ(plane->State(), S::approaching) << "the stun ends after " << stunFrames << " frames";
    for (int frame = 0; frame < 500 && plane->State() == S::approaching; ++frame) {  // 10 s on
      Step(1);
      lowest = std::min(lowest, plane->GetTransform().Position().y);
    }
    EXPECT_LT(lowest, startY - 20.0f) << "the stun pushes a fighter down";
    EXPECT_GT(lowest, c_AttackBandBottom) << "a dip, not a dive into the sea";
    plane->DespawnPlane();
  }
}

}  // namespace
