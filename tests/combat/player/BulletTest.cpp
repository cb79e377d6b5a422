// Bullet: the drop the aim assist leads by, flight with drop and drift, growth with distance,
// the return to the pool past the maximum range, a hit on a trigger whose part reads the
// damage (whichever collider is older), objects that take no hit, and bullets left flying by a
// gun that is gone.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/Engine.h"
#include "combat/Gun.h"
#include "combat/Scorecard.h"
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
  EXPECT_FLOAT_EQ(bullet->GetTransform().LocalScale().x, Bullet::ScaleRange.x);

  Step();  // 70 units forward; drop speed 2 and drift speed 10 units a second after one frame
  EXPECT_TRUE(test::Near(bullet->GetTransform().Position(), start + Vector3(0, -0.04f, 70.2f), 1e-3f));
  Step();
  EXPECT_TRUE(test::Near(bullet->GetTransform().Position(), start + Vector3(0, -0.12f, 140.6f), 1e-3f));
  EXPECT_FLOAT_EQ(bullet->m_distance, 140.0f);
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
  EXPECT_FLOAT_EQ(again->GetTransform().LocalScale().x, Bullet::ScaleRange.x);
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

TEST_F(BulletTest, RoundsOnAnEnemyPlaneCountHitsCriticalHitsPointsAndTheKillOnTheScoreCard) {
  // A plane in the line of fire, its body behind one of its engines; it does not fly here.
  GameObject* object = GameObject::Create("Plane");
  object->GetTransform().SetPosition(Vector3(0, -0.4f, 900));
  Rigidbody* body = object->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  EnemyPlane* plane = object->AddComponent<EnemyPlane>();
  // The engine's collider is made before the body's, as the plane templates list them: the
  // engine hears a round first and claims it, so the body does not count it again.
  GameObject* engineObject = GameObject::Create("Engine", &object->GetTransform());
  engineObject->GetTransform().SetLocalPosition(Vector3(0, 0, -40));
  auto* engineBox = engineObject->AddComponent<BoxCollider>();
  engineBox->SetSize(Vector3(20, 20, 10));
  engineBox->SetIsTrigger(true);
  ::Engine* engine = engineObject->AddComponent<::Engine>();
  engine->SetPlane(plane);
  auto* hull = object->AddComponent<BoxCollider>();
  hull->SetSize(Vector3(60, 20, 20));
  hull->SetIsTrigger(true);
  engine->m_HitPoints = 1;
  engine->m_health = 1;
  plane->m_health = 4.0f;
  Scorecard::Reset();
  Scorecard::ResetLevelTotals();

  // Every round strikes the engine in front of the body: the first while it still runs (a
  // critical hit at double damage, 4 to 2), the next two after it has stopped (plain hits of 1,
  // the last one the kill).
  for (int round = 0; round < 3; ++round) {
    ASSERT_NE(Fire(), nullptr);
    Step(16);
  }
  EXPECT_EQ(Scorecard::LevelHits(), 3);
  EXPECT_EQ(Scorecard::TotalHits(), 3);
  EXPECT_EQ(Scorecard::LevelCritHits(), 1);
  EXPECT_EQ(Scorecard::TotalCritHits(), 1);
  EXPECT_EQ(Scorecard::LevelKills(), 1);
  EXPECT_EQ(Scorecard::TotalKills(), 1);
  EXPECT_EQ(Scorecard::TotalScore(), 3 * GameSettings::PointsPerHit() + GameSettings::PointsPerCritHit());
  EXPECT_EQ(Scorecard::LevelScore(), Scorecard::TotalScore());
  EXPECT_FALSE(plane->IsAlive());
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
