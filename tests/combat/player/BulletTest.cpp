// Bullet: the drop the aim assist leads by, flight with drop and drift, growth with distance,
// the return to the pool past the maximum range, a hit on a trigger whose part reads the
// damage (whichever collider is older), rounds into the engines and beside them of the shipped
// planes, objects that take no hit, and bullets left flying by a gun that is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/Gun.h"
#include "combat/Scorecard.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

// A part that takes bullets the way the enemy planes' parts do: it reads the damage of the
// bullet that touches it.
class TestTarget final : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>()) damage.push_back(bullet->Damage());
  }
  std::vector<int> damage;
};

class BulletTest : public test::PlayerWorldTest {
 protected:
  void SetUp() override {
    m_gun = MakeGuns();
    ASSERT_NE(m_gun, nullptr);
    Step();
  }

  // Fires one round from the current muzzle and answers it.
  Bullet* Fire() {
    const std::size_t before = Projectiles()->SpawnedCount();
    m_gun->SpawnBullet();
    EXPECT_EQ(Projectiles()->SpawnedCount(), before + 1);
    return InFlight();
  }
  // A round out of the pool, or nullptr.
  static Bullet* InFlight() {
    for (Transform* child : Projectiles()->GetTransform().Children()) {
      Bullet* bullet = child->GetGameObject().GetComponent<Bullet>();
      if (bullet && Projectiles()->IsSpawned(child->GetGameObject())) return bullet;
    }
    return nullptr;
  }
  static TestTarget* MakeTarget(const Vector3& position, const char* tag = "Untagged") {
    GameObject* object = GameObject::Create("Target");
    object->SetTag(tag);
    object->GetTransform().SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(Vector3(60, 60, 10));
    box->SetIsTrigger(true);
    return object->AddComponent<TestTarget>();
  }

  // A plane as a wave launches it, from the plane pool, held still at `at` facing the guns: it
  // does not fly here, so a round aimed at a point of it meets that point whatever its mass.
  static EnemyPlane* HoldStill(const std::string& model, const Vector3& at) {
    GameObject* copy = EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab(model), at, Quaternion::Euler(0, 180, 0));
    EnemyPlane* plane = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
    if (!plane) return nullptr;
    plane->LoadSpec();
    plane->m_physicsDriven = false;
    if (Rigidbody* body = plane->m_rigidbody.Get()) body->SetIsKinematic(true);
    plane->GetTransform().SetPosition(at);
    return plane;
  }
  // The shipped spawn boxes, as a world gives them to the enemy manager (bombers steer for one).
  static void LoadSpawnBoxes() {
    test::BuildSceneText("Boxes",
                         R"({ "objects": [ { "template": "Templates/Combat/SpawnBoxes", "name": "SpawnBoxes" } ] })");
    GameObject* boxes = GameObject::Find("SpawnBoxes");
    ASSERT_NE(boxes, nullptr);
    EnemyPlaneMgr::InitBoxes(&boxes->GetTransform());
  }
  // Fires a round of the guns from the projectile pool so that its flight, drop and drift
  // included, passes through `point`, and steps until it is back in the pool; false when it
  // never came back.
  bool FireThrough(const Vector3& point) {
    const Vector3 origin = Projectiles()->GetTransform().Position();
    const float dt = static_cast<float>(c_Dt);
    Vector3 direction = (point - origin).Normalized();
    for (int i = 0; i < 4; ++i) {
      // After k frames a round has dropped and drifted by rate × dt² × k(k + 1) / 2.
      const float frames = (point - origin).Magnitude() / (GameSettings::BulletSpeed * dt);
      const float growth = dt * dt * frames * (frames + 1.0f) * 0.5f;
      const Vector3 offset(0.0f, -Bullet::DropRate * growth, Bullet::FallbackRate * growth);
      direction = (point - offset - origin).Normalized();
    }
    GameObject* round = Projectiles()->Spawn(m_gun->m_bullet.Shared(), origin, Quaternion::LookRotation(direction));
    if (!round) return false;
    round->GetComponent<Bullet>()->m_sourceGun.Reset(m_gun);
    for (int frame = 0; frame < 40; ++frame) {
      Step();
      if (!Projectiles()->IsSpawned(*round)) return true;
    }
    return false;
  }

  Gun* m_gun = nullptr;
};

TEST_F(BulletTest, TheDropGrowsLinearlyToItsValueAtMaximumRange) {
  EXPECT_NEAR(Bullet::MaxDrop(), 102.04f, 0.01f);
  EXPECT_FLOAT_EQ(GameSettings::BulletMaxDrop, Bullet::MaxDrop());
  EXPECT_FLOAT_EQ(Bullet::Drop(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Bullet::Drop(2500.0f), Bullet::MaxDrop() * 0.5f);
  EXPECT_FLOAT_EQ(Bullet::Drop(5000.0f), Bullet::MaxDrop());
}

TEST_F(BulletTest, ARoundLeavesThePoolsOriginAlongItsMuzzleDroppingAndDriftingBack) {
  Bullet* bullet = Fire();
  ASSERT_NE(bullet, nullptr);
  const Vector3 start = Projectiles()->GetTransform().Position();
  EXPECT_TRUE(test::Near(bullet->GetTransform().Position(), start, 1e-5f));

  Step();  // 70 units forward; drop speed 2 and drift speed 10 units a second after one frame
  EXPECT_TRUE(test::Near(bullet->GetTransform().Position(), start + Vector3(0, -0.04f, 70.2f), 1e-3f));
  Step();
  EXPECT_TRUE(test::Near(bullet->GetTransform().Position(), start + Vector3(0, -0.12f, 140.6f), 1e-3f));
  EXPECT_FLOAT_EQ(bullet->m_distance, 140.0f);
}

// A full-length tail on the frame a round leaves reached back through the gunner's eye: looking
// along the guns, the player saw the inside of a huge hexagonal spindle.
TEST_F(BulletTest, ATracersTailNeverReachesBackPastWhereTheRoundLeft) {
  Bullet* bullet = Fire();
  ASSERT_NE(bullet, nullptr);
  Transform* tracer = bullet->GetTransform().Find("Tracer");
  ASSERT_NE(tracer, nullptr);
  const Vector3 start = Projectiles()->GetTransform().Position();
  const Vector3 ahead = bullet->GetTransform().Forward();
  for (int frame = 0; frame < 20; ++frame) {
    // The tail's end, at the template's largest flicker (12.5 deep).
    tracer->SetLocalScale(Vector3(11, 11, 12.5f));
    const Vector3 tail = tracer->TransformPoint(Vector3(0, 0, -32));
    EXPECT_GE(Vector3::Dot(tail - start, ahead), -0.01f) << "frame " << frame;
    if (frame == 0) {
      EXPECT_LT(bullet->GetTransform().LocalScale().x, 1e-3f) << "nothing shows in the muzzle";
    }
    Step();
  }
  EXPECT_NEAR(bullet->GetTransform().LocalScale().z, bullet->GetTransform().LocalScale().x, 1e-6f)
      << "far out, the full streak";
}

TEST_F(BulletTest, ARoundGrowsWithDistanceAndReturnsToThePoolPastMaximumRange) {
  Bullet* bullet = Fire();
  ASSERT_NE(bullet, nullptr);
  const struct {
    int frames;  // 70 units each
    float scale;
  } checks[] = {{5, 0.0175f + 0.4825f * 0.35f}, {2, 0.0175f + 0.4825f * 0.49f}, {8, 0.5f}, {56, 0.5f}};
  for (const auto& check : checks) {
    Step(check.frames);
    EXPECT_NEAR(bullet->GetTransform().LocalScale().x, check.scale, 1e-5f) << bullet->m_distance;
  }
  ASSERT_FLOAT_EQ(bullet->m_distance, 4970.0f);
  EXPECT_TRUE(Projectiles()->IsSpawned(bullet->GetGameObject()));
  Step();
  EXPECT_FALSE(Projectiles()->IsSpawned(bullet->GetGameObject())) << "past 5000 units";
  Bullet* again = Fire();
  EXPECT_EQ(again, bullet) << "the pool hands the same round out again";
  EXPECT_FLOAT_EQ(again->m_distance, 0.0f);
  EXPECT_LT(again->GetTransform().LocalScale().x, 1e-3f) << "back to nothing, hidden in the muzzle";
}

TEST_F(BulletTest, ARoundThatStrikesATriggerIsReadForItsDamageAndGoesBackToThePool) {
  // Contacts reach the older collider first: a target made before the round, and one that
  // appears in the path of a round already in flight (a plane taken from its pool), must both
  // hear the round before it goes back to its pool.
  for (bool roundIsOlder : {false, true}) {
    SCOPED_TRACE(roundIsOlder ? "round in flight before the target" : "target before the round");
    for (int multiplier : {1, 2}) {
      GameSettings::bulletDamageMult = multiplier;
      TestTarget* target = roundIsOlder ? nullptr : MakeTarget(Vector3(0, 0, 600));
      Bullet* bullet = Fire();
      ASSERT_NE(bullet, nullptr);
      Step(2);
      if (roundIsOlder) target = MakeTarget(Vector3(0, 0, 600));
      Step(10);
      EXPECT_EQ(target->damage, std::vector<int>{multiplier});
      EXPECT_FALSE(Projectiles()->IsSpawned(bullet->GetGameObject()));
      Object::Destroy(&target->GetGameObject());
      Step();
    }
  }
}

TEST_F(BulletTest, RoundsThroughTheEnginesOfShippedPlanesAreCriticalAndRoundsBesideThemPlain) {
  // The shipped templates, whose body box reaches in front of the engines: a round on its way
  // into an engine touches the box first, often a physics step earlier. The pool hands the same
  // round out shot after shot, so it is older than some planes and younger than others.
  LoadSpawnBoxes();
  const struct {
    const char* model;
    std::size_t engines;
    Vector3 wing;  // a point of the body box in the plane's own axes, clear of the engines
  } cases[] = {{"ME109", 1, {30, 0, -5}}, {"BF110", 2, {48, 0, -8}}, {"HE111", 2, {68, 5, -10}}};
  Scorecard::Reset();
  int hits = 0;
  int critical = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    EnemyPlane* plane = HoldStill(c.model, Vector3(60, 40, 450));
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->m_engines.size(), c.engines);
    plane->m_health = 1000.0f;
    for (const auto& engine : plane->m_engines) {
      const int engineHealth = engine->m_health;
      ASSERT_GT(engineHealth, 0);
      const float health = plane->m_health;
      ASSERT_TRUE(FireThrough(engine->GetGameObject().GetComponent<Collider>()->GetWorldShape().center));
      ++hits;
      ++critical;
      EXPECT_EQ(Scorecard::LevelCritHits(), critical) << engine->GetGameObject().Name();
      EXPECT_EQ(Scorecard::LevelHits(), hits) << "a critical hit is one hit of the plane, not two";
      EXPECT_EQ(engine->m_health, engineHealth - 1);
      EXPECT_FLOAT_EQ(health - plane->m_health, 2.0f) << "double damage";
    }
    const float health = plane->m_health;
    ASSERT_TRUE(FireThrough(plane->GetTransform().TransformPoint(c.wing)));
    ++hits;
    EXPECT_EQ(Scorecard::LevelHits(), hits);
    EXPECT_EQ(Scorecard::LevelCritHits(), critical) << "beside the engines a hit is plain";
    EXPECT_FLOAT_EQ(health - plane->m_health, 1.0f);
    plane->DespawnPlane();
  }
  EXPECT_EQ(Scorecard::TotalHits(), hits);
  EXPECT_EQ(Scorecard::TotalCritHits(), critical);
  EXPECT_EQ(Scorecard::TotalScore(), hits * GameSettings::PointsPerHit() + critical * GameSettings::PointsPerCritHit());
}

TEST_F(BulletTest, ARoundFliesOnThroughAnObjectThatTakesNoHits) {
  TestTarget* target = MakeTarget(Vector3(0, 0, 600), "NoHitFX");
  Bullet* bullet = Fire();
  ASSERT_NE(bullet, nullptr);
  Step(14);
  EXPECT_GT(bullet->GetTransform().Position().z, 900.0f);
  EXPECT_TRUE(Projectiles()->IsSpawned(bullet->GetGameObject()));
  EXPECT_EQ(target->damage.size(), 1u) << "the part still hears the round";
}

TEST_F(BulletTest, RoundsOfAGunThatIsGoneStillGoBackToThePool) {
  Bullet* bullet = Fire();
  ASSERT_NE(bullet, nullptr);
  Object::Destroy(m_gun);
  Step();  // the gun goes at the end of this frame
  const Vector3 at = bullet->GetTransform().Position();
  Step();
  EXPECT_FALSE(Projectiles()->IsSpawned(bullet->GetGameObject()));
  EXPECT_TRUE(test::Near(bullet->GetTransform().Position(), at, 1e-4f)) << "it stopped where it was";
}

}  // namespace
