// Queries: ray casts against layer masks and triggers, every hit along a ray, and overlaps that
// see what changed earlier in the same frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;
using test::Near;

class QueryTest : public test::PhysicsTest {
 protected:
  // A unit box on `layer` with `tag`, its near face at z - 0.5.
  GameObject* Target(const std::string& name, float z, const char* layer, const char* tag = "Untagged",
                     bool trigger = false) {
    GameObject* object = Make(name, Vector3(0, 0, z));
    object->SetLayer(Layers::NameToLayer(layer));
    object->SetTag(tag);
    AddBox(object, Vector3::One(), trigger);
    return object;
  }
  // Keeps order and duplicates, so a comparison with an expected list also catches a collider
  // reported twice.
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* collider : colliders) names.push_back(collider->GetGameObject().Name());
    return names;
  }
};

// The near faces lie at 9.5 and 19.5, and both boxes are on the ray. With Background alone in the
// mask, the ray must pass through the nearer Enemy box instead of stopping there.
TEST_F(QueryTest, RaycastRespectsTheLayerMaskAndReturnsTheHit) {
  Target("Near", 10, "Enemy", "Armor");
  Target("Far", 20, "Background", "Ground");
  struct Case {
    LayerMask mask;
    const char* expected;  // nullptr: no hit
    float distance;
    const char* tag;
  };
  const Case cases[] = {
      {Layers::GetMask({"Enemy"}), "Near", 9.5f, "Armor"},
      {Layers::GetMask({"Background"}), "Far", 19.5f, "Ground"},
      {Layers::GetMask({"Enemy", "Background"}), "Near", 9.5f, "Armor"},
      {Layers::GetMask({"Friendly"}), nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask.value);
    RaycastHit hit;
    // The direction has length 2, but distances are still in world units: the near box is expected
    // at 9.5, not at 4.75.
    const bool found = Physics::Raycast(Vector3::Zero(), Vector3(0, 0, 2), hit, 100.0f, c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    // The case without a hit has no name or tag to compare.
    if (!found) continue;
    EXPECT_EQ(hit.GetGameObject().Name(), c.expected);
    EXPECT_EQ(hit.Tag(), c.tag);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_TRUE(Near(hit.point, Vector3(0, 0, c.distance), 1e-3f));
    EXPECT_TRUE(Near(hit.normal, Vector3(0, 0, -1), 1e-3f));
  }
  // A range of 9 ends half a unit before the nearest face. The next line covers a direction of
  // zero length, which hits nothing.
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), 9.0f, LayerMask::All()));
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero(), 100.0f, LayerMask::All()));
}

TEST_F(QueryTest, RaycastSeesTriggersOnlyWhenAsked) {
  // The trigger's face at 4.5 hides the wall's face at 9.5 whenever triggers count, so the name of
  // the hit tells which rule was applied.
  Target("Zone", 5, "Default", "Untagged", true);
  Target("Wall", 10, "Default");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.0f, LayerMask::All(),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.GetGameObject().Name(), "Wall");
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.0f, LayerMask::All(),
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.GetGameObject().Name(), "Zone");
  // This changes the global default, which the next ray follows because it passes no trigger
  // argument of its own.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
  EXPECT_EQ(hit.GetGameObject().Name(), "Wall");
}

TEST_F(QueryTest, RaycastAllFindsEachColliderOnceNearestFirstIncludingPartsOfABody) {
  // A body of two solid parts (one on a child, on another layer), then a wall behind them.
  GameObject* ship = Make("Ship", Vector3(0, 0, 10));
  // The body makes one compound of both boxes, so the ray has to report its parts separately
  // rather than the body once.
  AddBody(ship);
  AddBox(ship, Vector3::One());
  GameObject* bow = Make("Bow", Vector3(0, 0, 13), &ship->GetTransform());
  bow->SetLayer(Layers::NameToLayer("Enemy"));
  AddBox(bow, Vector3::One());
  Target("Wall", 20, "Default");
  std::vector<RaycastHit> hits;
  // The near faces are at 9.5, 12.5 and 19.5, which gives the order checked below.
  ASSERT_EQ(Physics::RaycastAll(Vector3::Zero(), Vector3::Forward(), hits, 100.0f), 3);
  EXPECT_EQ(hits[0].GetGameObject().Name(), "Ship");
  EXPECT_EQ(hits[1].GetGameObject().Name(), "Bow");
  EXPECT_EQ(hits[2].GetGameObject().Name(), "Wall");
  EXPECT_NEAR(hits[1].distance, 12.5f, 1e-3f);
  // A hit on the child's collider still leads to the body on its parent.
  EXPECT_EQ(hits[1].GetRigidbody(), ship->GetComponent<Rigidbody>());
  // The child's own layer counts, even inside a body.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.0f, Layers::GetMask({"Enemy"})));
  EXPECT_EQ(hit.GetGameObject().Name(), "Bow");
}

// Runs a probe from inside its Update, where game code asks its questions.
class Prober final : public Component {
 public:
  void Update() override {
    if (probe) probe();
    // Cleared after one run, because the probe holds references to locals of the loop that set it
    // and must not run again once they are gone.
    probe = nullptr;
  }
  std::function<void()> probe;
};

TEST_F(QueryTest, OverlapsSeeWhatChangedEarlierInTheSameFrame) {
  GameObject* placed = Make("Placed", Vector3(0, 0, 0));
  BoxCollider* placedBox = AddBox(placed, Vector3(2, 2, 2));
  Step(1);
  auto* prober = Make("Prober", Vector3::Zero())->AddComponent<Prober>();
  Step(1);  // the prober has started

  struct Case {
    const char* change;
    std::function<void()> make;
    Vector3 probeAt;
    std::vector<std::string> expected;
  };
  // The cases run in order and build on each other: the box stays at z = 30 after the second one,
  // is switched off and on there, and is then widened. At width 20 it reaches x = 10 and covers
  // the probe at x = 7.5 to 8.5; at width 2 it ended at x = 1.
  const Case cases[] = {
      {"created this frame", [this] { AddSphere(Make("New", Vector3(10, 0, 0)), 1.0f); }, Vector3(10, 0, 0), {"New"}},
      {"moved this frame",
       [placed] { placed->GetTransform().SetPosition(Vector3(0, 0, 30)); },
       Vector3(0, 0, 30),
       {"Placed"}},
      {"gone from where it was", [] {}, Vector3(0, 0, 0), {}},
      {"disabled this frame", [placedBox] { placedBox->SetEnabled(false); }, Vector3(0, 0, 30), {}},
      {"enabled this frame", [placedBox] { placedBox->SetEnabled(true); }, Vector3(0, 0, 30), {"Placed"}},
      {"grown this frame", [placedBox] { placedBox->SetSize(Vector3(20, 2, 2)); }, Vector3(8, 0, 30), {"Placed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    std::vector<Collider*> found;
    // Starts false, so the case fails if the probe never runs.
    bool checked = false;
    // The change and both queries happen inside one Update, with no physics step between them, so
    // the queries themselves must take in the pending change.
    prober->probe = [&] {
      c.make();
      Physics::OverlapBox(c.probeAt, Vector3(0.5f, 0.5f, 0.5f), found);
      // CheckBox must agree with OverlapBox on whether anything is there.
      checked = Physics::CheckBox(c.probeAt, Vector3(0.5f, 0.5f, 0.5f)) == !c.expected.empty();
    };
    Step(1);
    EXPECT_EQ(Names(found), c.expected);
    EXPECT_TRUE(checked);
  }
}

TEST_F(QueryTest, OverlapBoxTakesItsRotationAndTheMask) {
  GameObject* island = Make("Island", Vector3(3, 0, 0));
  island->SetLayer(Layers::NameToLayer("IslandBox"));
  AddBox(island, Vector3::One());
  const Vector3 longThin(2.8f, 0.2f, 0.2f);  // reaches x = 2.8 along its own x
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapBox(Vector3::Zero(), longThin, found), 1);
  // The island's near face is at x = 2.5, within the box's reach of 2.8. Turned 90° about y, the
  // long side lies along z and the reach along x is just 0.2.
  EXPECT_EQ(Physics::OverlapBox(Vector3::Zero(), longThin, found, Quaternion::Euler(0, 90, 0)), 0);
  // The same overlap as in the first query, now decided by the mask alone.
  EXPECT_FALSE(Physics::CheckBox(Vector3::Zero(), longThin, Quaternion::Identity(), Layers::GetMask({"Background"})));
  EXPECT_TRUE(Physics::CheckBox(Vector3::Zero(), longThin, Quaternion::Identity(), Layers::GetMask({"IslandBox"})));
}

TEST_F(QueryTest, OverlapBoxIgnoresBoxesThatAreOnlyNear) {
  // Large boxes, as the islands use: near-miss closest points scale with the shapes.
  GameObject* island = Make("Island", Vector3(0, 0, 0));
  island->SetLayer(Layers::NameToLayer("IslandBox"));
  AddBox(island, Vector3(400, 100, 400));
  const LayerMask islands = Layers::GetMask({"IslandBox"});
  // Half extents, so the query box is as large as the island.
  const Vector3 half(200, 50, 200);
  // The query's near face against the island's face at x = 200: 2 units apart, touching, 2 units in.
  EXPECT_FALSE(Physics::CheckBox(Vector3(402, 0, 0), half, Quaternion::Identity(), islands));
  // The query starts at 398 - 200 = 198, inside the island's face at 200; from 402 it starts at
  // 202 and misses.
  EXPECT_TRUE(Physics::CheckBox(Vector3(398, 0, 0), half, Quaternion::Identity(), islands));
  // The same along z with a wider gap: 420 - 200 = 220 against a face at 200.
  EXPECT_FALSE(Physics::CheckBox(Vector3(0, 0, 420), half, Quaternion::Identity(), islands));
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersOnceEach) {
  GameObject* body = Make("Body", Vector3(0, 0, 0));
  AddBody(body);
  AddBox(body, Vector3::One());
  AddSphere(body, 1.0f, true);
  GameObject* far = Make("Far", Vector3(10, 0, 0));
  AddSphere(far, 1.0f);
  std::vector<Collider*> found;
  // The query reaches in to x = 0.9: past the surface of the ball at 1, but short of the box face
  // at 0.5.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(1.5f, 0, 0), 0.6f, found), 1);  // the trigger ball only
  EXPECT_EQ(found[0], body->GetComponent<SphereCollider>());
  // At the centre it meets both colliders of the one body, and each is counted. Ignoring triggers
  // then leaves the box.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 0), 0.6f, found), 2);
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 0), 0.6f, found, LayerMask::All(), QueryTriggerInteraction::Ignore),
            1);
  // A radius of 3.5 covers x = 1.5 to 8.5, in the gap between the ball's edge at 1 and the far
  // ball's edge at 9. With 4.1 it overlaps both.
  EXPECT_FALSE(Physics::CheckSphere(Vector3(5, 0, 0), 3.5f));
  EXPECT_TRUE(Physics::CheckSphere(Vector3(5, 0, 0), 4.1f));
}

}  // namespace
