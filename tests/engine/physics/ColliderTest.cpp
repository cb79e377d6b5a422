// Collider geometry (bounds, nearest points, random points) and colliders built from a template.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;
using test::Near;

class ColliderTest : public test::PhysicsTest {};

TEST_F(ColliderTest, BoundsAndNearestPointsFollowPoseScaleAndCentre) {
  GameObject* object = Make("Box", Vector3(10, 0, 0));
  object->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  object->GetTransform().SetLocalScale(Vector3(2, 1, 1));
  BoxCollider* box = AddBox(object, Vector3(1, 2, 4));
  box->SetCenter(Vector3(0, 0, 1));
  // Scaled size (2, 2, 4); turned 90° about y, local +z points along world +x: centre (11, 0, 0).
  const Bounds bounds = box->GetBounds();
  EXPECT_TRUE(Near(bounds.center, Vector3(11, 0, 0), 1e-4f));
  EXPECT_TRUE(Near(bounds.extents, Vector3(2, 1, 1), 1e-4f));
  // The world box spans x 9 to 13 and y -1 to 1, so (20, 5, 0) is clamped on both axes to (13, 1,
  // 0).
  EXPECT_TRUE(Near(box->ClosestPointOnBounds(Vector3(20, 5, 0)), Vector3(13, 1, 0), 1e-4f));
  // A point already inside the bounds comes back unchanged.
  EXPECT_TRUE(Near(box->ClosestPointOnBounds(Vector3(11, 0, 0)), Vector3(11, 0, 0), 1e-4f));

  GameObject* ball = Make("Ball", Vector3::Zero());
  ball->GetTransform().SetLocalScale(Vector3(1, 3, 2));
  SphereCollider* sphere = AddSphere(ball, 0.5f);
  EXPECT_TRUE(Near(sphere->GetBounds().extents, Vector3(1.5f, 1.5f, 1.5f)));  // the largest axis
  // The scale's largest axis is 3, so the radius is 0.5 · 3 = 1.5 in every direction, also along
  // z, where the scale is 2.
  EXPECT_TRUE(Near(sphere->ClosestPoint(Vector3(0, 0, 10)), Vector3(0, 0, 1.5f), 1e-4f));
}

TEST_F(ColliderTest, RandomPointsLieInsideTheTurnedBox) {
  // A fixed seed makes the 500 points the same in every run.
  Random::InitState(7);
  GameObject* object = Make("SpawnBox", Vector3(0, 200, 3000));
  object->GetTransform().SetRotation(Quaternion::Euler(0, 30, 0));
  BoxCollider* box = AddBox(object, Vector3(400, 100, 50), true);
  // The limits start inverted, so the first point replaces both of them.
  Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  for (int i = 0; i < 500; ++i) {
    // Back in the object's own space the box is axis-aligned again, so each limit below is half of
    // a size: 200, 50 and 25. The small excess over these allows for rounding after a round trip
    // through world coordinates near z = 3000.
    const Vector3 point = object->GetTransform().InverseTransformPoint(box->RandomPoint());
    lo = Vector3::Min(lo, point);
    hi = Vector3::Max(hi, point);
  }
  // Inside, and spread over (nearly) the whole box.
  EXPECT_GE(lo.x, -200.001f);
  EXPECT_LE(hi.x, 200.001f);
  // With points spread evenly, 5% of them fall in each outer strip of 20 units, so 500 draws
  // practically cannot miss one.
  EXPECT_LT(lo.x, -180.0f);
  EXPECT_GT(hi.x, 180.0f);
  EXPECT_GE(lo.z, -25.001f);
  EXPECT_LE(hi.z, 25.001f);
  EXPECT_GE(lo.y, -50.001f);
  EXPECT_LE(hi.y, 50.001f);
}

TEST_F(ColliderTest, ColliderMovedInTheHierarchyFollowsItsNewBody) {
  GameObject* a = Make("A", Vector3::Zero());
  Rigidbody* bodyA = AddBody(a);
  GameObject* b = Make("B", Vector3(10, 0, 0));
  Rigidbody* bodyB = AddBody(b);
  GameObject* part = Make("Part", Vector3::Zero(), &a->GetTransform());
  BoxCollider* box = AddBox(part, Vector3::One());
  EXPECT_EQ(box->AttachedRigidbody(), bodyA);
  // With false the part keeps its local pose instead of its world pose: it sat at A's origin and
  // now sits at B's, at (10, 0, 0).
  part->GetTransform().SetParent(&b->GetTransform(), false);
  Step(1);
  EXPECT_EQ(box->AttachedRigidbody(), bodyB);
  part->GetTransform().SetParent(nullptr);
  // Detaching without the second argument leaves the part where it was in the world, so the sphere
  // still finds it at (10, 0, 0), with no step in between.
  EXPECT_TRUE(Physics::CheckSphere(Vector3(10, 0, 0), 0.1f));  // a query sees it at once
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
  // With the unit box still attached, a 1 kg body would have 1/12 · (1 + 1), about 0.167, per
  // axis; 0.1 shows that its share is gone.
  EXPECT_TRUE(Near(bodyB->InertiaTensor(), Vector3(0.1f, 0.1f, 0.1f)));  // B has no parts left
}

TEST_F(ColliderTest, TemplateBuildsACompoundBodyFromData) {
  auto tmpl = Resources::Load<Template>("Templates/PhysicsTest/Fighter");
  ASSERT_TRUE(tmpl);
  GameObject* fighter = tmpl->Instantiate(Vector3(0, 0, 100), Quaternion::Identity());
  ASSERT_NE(fighter, nullptr);
  auto* body = fighter->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The expected values from here on mirror the template resource, so the two must be changed
  // together.
  EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 2.0f);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_EQ(body->CollisionDetection(), Rigidbody::e_CollisionDetection::Continuous);
  EXPECT_FLOAT_EQ(body->MaxAngularVelocity(), 4.0f);
  auto* hull = fighter->GetComponent<BoxCollider>();
  EXPECT_TRUE(hull->IsTrigger());
  EXPECT_TRUE(Near(hull->Center(), Vector3(0, 0.5f, 0)));
  auto* engineBall = fighter->GetComponentInChildren<SphereCollider>();
  ASSERT_NE(engineBall, nullptr);
  EXPECT_FLOAT_EQ(engineBall->Radius(), 0.75f);
  EXPECT_FALSE(engineBall->IsTrigger());
  // The hull sits on the root and the ball may sit on a child, yet both must belong to the one
  // body.
  for (Collider* part : {static_cast<Collider*>(hull), static_cast<Collider*>(engineBall)}) {
    EXPECT_EQ(part->AttachedRigidbody(), body);
  }
  // A ray down the wing finds the wing box of this copy, where the copy stands.
  RaycastHit hit;
  // The ray runs towards -x, one unit in front of the fighter's origin at z = 100. A hit at x = 4
  // is 6 units along it, and the mask leaves out colliders on layers other than Enemy.
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 101), Vector3::Left(), hit, 20.0f, Layers::GetMask({"Enemy"})));
  EXPECT_EQ(hit.GetGameObject().Name(), "Wings");
  EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f);
}

}  // namespace
