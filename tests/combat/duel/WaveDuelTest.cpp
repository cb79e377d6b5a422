// A whole wave against the real guns: arcade wave 1 over its world, fought by a scripted gunner
// that aims only through the aiming objects (the touch-aim target that the view turns toward)
// and fires only through the gun's trigger. Every round is a pooled bullet flying with its drop
// and drift into the planes' trigger boxes; the kills must come from those contacts alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "DuelFixture.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"

namespace {

using engine::Vector3;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Where a round fired now along `direction` from `muzzle` is `t` seconds later: the bullet's
// flight in closed form (speed along the barrel, a drop and a drift toward +z that both grow
// linearly in speed, counted per frame as the bullet counts them).
Vector3 RoundAt(const Vector3& muzzle, const Vector3& direction, float t, float dt) {
  const float frames = t / dt;
  const float growth = dt * dt * frames * (frames + 1.0f) * 0.5f;  // Σ k·dt·dt for k = 1..frames
  return muzzle + direction * (GameSettings::BulletSpeed * t) +
         Vector3(0.0f, -Bullet::DropRate * growth, Bullet::FallbackRate * growth);
}

// The gunner: once a frame, the plane to shoot and where to point the guns so that a round meets
// it; the trigger held only while the guns already point within a few degrees of that, within
// range, and in bursts that keep the guns below the heat at which they slow down.
class ScriptedGunner {
 public:
  static constexpr float c_FireWithinDegrees = 2.0f;
  static constexpr float c_FiringRange = 2200.0f;  // units: farther out the planes are too small

  explicit ScriptedGunner(float dt) : m_dt(dt) {
    if (engine::GameObject* target = engine::GameObject::Find(TouchLook::c_TargetName)) {
      m_aimTarget.Reset(&target->GetTransform());
    }
    if (engine::GameObject* rotation = engine::GameObject::Find("InputRotation")) {
      m_aimObject.Reset(&rotation->GetTransform());
    }
  }
  bool Ready() const { return m_aimTarget && m_aimObject && Gun::Instance() && Gun::Instance()->m_pool; }

  void BeforeFrame() {
    Gun* gun = Gun::Instance();
    EnemyPlane* plane = ChooseTarget();
    if (!plane || !gun) {
      Gun::Firing(false);
      return;
    }
    const Vector3 muzzle = gun->m_pool->GetTransform().Position();
    const Vector3 direction = Lead(*plane, muzzle);
    // The view turns toward the target at its own rate; the guns follow the view.
    m_aimTarget->SetPosition(m_aimObject->Position() + direction * 100.0f);

    const engine::Transform* barrel = gun->m_guns[0].Get();
    const float off = barrel ? Vector3::Angle(barrel->Forward(), direction) : 180.0f;
    const float heat = Gun::Heat();
    if (heat >= 0.5f) m_resting = true;
    if (heat <= 0.1f) m_resting = false;
    const float range = (AimPoint(*plane) - muzzle).Magnitude();
    Gun::Firing(!m_resting && off <= c_FireWithinDegrees && range <= c_FiringRange);
  }

  // The plane's first engine, whose hits count double (the body's box around it takes the rounds
  // that miss it); the middle of the body's box on a plane without one.
  static Vector3 AimPoint(const EnemyPlane& plane) {
    for (const auto& engine : plane.m_engines) {
      if (const auto* sphere = engine ? engine->GetGameObject().GetComponent<engine::Collider>() : nullptr) {
        return sphere->GetWorldShape().center;
      }
    }
    const engine::Transform& body = plane.GetTransform();
    if (const auto* box = plane.GetGameObject().GetComponent<engine::BoxCollider>()) {
      return body.TransformPoint(box->Center());
    }
    return body.Position();
  }

 private:
  // The plane under fire stays the target while it lives in front; then the nearest in front.
  EnemyPlane* ChooseTarget() {
    auto shootable = [](const EnemyPlane* plane) {
      return plane && plane->IsAlive() && plane->Active() && AimPoint(*plane).z > 100.0f;
    };
    if (EnemyPlane* locked = m_locked.Get(); shootable(locked)) return locked;
    m_locked.Reset(nullptr);
    float nearest = std::numeric_limits<float>::max();
    for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
      if (!shootable(plane)) continue;
      const float distance = AimPoint(*plane).Magnitude();
      if (distance >= nearest) continue;
      nearest = distance;
      m_locked.Reset(plane);
    }
    return m_locked.Get();
  }

  // The barrel direction whose round meets the plane, if it flies on as it flies now: the flight
  // time is found by fixed-point steps (rounds are twenty times faster than the planes).
  Vector3 Lead(const EnemyPlane& plane, const Vector3& muzzle) const {
    const Vector3 at = AimPoint(plane);
    const engine::Rigidbody* body = plane.m_rigidbody.Get();
    const Vector3 velocity = body ? body->Velocity() : Vector3::Zero();
    Vector3 direction = (at - muzzle).Normalized();
    float t = (at - muzzle).Magnitude() / GameSettings::BulletSpeed;
    for (int i = 0; i < 6; ++i) {
      const Vector3 meet = at + velocity * t;
      // Aim so that the round's drop and drift carry it onto the meeting point.
      const Vector3 offset = RoundAt(Vector3::Zero(), Vector3::Zero(), t, m_dt);
      direction = (meet - offset - muzzle).Normalized();
      t = (meet - offset - muzzle).Magnitude() / GameSettings::BulletSpeed;
    }
    return direction;
  }

  float m_dt;
  engine::Ref<engine::Transform> m_aimTarget;
  engine::Ref<engine::Transform> m_aimObject;
  engine::Ref<EnemyPlane> m_locked;
  bool m_resting = false;
};

class WaveDuelTest : public duel_test::DuelWorldTest {
 protected:
  void SetUp() override {
    InputMode::Mode(e_inputMode::Touch);
    GameSettings::GodMode(false);
  }

  // One launch of a plane from the pool, and how that flight ended.
  struct Flight {
    engine::Ref<EnemyPlane> plane;
    float health = 0.0f;  // at launch
    bool shotDown = false;
    bool passed = false;
  };
};

TEST_F(WaveDuelTest, AScriptedGunnerShootsDownEveryFighterOfArcadeWaveOne) {
  test::LogCapture errors(engine::LogType::Error);
  constexpr int c_Wave = 1;
  ASSERT_EQ(Wave::GetType(c_Wave), Wave::e_waveType::Attack);
  ASSERT_EQ(Wave::GetWorldName(c_Wave), "World01");
  std::vector<Flight> flights;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane* plane) {
    Flight flight;
    flight.plane.Reset(plane);
    flight.health = plane->m_health;
    flights.push_back(flight);

  });
  ASSERT_NO_FATAL_FAILURE(LoadAndLaunchWave(c_Wave));
  const int shields = Player::Health();
  ScriptedGunner gunner(static_cast<float>(c_Dt));
  ASSERT_TRUE(gunner.Ready()) << "the aiming objects or the guns are missing";

  // Wave 1 is over in well under a minute of game time when every plane goes down; the bound
  // (four minutes) only stops a run that never ends.
  constexpr int c_MaxFrames = 60 * 50 * 4;
  int frames = 0;
  bool finite = true;
  for (; frames < c_MaxFrames && GameState::State() == e_GameState::InCombat; ++frames) {
    gunner.BeforeFrame();
    Step();
    for (Flight& flight : flights) {
      const EnemyPlane* plane = flight.plane.Get();
      if (!plane || flight.shotDown || flight.passed) continue;
      const EnemyPlane::e_state state = plane->State();
      flight.shotDown = !plane->IsAlive();
      flight.passed = state == EnemyPlane::e_state::passed;
      finite = finite && Finite(plane->GetTransform().Position()) && std::isfinite(plane->m_health);
    }
    for (engine::Transform* round : Gun::Instance()->m_pool->GetTransform().Children()) {
      finite = finite && Finite(round->Position());
    }
    finite = finite && std::isfinite(Gun::Heat());
    if (!finite) break;
  }
  Wave::OnPlaneLaunched.Unsubscribe(token);
  std::printf("[ duel     ] wave %d: %d planes in %d frames, %d rounds, %d hits (%d critical), %d kills\n", c_Wave,
              static_cast<int>(flights.size()), frames, Scorecard::LevelRoundsFired(), Scorecard::LevelHits(),
              Scorecard::LevelCritHits(), Scorecard::LevelKills());

  EXPECT_TRUE(finite) << "a position, a health or the heat went NaN at frame " << frames;
  ASSERT_EQ(GameState::State(), e_GameState::WaveComplete) << "the wave did not end within " << frames << " frames";
  const int planes = Wave::GetPlaneCount(c_Wave);
  ASSERT_EQ(static_cast<int>(flights.size()), planes);
  for (std::size_t i = 0; i < flights.size(); ++i) {
    EXPECT_TRUE(flights[i].shotDown) << "plane " << i + 1 << " was not shot down";
    EXPECT_FALSE(flights[i].passed) << "plane " << i + 1 << " got past the guns";
  }
  EXPECT_EQ(Player::Health(), shields) << "no plane got past, so no shield is lost";
  // Every kill came from hits the score card counted, and every hit from a round fired. A hit
  // takes 1 point, a critical one 2: the wave's health was shot away by exactly the counted hits,
  // give or take the last round on each plane (a critical hit on its last point).
  EXPECT_EQ(Scorecard::LevelKills(), planes);
  EXPECT_EQ(Scorecard::TotalKills(), planes);
  float health = 0.0f;
  for (const Flight& flight : flights) health += flight.health;
  const int damage = Scorecard::LevelHits() + Scorecard::LevelCritHits();
  EXPECT_GE(damage, static_cast<int>(health));
  EXPECT_LE(damage, static_cast<int>(health) + planes);
  EXPECT_LE(Scorecard::LevelHits(), Scorecard::LevelRoundsFired());
  // The gunner aims at the engine: rounds that meet it while it runs are critical hits.
  EXPECT_GT(Scorecard::LevelCritHits(), 0) << "no round was a critical hit";
  EXPECT_EQ(Scorecard::TotalCritHits(), Scorecard::LevelCritHits());
  EXPECT_GE(Scorecard::LevelScore(), Scorecard::LevelHits() * GameSettings::PointsPerHit());
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

}  // namespace

namespace {

// Mouse aiming reaches the guns through the aim gimbal they follow, also when another object
// called "Player" was made before the level (the view and the guns stayed straight ahead then).
class MouseAimTest : public duel_test::DuelWorldTest {
 protected:
  MouseAimTest() : DuelWorldTest(/*strayPlayerFirst=*/true) {}
};

TEST_F(MouseAimTest, ThePointerTurnsTheGunsThoughAnotherPlayerObjectCameFirst) {
  InputMode::Mode(e_inputMode::Mouse);
  GameState::State(e_GameState::InCombat);
  engine::GameObject* first = engine::GameObject::Find("Player");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetTransform().Find("Gimbal"), nullptr) << "the stray object is the one found by name";
  // Right of and above the middle of a 1280 × 720 screen.
  m_input->MoveMouse(engine::Vector2(900.0f, 500.0f));
  Step(60);
  const engine::Transform* barrel = Gun::Instance() ? Gun::Instance()->m_guns[0].Get() : nullptr;
  ASSERT_NE(barrel, nullptr);
  const Vector3 forward = barrel->Forward();
  EXPECT_GT(forward.x, 0.2f) << "the guns did not turn right";
  EXPECT_GT(forward.y, 0.1f) << "the guns did not turn up";
}

}  // namespace
