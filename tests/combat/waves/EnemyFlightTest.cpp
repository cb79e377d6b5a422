// Enemy aircraft in flight: a headless wave of fighters from the start box to the pass line,
// the rationed attack runs, the weave's worked cases, homing bombers, throttle control, stun,
// the fly-by fade, the scale by distance and what passing the player costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "WavesFixture.h"
#include "combat/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SpawnPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using waves_test::WavesTest;
using S = EnemyPlane::e_state;

// Flies enemy planes through approach, attack, stun and pass, and checks state, forces, scale,
// sound and the player's health. Planes come from the shared pool facing -z, toward the player; a
// test then either steps frames of 0.02 s and watches the state change, or sets fields and calls
// one flight method directly to check a single result. The constructor gives the player 5 health
// and puts the game in combat before a test body runs. Boxes must be set up before a plane that
// aims at them is spawned, and the static game mode has to be put back by a test that changes it.
class EnemyFlightTest : public WavesTest {
 protected:
  EnemyFlightTest() {
    LoadSounds();
    Player::Health(5);
    GameState::State(e_GameState::InCombat);
  }

  // A copy of a model's template taken from the plane pool, facing the player.
  static EnemyPlane* SpawnPlane(const std::string& model, const engine::Vector3& at) {
    engine::GameObject* copy =
        EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab(model), at, engine::Quaternion::Euler(0, 180, 0));
    // An ASSERT cannot be used in a function that returns a value, so a failed spawn is recorded
    // here and null goes back to the caller.
    EXPECT_NE(copy, nullptr);
    return copy ? copy->GetComponent<EnemyPlane>() : nullptr;
  }
  static engine::Vector3 Position(EnemyPlane* plane) { return plane->GetTransform().Position(); }
};

TEST_F(EnemyFlightTest, FighterWaveFliesInRationsItsAttacksWeavesAndCostsAShieldPerPass) {
  LoadSpawnBoxes();
  EnemyPlaneMgr::WaveNumber(1);
  EnemyPlaneMgr::Instance()->CreatePool();
  auto wave = std::make_shared<Wave>(1);  // three ME109s
  EnemyPlaneMgr::CurrentWave(wave);
  std::vector<engine::Vector3> starts;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane* plane) { starts.push_back(Position(plane)); });
  EnemyPlaneMgr::LaunchWave();

  std::map<EnemyPlane*, double> attackStarts;
  std::map<EnemyPlane*, float> passedAt, widestWeave;
  const int frames = StepUntil(
      [&] {
        for (const auto& ref : wave->m_planes) {
          EnemyPlane* plane = ref.Get();
          if (!plane) continue;
          widestWeave[plane] = std::max(widestWeave[plane], std::fabs(Position(plane).x));
          if (plane->State() == S::attacking && !attackStarts.count(plane)) {
            attackStarts[plane] = engine::Time::TimeAsDouble();
            EXPECT_LE(Position(plane).z, 1000.0f);
          }
          if (plane->State() == S::passed && !passedAt.count(plane)) passedAt[plane] = Position(plane).z;
        }
        return GameState::State() == e_GameState::WaveComplete;
      },
      30000);
  Wave::OnPlaneLaunched.Unsubscribe(token);
  ASSERT_EQ(GameState::State(), e_GameState::WaveComplete) << "after " << frames << " frames";
  // Read now: once the wave is over the between-wave flow gives a hurt player a shield back.
  const int healthAtWaveEnd = Player::Health();

  const engine::Bounds box = EnemyPlaneMgr::StartBox()->GetBounds();
  ASSERT_EQ(starts.size(), 3u);
  for (const engine::Vector3& p : starts) {
    EXPECT_TRUE(p.x >= box.Min().x && p.x <= box.Max().x && p.z >= box.Min().z && p.z <= box.Max().z);
  }
  ASSERT_EQ(attackStarts.size(), 3u) << "every fighter made its attack run";
  std::vector<double> times;
  for (const auto& [plane, t] : attackStarts) times.push_back(t);
  std::sort(times.begin(), times.end());
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 3.0 - 1e-6);
  ASSERT_EQ(passedAt.size(), 3u);
  Step(260);  // the last plane to pass goes back to the pool 5 s after passing
  for (const auto& [plane, z] : passedAt) {
    EXPECT_LT(z, -200.0f);
    EXPECT_GT(widestWeave[plane], 150.0f) << "the fighter weaved toward the attack boxes";
    EXPECT_EQ(plane->State(), S::despawned) << "back in the pool 5 s after passing";
    EXPECT_FALSE(EnemyPlaneMgr::Pool()->IsSpawned(plane->GetGameObject()));
  }
  EXPECT_EQ(healthAtWaveEnd, 2) << "one shield per passing attacker";
  EXPECT_LT(frames, 30000);
}

TEST_F(EnemyFlightTest, WeaveWorkedCases) {
  LoadSpawnBoxes();
  EnemyPlane* plane = SpawnPlane("ME109", {0, 0, 3000});
  ASSERT_NE(plane, nullptr);
  plane->SetEnabled(false);  // only the forces of the Weaving call below
  engine::Rigidbody* body = plane->m_rigidbody.Get();
  body->SetDrag(0.0f);
  body->SetAngularDrag(0.0f);
  const AirplaneSpec& spec = plane->Spec();
  plane->WeaveSpeed(1.5f);
  const float dt = engine::Time::FixedDeltaTime();

  struct Case {
    float roll;
    float lateralShare;  // of WeavePower × the pull × ratio × weave speed
    float torqueShare;   // along +forward, of RollPower × weave speed per unit of mass
  };
  // Level: no lateral force, full roll. 10°: banked the right way, 10/45 of the force, roll at
  // 2/3 less the levelling 10/180 × 2. 350°: banked the other way, full roll plus levelling.
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f}, {10.0f, 10.0f / 45.0f, 2.0f / 3.0f - 20.0f / 180.0f}, {350.0f, 0.0f, 1.0f + 20.0f / 180.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    plane->GetTransform().SetPositionAndRotation({0, 0, 3000}, engine::Quaternion::Euler(0, 180, c.roll));
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
    plane->m_weaveTargetPos = {300, 0, 3000};  // on the plane's +x side
    plane->m_weaveDistance = 300.0f / 0.9f;    // ratio 0.9
    plane->Weaving();
    EXPECT_EQ(plane->m_weaveTargetPos.x, 300.0f) << "no re-target: 300 units away";
    Step(1);
    const engine::Vector3 force = body->Velocity() * (body->Mass() / dt);
    const float lateral = spec.WeavePower * EnemyPlane::WeavePull * 0.9f * 1.5f * c.lateralShare;
    EXPECT_NEAR(force.x, lateral, 1e-2f + lateral * 1e-3f);
    EXPECT_NEAR(force.y, 0.0f, 1e-2f);
    const engine::Vector3 forward = plane->GetTransform().Forward();
    const float spin = engine::Vector3::Dot(body->AngularVelocity(), forward);
    // The roll torques scale with the mass, as the body's inertia does: a heavy template rolls alike.
    const float torquePerMass = spin * body->InertiaTensor().z / body->Mass() / dt;
    EXPECT_NEAR(torquePerMass, spec.RollPower * 1.5f * c.torqueShare, 0.02f * spec.RollPower);
  }
}

// How the weave looks through the shipped templates and the real physics: a light fighter jinks
// between the attack boxes (about 80 u/s sideways in the first waves, 250 at the top weave speed)
// and a bomber lumbers toward its end box. The band is the 90th percentile of the sideways speed
// over 40 s of approach; a plain pull on today's heavier templates gave the fighter 14 and 45.
TEST_F(EnemyFlightTest, FightersJinkSidewaysAndBombersLumber) {
  LoadSpawnBoxes();
  const struct {
    const char* model;
    float weaveSpeed;
    float low, high;  // u/s, the band of the sideways speed
  } cases[] = {
      {"ME109", 1.5f, 60.0f, 130.0f},
      {"ME109", 5.0f, 150.0f, 330.0f},
      {"HE111", 1.5f, 5.0f, 80.0f},
      {"HE111", 5.0f, 5.0f, 80.0f},  // the weave speed is the fighters' alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " at weave speed " + std::to_string(c.weaveSpeed));
    EnemyPlaneMgr::s_lastAttackTime = 1e9f;  // no attack run: the whole approach weaves
    EnemyPlane* plane = SpawnPlane(c.model, {-300, 150, 4800});
    ASSERT_NE(plane, nullptr);
    plane->WeaveSpeed(c.weaveSpeed);
    std::vector<float> sideways;
    float widest = 0.0f;
    for (int frame = 0; frame < 2000 && plane->State() == S::approaching; ++frame) {
      Step(1);
      sideways.push_back(std::fabs(plane->m_rigidbody->Velocity().x));
      widest = std::max(widest, std::fabs(Position(plane).x));
    }
    ASSERT_EQ(sideways.size(), 2000u) << "still approaching";
    std::sort(sideways.begin(), sideways.end());
    const float p90 = sideways[sideways.size() * 9 / 10];
    EXPECT_GE(p90, c.low);
    EXPECT_LE(p90, c.high);
    EXPECT_LT(widest, 1400.0f) << "it stays near its boxes, in the gunner's view";
    plane->DespawnPlane();
  }
}

// Follows the box index through two picks on each of six planes, so that either box has a chance
// to come first. The index names the box for the next pick: starting at 0, the first target lies
// in box 0 and the index becomes 1, then the second target lies in box 1.
TEST_F(EnemyFlightTest, FirstWeaveTargetComesFromTheCoinFlipBoxThenBoxesAlternate) {
  LoadSpawnBoxes();
  for (int i = 0; i < 6; ++i) {
    EnemyPlane* plane = SpawnPlane("FW190", {0, 100, 3000});
    ASSERT_NE(plane, nullptr);
    const int first = plane->m_weaveEndBoxIdx;
    // An x of 0 marks a plane that has not picked a target yet.
    ASSERT_EQ(plane->m_weaveTargetPos.x, 0.0f);
    plane->UpdateWeaveTargetPos();
    plane->Weaving();
    const engine::Bounds box = EnemyPlaneMgr::AttackBoxes()[static_cast<std::size_t>(first)]->GetBounds();
    EXPECT_TRUE(plane->m_weaveTargetPos.x >= box.Min().x && plane->m_weaveTargetPos.x <= box.Max().x);
    EXPECT_EQ(plane->m_weaveEndBoxIdx, 1 - first);
    // Reaching the target (closer than 100) picks one in the other box.
    plane->GetTransform().SetPosition({plane->m_weaveTargetPos.x + 50, plane->m_weaveTargetPos.y, 3000});
    plane->UpdateWeaveTargetPos();
    plane->Weaving();
    const engine::Bounds other = EnemyPlaneMgr::AttackBoxes()[static_cast<std::size_t>(1 - first)]->GetBounds();
    EXPECT_TRUE(plane->m_weaveTargetPos.x >= other.Min().x && plane->m_weaveTargetPos.x <= other.Max().x);
    // Weaving divides by this distance, so a bad value here would spread into the forces.
    EXPECT_TRUE(std::isfinite(plane->m_weaveDistance));
    plane->DespawnPlane();
  }
}

// With the plane on its target and a full distance of 0, the weave ratio would be 0 / 0. A NaN
// force would stay in the body's velocity from then on, so one step is enough to reveal it.
TEST_F(EnemyFlightTest, PlaneOnItsOwnTargetGetsNoNaNForce) {
  EnemyPlane* plane = SpawnPlane("ME109", {0, 0, 3000});  // no attack boxes: the target never moves
  ASSERT_NE(plane, nullptr);
  plane->SetEnabled(false);
  plane->m_weaveTargetPos = {0, 0, 3000};
  plane->m_weaveDistance = 0.0f;
  plane->Weaving();
  Step(1);
  const engine::Vector3 v = plane->m_rigidbody->Velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_TRUE(std::isfinite(plane->m_rigidbody->AngularVelocity().z));
}

// A single end box at x = -800 serves both sides: the plane's own x decides the sign and the box
// only the size, so a start at 600 leads to +800 and one at -600 to -800.
TEST_F(EnemyFlightTest, BombersEndOnTheirOwnSide) {
  engine::GameObject* root = engine::GameObject::Create("Boxes");
  engine::GameObject* holder = engine::GameObject::Create("BomberEndBoxes", &root->GetTransform());
  engine::GameObject* end = engine::GameObject::Create("End", &holder->GetTransform());
  end->GetTransform().SetPosition({-800, 300, 0});
  auto* box = end->AddComponent<engine::BoxCollider>();
  // The box is almost a point, so a target picked inside it can be compared with exact
  // coordinates.
  box->SetSize({0.001f, 0.001f, 0.001f});
  box->SetEnabled(false);
  // Must come before the spawns, because the planes already have their end target when they leave
  // the pool.
  EnemyPlaneMgr::InitBoxes(&root->GetTransform());
  EnemyPlane* right = SpawnPlane("HE111", {600, 0, 4000});
  EXPECT_NEAR(right->m_weaveTargetPos.x, 800.0f, 0.01f);
  EXPECT_NEAR(right->m_weaveTargetPos.y, 300.0f, 0.01f);
  EnemyPlane* left = SpawnPlane("G4M", {-600, 0, 4000});
  EXPECT_NEAR(left->m_weaveTargetPos.x, -800.0f, 0.01f);
  EnemyPlane* centre = SpawnPlane("V1", {0, 0, 4000});
  EXPECT_NEAR(centre->m_weaveTargetPos.x, 800.0f, 0.01f) << "x = 0 counts as the positive side";
  EXPECT_FLOAT_EQ(right->m_farScale, 0.1f);
}

// Calls the approach step directly with no frames between, so the plane stays at z = 4000 and only
// the changed fields alter the throttle. The base value there is 0.5 × 4000 / 5000 = 0.4.
TEST_F(EnemyFlightTest, ThrottleSlowsTheApproach) {
  EnemyPlane* plane = SpawnPlane("ME109", {0, 0, 4000});
  plane->m_currentSpeed = 0.0f;
  plane->Approaching();
  EXPECT_NEAR(plane->m_throttle, 0.4f, 1e-5f) << "0.5 at z = 5000 falling with the distance";
  plane->m_smoked = true;
  // Far over the top speed on purpose: the damaged throttle of 0.264 still applies, so smoke takes
  // precedence over the overspeed value of 0.1.
  plane->m_currentSpeed = 1000.0f;
  plane->Approaching();
  EXPECT_NEAR(plane->m_throttle, 0.4f * 0.66f, 1e-5f) << "a damaged plane flies at 66 %";
  plane->m_smoked = false;
  plane->Approaching();
  EXPECT_FLOAT_EQ(plane->m_throttle, 0.1f) << "over its top speed";
  plane->m_attackPlayer = false;
  plane->m_currentSpeed = 0.0f;
  plane->Approaching();
  EXPECT_FLOAT_EQ(plane->m_throttle, 1.0f);
  // A plane that never attacks passes by the approach step itself.
  plane->GetTransform().SetPosition({0, 0, -250});
  plane->Approaching();
  EXPECT_EQ(plane->State(), S::passed);
}

TEST_F(EnemyFlightTest, TwoPlanesAtTheAttackLineTakeTurns) {
  Step(200);  // 4 s since the level loaded: the first run may start
  EnemyPlane* first = SpawnPlane("ME109", {0, 0, 1000});
  EnemyPlane* second = SpawnPlane("ME109", {100, 0, 990});
  // The order of these calls decides the turn: the first plane to ask gets the run, although the
  // second is 10 units closer.
  first->Approaching();
  second->Approaching();
  EXPECT_EQ(first->State(), S::attacking);
  EXPECT_EQ(second->State(), S::approaching);
  Step(140);  // 2.8 s
  EXPECT_EQ(second->State(), S::approaching) << "even though it has flown closer";
  // Brings the wait to 155 frames or 3.1 s, just past the 3 s between attack runs; the check
  // before it was at 2.8 s.
  Step(15);
  EXPECT_EQ(second->State(), S::attacking);
}

// The end of the stun is bracketed: after 50 + 95 frames (2.9 s) the plane is still stunned, and
// 10 frames later (3.1 s) it approaches again.
TEST_F(EnemyFlightTest, StunHoldsThreeSecondsAndNeverRevivesTheDead) {
  EnemyPlane* plane = SpawnPlane("ME109", {0, 0, 3000});
  plane->State(S::stunned);
  EXPECT_EQ(plane->State(), S::stunned);
  EXPECT_FLOAT_EQ(plane->m_throttle, 0.0f);
  // Stunned, it drifts back away from the player (+z).
  const engine::Vector3 before = plane->m_rigidbody->Velocity();
  Step(50);
  EXPECT_GT(plane->m_rigidbody->Velocity().z, before.z + 50.0f);
  Step(95);
  EXPECT_EQ(plane->State(), S::stunned);
  Step(10);
  EXPECT_EQ(plane->State(), S::approaching);
  // Only approaching or attacking planes can be stunned.
  plane->State(S::passed);
  // The setter ignores a request that the current state does not allow, so the plane stays as it
  // was.
  plane->State(S::stunned);
  EXPECT_EQ(plane->State(), S::passed);

  EnemyPlane* doomed = SpawnPlane("BF110", {0, 0, 3000});
  doomed->State(S::stunned);
  doomed->ApplyDamage(10000.0f);
  EXPECT_EQ(doomed->State(), S::dying);
  // 3.2 s, long enough for the stun timer to run out while the plane is dying.
  Step(160);
  EXPECT_EQ(doomed->State(), S::dying) << "the stun ended after the plane died";
}

TEST_F(EnemyFlightTest, FlyByFadesTheEngineSoundOnceWithinAttackRange) {
  EnemyPlane* plane = SpawnPlane("ME109", {0, 0, 900});
  ASSERT_FALSE(plane->m_engines.empty());
  Engine* engine = plane->m_engines[0].Get();
  ASSERT_TRUE(engine->m_sound);
  Step(60);                  // the spawn fade-in is over
  plane->SetEnabled(false);  // hold the plane where it is
  const float volume = engine->m_sound->Volume();
  // Half volume is checked within 0.05, which means something only if the sound starts clearly
  // audible.
  ASSERT_GT(volume, 0.5f);
  // The plane is already at z = 900, inside attack range, and the change of state starts the fade.
  plane->State(S::attacking);
  Step(125);  // 2.5 s of the 5 s fade
  EXPECT_NEAR(engine->m_sound->Volume(), volume * 0.5f, 0.05f);
  // 255 frames or 5.1 s in all, just past the end of the fade.
  Step(130);
  EXPECT_LT(engine->m_sound->Volume(), 0.02f);
}

// The expected values fit a straight line from 1 at z = 0 to 0.25 at z = 5000, held at both ends:
// 2500 gives 1 - 0.75 × 0.5 = 0.625, while 6000 and -100 stay at the limits.
TEST_F(EnemyFlightTest, ScaleByDistance) {
  EnemyPlane* plane = SpawnPlane("ME109", {0, 0, 2500});
  plane->SetScale();
  EXPECT_NEAR(plane->GetTransform().LocalScale().x, 0.625f, 1e-5f);
  plane->GetTransform().SetPosition({0, 0, 6000});
  plane->SetScale();
  EXPECT_NEAR(plane->GetTransform().LocalScale().x, 0.25f, 1e-5f);
  plane->GetTransform().SetPosition({0, 0, -100});
  plane->SetScale();
  EXPECT_NEAR(plane->GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

// Takes a shield only if the plane is alive, was meant to attack and the mode is Arcade or
// Campaign. In every case the plane still ends as passed, whatever it costs.
TEST_F(EnemyFlightTest, PassingCostsAShieldOnlyWhenItShould) {
  struct Case {
    e_GameMode mode;
    bool alive;
    bool attacks;
    int shieldsLost;
  };
  const Case cases[] = {
      {e_GameMode::Arcade, true, true, 1},      {e_GameMode::Campaign, true, true, 1},
      {e_GameMode::Arcade, false, true, 0},     {e_GameMode::Arcade, true, false, 0},
      {e_GameMode::Competitive, true, true, 0}, {e_GameMode::Blitz, true, true, 0},
      {e_GameMode::Practice, true, true, 0},
  };
  LoadSpawnBoxes();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Set before the wave is built, so that the wave is created under the mode of the case.
    GameSettings::GameMode = c.mode;
    EnemyPlaneMgr::WaveNumber(1);
    auto wave = std::make_shared<Wave>(1);
    EnemyPlaneMgr::CurrentWave(wave);
    if (wave->Type() == Wave::e_waveType::Competitive) {
      // The match queue is not here yet; the plane is set up by hand as a launch would.
      wave->m_planePrefab = EnemyPlaneMgr::LoadPrefab("ME109");
    }
    EnemyPlane* plane = SpawnPlane("ME109", {0, 0, -150});
    plane->SetWave(wave);
    plane->m_attackPlayer = c.attacks;
    // Health is cleared directly, not through ApplyDamage, so the plane does not start dying and
    // can still reach the pass line.
    if (!c.alive) plane->m_health = 0.0f;
    Player::Health(5);
    plane->GetTransform().SetPosition({0, 0, -250});
    plane->State(S::attacking);
    // Called by hand so that just this plane's pass is handled, with no frame run for the rest of
    // the world.
    plane->FixedUpdate();
    EXPECT_EQ(plane->State(), S::passed);
    EXPECT_EQ(5 - Player::Health(), c.shieldsLost);
    plane->DespawnPlane();
  }
  // The mode is static and would otherwise carry over into later tests.
  GameSettings::GameMode = e_GameMode::Arcade;
}

}  // namespace
