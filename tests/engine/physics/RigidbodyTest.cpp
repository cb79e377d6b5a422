// Rigid bodies: the velocity step (forces by mode, gravity, drag) against its closed form,
// kinematic switching, transforms that move bodies, explosion forces and a stopped clock.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;
using test::Near;

constexpr float c_Dt = 0.02f;

// Pushes its body with the same force in every fixed step.
class Thruster final : public Component {
 public:
  void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
  Vector3 force;
  ForceMode mode = ForceMode::Force;
};

class RigidbodyTest : public test::PhysicsTest {};

TEST_F(RigidbodyTest, ConstantPushForNStepsEndsAtTheClosedFormPositionAndVelocity) {
  // Per step: v += a·dt, then x += v·dt, so after n steps v = a·n·dt and x = a·dt²·n(n+1)/2.
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 push;
    Vector3 acceleration;  // what the push means for this body
  };
  const Case cases[] = {
      {"force on 4 kg", ForceMode::Force, 4.0f, {8, 0, 0}, {2, 0, 0}},
      {"acceleration ignores mass", ForceMode::Acceleration, 4.0f, {0, 3, 0}, {0, 3, 0}},
      {"impulse every step on 2 kg", ForceMode::Impulse, 2.0f, {0, 0, 0.1f}, {0, 0, 0.05f / c_Dt}},
      {"velocity change every step", ForceMode::VelocityChange, 9.0f, {0.02f, 0, 0}, {0.02f / c_Dt, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = Make(c.name, Vector3(1, 2, 3));
    AddBox(object, Vector3::One());
    Rigidbody* body = AddBody(object, c.mass);
    auto* thruster = object->AddComponent<Thruster>();
    thruster->force = c.push;
    thruster->mode = c.mode;
    const int n = 50;
    Step(n, c_Dt);
    const float steps = static_cast<float>(n);
    EXPECT_TRUE(Near(body->Velocity(), c.acceleration * (steps * c_Dt), 1e-3f));
    const Vector3 expected = Vector3(1, 2, 3) + c.acceleration * (c_Dt * c_Dt * steps * (steps + 1) / 2);
    EXPECT_TRUE(Near(object->GetTransform().Position(), expected, 1e-3f));
    Object::DestroyImmediate(object);
  }
}

TEST_F(RigidbodyTest, GravityAndDragFollowTheGameDragModel) {
  // v(n+1) = (v(n) + g·dt) / (1 + drag·dt): from rest, v(n) = g/drag · (1 - (1 + drag·dt)^-n).
  Physics::SetGravity(Vector3(0, -10, 0));
  GameObject* object = Make("Falling", Vector3::Zero());
  Rigidbody* body = AddBody(object);
  body->SetUseGravity(true);
  body->SetDrag(2.0f);
  Step(100, c_Dt);
  const float expected = -10.0f / 2.0f * (1.0f - std::pow(1.0f + 2.0f * c_Dt, -100.0f));
  EXPECT_NEAR(body->Velocity().y, expected, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, -5.0f, 0.2f);  // close to the terminal speed g/drag
}

TEST_F(RigidbodyTest, ForceAddedOnceActsForExactlyOneStep) {
  GameObject* object = Make("Kicked", Vector3::Zero());
  Rigidbody* body = AddBody(object, 2.0f);
  body->AddForce(Vector3(0, 0, 100));  // from outside the step, as an Update would
  Step(1, c_Dt);
  EXPECT_TRUE(Near(body->Velocity(), Vector3(0, 0, 100 / 2.0f * c_Dt)));
  Step(5, c_Dt);
  EXPECT_TRUE(Near(body->Velocity(), Vector3(0, 0, 1)));
}

TEST_F(RigidbodyTest, TorqueTurnsThroughTheInertiaOfTheColliders) {
  // A 6 kg unit cube: I = m/12 · (1 + 1) = 1 about every axis, so ω grows by τ·dt per step.
  GameObject* object = Make("Cube", Vector3::Zero());
  AddBox(object, Vector3::One());
  Rigidbody* body = AddBody(object, 6.0f);
  EXPECT_TRUE(Near(body->InertiaTensor(), Vector3(1, 1, 1)));
  body->AddTorque(Vector3(0, 2, 0));
  Step(1, c_Dt);
  EXPECT_TRUE(Near(body->AngularVelocity(), Vector3(0, 2 * c_Dt, 0)));
  Step(9, c_Dt);
  // Ten steps at 0.04 rad/s turn it by 0.4 · 0.02 rad about y (positive: clockwise from above).
  EXPECT_NEAR(object->GetTransform().EulerAngles().y, 0.04f * 10 * c_Dt * Mathf::c_Rad2Deg, 1e-3f);
}

TEST_F(RigidbodyTest, SwitchingKinematicKeepsThePoseAndStopsTheBody) {
  GameObject* object = Make("Switch", Vector3(0, 10, 0));
  AddBox(object, Vector3::One());
  Rigidbody* body = AddBody(object);
  body->SetVelocity(Vector3(5, 0, 0));
  body->SetAngularVelocity(Vector3(0, 1, 0));
  Step(10, c_Dt);
  const Vector3 position = object->GetTransform().Position();
  const Quaternion rotation = object->GetTransform().Rotation();

  body->SetIsKinematic(true);
  EXPECT_TRUE(Near(object->GetTransform().Position(), position));
  EXPECT_TRUE(Near(body->Velocity(), Vector3::Zero()));
  Step(10, c_Dt);
  EXPECT_TRUE(Near(object->GetTransform().Position(), position));
  EXPECT_EQ(object->GetTransform().Rotation(), rotation);

  body->SetIsKinematic(false);
  EXPECT_TRUE(Near(object->GetTransform().Position(), position));
  Step(1, c_Dt);
  EXPECT_TRUE(Near(object->GetTransform().Position(), position));  // it starts again from rest
  body->SetVelocity(Vector3(0, 0, 1));
  Step(1, c_Dt);
  EXPECT_TRUE(Near(object->GetTransform().Position(), position + Vector3(0, 0, c_Dt)));
}

TEST_F(RigidbodyTest, MovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  GameObject* object = Make("Moved", Vector3::Zero());
  AddSphere(object, 0.5f);
  Rigidbody* body = AddBody(object);
  body->SetVelocity(Vector3(0, 0, 10));
  Step(1, c_Dt);
  object->GetTransform().SetPosition(Vector3(100, 0, 0));
  Step(1, c_Dt);
  EXPECT_TRUE(Near(object->GetTransform().Position(), Vector3(100, 0, 10 * c_Dt)));
  EXPECT_TRUE(Near(body->Velocity(), Vector3(0, 0, 10)));
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesInTheNextStep) {
  GameObject* object = Make("Lift", Vector3::Zero());
  AddBox(object, Vector3::One());
  Rigidbody* body = AddBody(object);
  body->SetIsKinematic(true);
  body->MovePosition(Vector3(0, 3, 0));
  body->MoveRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(object->GetTransform().Position(), Vector3::Zero()));
  Step(1, c_Dt);
  EXPECT_TRUE(Near(object->GetTransform().Position(), Vector3(0, 3, 0)));
  EXPECT_EQ(object->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(RigidbodyTest, ExplosionForceFallsOffWithDistanceToTheNearestSurface) {
  // Unit cubes whose near faces lie 10, 30 and 60 units from the blast; radius 50.
  const float faces[] = {10.0f, 30.0f, 60.0f};
  Rigidbody* bodies[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* object = Make("Cube" + std::to_string(i), Vector3(faces[i] + 0.5f, 0, 0));
    AddBox(object, Vector3::One());
    bodies[i] = AddBody(object, 2.0f);
    bodies[i]->AddExplosionForce(100.0f, Vector3::Zero(), 50.0f, 0.0f, ForceMode::Impulse);
  }
  Step(1, c_Dt);
  // Impulse 100 · (1 - d/50) on 2 kg, straight away from the blast.
  EXPECT_TRUE(Near(bodies[0]->Velocity(), Vector3(50 * 0.8f, 0, 0), 1e-3f));
  EXPECT_TRUE(Near(bodies[1]->Velocity(), Vector3(50 * 0.4f, 0, 0), 1e-3f));
  EXPECT_TRUE(Near(bodies[2]->Velocity(), Vector3::Zero()));
}

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLiftsTheBody) {
  GameObject* object = Make("Lifted", Vector3(10, 0, 0));
  Rigidbody* body = AddBody(object);
  body->AddExplosionForce(10.0f, Vector3::Zero(), 0.0f, 10.0f, ForceMode::VelocityChange);
  Step(1, c_Dt);
  // Pushed from (0, -10, 0): up and out at 45 degrees, at full force (radius 0).
  EXPECT_TRUE(Near(body->Velocity(), Vector3(1, 1, 0).Normalized() * 10.0f, 1e-3f));
}

TEST_F(RigidbodyTest, TimeScaleZeroStopsTheWorld) {
  GameObject* object = Make("Paused", Vector3::Zero());
  Rigidbody* body = AddBody(object);
  body->SetUseGravity(true);
  body->SetVelocity(Vector3(1, 0, 0));
  Time::SetTimeScale(0.0f);
  Step(20, c_Dt);
  EXPECT_TRUE(Near(object->GetTransform().Position(), Vector3::Zero()));
  EXPECT_TRUE(Near(body->Velocity(), Vector3(1, 0, 0)));
  Time::SetTimeScale(1.0f);
  Step(1, c_Dt);
  EXPECT_GT(object->GetTransform().Position().x, 0.0f);
}

TEST_F(RigidbodyTest, FallingBoxComesToRestOnAStaticFloor) {
  GameObject* floor = Make("Floor", Vector3(0, -0.5f, 0));
  AddBox(floor, Vector3(20, 1, 20));
  GameObject* crate = Make("Crate", Vector3(0, 3, 0));
  AddBox(crate, Vector3::One());
  Rigidbody* body = AddBody(crate);
  body->SetUseGravity(true);
  auto* log = crate->AddComponent<test::ContactLog>();
  std::vector<std::string> lines;
  log->log = &lines;
  Step(150, c_Dt);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 0.05f);
  ASSERT_EQ(log->Count("CollisionEnter"), 1);
  EXPECT_EQ(log->lastCollision.collider->GetGameObject().Name(), "Floor");
  EXPECT_EQ(log->lastCollision.rigidbody, nullptr);
  ASSERT_GT(log->lastCollision.contactCount, 0);
  EXPECT_TRUE(Near(log->lastCollision.contacts[0].normal, Vector3::Up(), 1e-3f));
  EXPECT_GT(log->lastCollision.relativeVelocity.y, 1.0f);  // seen from the crate, the floor came up
}

}  // namespace
