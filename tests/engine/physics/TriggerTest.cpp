// Trigger contacts: enter/stay/exit on both sides, fast bodies that must not pass through,
// objects despawned or destroyed during a dispatch, compound bodies and the layer matrix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"

namespace {

using namespace engine;

// The step length passed to Step and used by TransformMover; both need the same value for speeds
// to come out in units per second.
constexpr float c_Dt = 0.02f;

// Moves its object by the transform every frame, as the game's bullets do.
class TransformMover final : public Component {
 public:
  // Moves by the fixed step rather than the clock: at 3500 units/s that is 70 units per update.
  void Update() override { GetTransform().SetPosition(GetTransform().Position() + velocity * c_Dt); }
  Vector3 velocity;
};

class TriggerTest : public test::PhysicsTest {
 protected:
  // Every log made here writes to the same list, so the order of callbacks across objects can be
  // checked too.
  test::ContactLog* Log(GameObject* object) {
    auto* log = object->AddComponent<test::ContactLog>();
    log->log = &m_lines;
    return log;
  }
  std::vector<std::string> m_lines;
};

// The ball touches the gate while its centre is between z = -2.5 and 2.5. At 1 unit per step from
// -3 it spends about five steps there, and after twelve it is at z = 9, well outside.
TEST_F(TriggerTest, SlowBodyThroughTriggerReportsEnterStayExitOnBothSides) {
  GameObject* gate = Make("Gate", Vector3::Zero());
  AddBox(gate, Vector3(4, 4, 4), true);
  GameObject* ball = Make("Ball", Vector3(0, 0, -3));
  AddSphere(ball, 0.5f);
  AddBody(ball)->SetVelocity(Vector3(0, 0, 50));  // 1 unit per step
  test::ContactLog* gateLog = Log(gate);
  test::ContactLog* ballLog = Log(ball);
  Step(12, c_Dt);
  for (test::ContactLog* log : {gateLog, ballLog}) {
    SCOPED_TRACE(log->GetGameObject().Name());
    EXPECT_EQ(log->Count("Enter"), 1);
    EXPECT_EQ(log->Count("Exit"), 1);
    EXPECT_GE(log->Count("Stay"), 3);
  }
  // The collider made first hears first, then the other side.
  ASSERT_GE(m_lines.size(), 2u);
  EXPECT_EQ(m_lines[0], "Gate Enter Ball");
  EXPECT_EQ(m_lines[1], "Ball Enter Gate");
}

TEST_F(TriggerTest, FastSmallSphereThroughThinBoxEntersOnceOnBothSides) {
  // A bullet at 3500 units/s covers 70 units a step; the box is 4 units deep.
  enum class Drive { Velocity, Transform };
  for (Drive drive : {Drive::Velocity, Drive::Transform}) {
    SCOPED_TRACE(drive == Drive::Velocity ? "moved by its velocity" : "moved by its transform");
    // The second round reuses the object names, so lines left from the first would be counted
    // again.
    m_lines.clear();
    GameObject* box = Make("Box", Vector3(0, 0, 0));
    AddBox(box, Vector3(4, 4, 4), true);
    GameObject* bullet = Make("Bullet", Vector3(0, 0, -100));
    AddSphere(bullet, 0.1f, true);
    Rigidbody* body = AddBody(bullet);
    body->SetCollisionDetection(Rigidbody::e_CollisionDetection::Continuous);
    if (drive == Drive::Velocity) {
      body->SetVelocity(Vector3(0, 0, 3500));
    } else {
      // A kinematic body gets no motion from a velocity here; the path has to be worked out from
      // where the transform was and where it is now.
      body->SetIsKinematic(true);
      bullet->AddComponent<TransformMover>()->velocity = Vector3(0, 0, 3500);
    }
    test::ContactLog* boxLog = Log(box);
    test::ContactLog* bulletLog = Log(bullet);
    Step(6, c_Dt);
    // Makes sure the bullet really went past. Its stops are z = -100, -30, 40 and so on, none of
    // them inside the box at -2 to 2, so an enter can only come from the sweep between stops.
    ASSERT_GT(bullet->GetTransform().Position().z, 200.0f);
    EXPECT_EQ(boxLog->Count("Enter"), 1);
    EXPECT_EQ(bulletLog->Count("Enter"), 1);
    EXPECT_EQ(boxLog->Count("Exit"), 1);
    EXPECT_EQ(bulletLog->Count("Exit"), 1);
    // Both objects go before the next round, or its bullet would meet a second box.
    Object::DestroyImmediate(box);
    Object::DestroyImmediate(bullet);
  }
}

TEST_F(TriggerTest, ContinuousSweepDoesNotReachBackBeforeASpawn) {
  // Taken out of a pool far away: the first sweep starts where it was enabled, not where it was.
  GameObject* box = Make("Box", Vector3::Zero());
  AddBox(box, Vector3(4, 4, 4), true);
  GameObject* bullet = Make("Bullet", Vector3(0, 0, -100));
  AddSphere(bullet, 0.1f, true);
  Rigidbody* body = AddBody(bullet);
  body->SetIsKinematic(true);
  body->SetCollisionDetection(Rigidbody::e_CollisionDetection::Continuous);
  // This step gives the body a known place at z = -100. A sweep from there to the new place at z =
  // 100 would cross the box at the origin.
  Step(1, c_Dt);
  bullet->SetActive(false);
  // Moved while inactive, as a pooled object is placed before it is switched on.
  bullet->GetTransform().SetPosition(Vector3(0, 0, 100));
  bullet->SetActive(true);
  test::ContactLog* boxLog = Log(box);
  Step(2, c_Dt);
  EXPECT_EQ(boxLog->Count("Enter"), 0);
  // Setting the body's position skips the path between, unlike moving the transform in the test
  // above, which is swept.
  body->SetPosition(Vector3(0, 0, -100));  // a teleport, not a path
  Step(2, c_Dt);
  EXPECT_EQ(boxLog->Count("Enter"), 0);
}

// Takes the other object out (despawn or destroy) when it hears of it.
class Remover final : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    // Counted before the removal, so that the test can tell how many targets heard of the bullet.
    ++heard;
    if (destroy) {
      Object::Destroy(&other.GetGameObject());
    } else {
      other.GetGameObject().SetActive(false);
    }
  }
  bool destroy = false;
  int heard = 0;
};

// Counts the enters it hears, and whether it was still in play when it heard them (into the
// test's counters: a destroyed witness is gone when the test looks).
class Witness final : public Component {
 public:
  void OnTriggerEnter(Collider&) override {
    ++*heard;
    if (!GetGameObject().ActiveInHierarchy() || GetGameObject().IsDestroyRequested()) ++*heardWhileGone;
  }
  // Both pointers must be set before the first contact, since the hook writes through them without
  // a check.
  int* heard = nullptr;
  int* heardWhileGone = nullptr;
};

TEST_F(TriggerTest, ObjectTakenOutDuringADispatchGetsNoLaterCallback) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "despawned");
    // One bullet inside two targets at once: whichever target hears of it first removes it.
    GameObject* bullet = Make("Bullet", Vector3::Zero());
    AddSphere(bullet, 0.5f, true);
    AddBody(bullet);
    int heard = 0, heardWhileGone = 0;
    auto* witness = bullet->AddComponent<Witness>();
    witness->heard = &heard;
    witness->heardWhileGone = &heardWhileGone;
    Remover* removers[2];
    for (int i = 0; i < 2; ++i) {
      // The unit boxes span x = -1 to 0 and 0 to 1, so the bullet of radius 0.5 at the origin
      // overlaps both in the same step.
      GameObject* target = Make("Target" + std::to_string(i), Vector3(i == 0 ? -0.5f : 0.5f, 0, 0));
      AddBox(target, Vector3::One(), true);
      removers[i] = target->AddComponent<Remover>();
      removers[i]->destroy = destroy;
    }
    Step(1, c_Dt);
    // The first target to hear removes the bullet, so the second must hear nothing, whichever of
    // them comes first.
    EXPECT_EQ(removers[0]->heard + removers[1]->heard, 1);
    // The witness may hear of the first contact before the removal or not at all, depending on
    // which side is called first; both are accepted.
    EXPECT_LE(heard, 1);
    EXPECT_EQ(heardWhileGone, 0);
    Step(2, c_Dt);
    // The dropped contact must not turn up in a later step either.
    EXPECT_EQ(removers[0]->heard + removers[1]->heard, 1);
    for (Remover* remover : removers) Object::DestroyImmediate(&remover->GetGameObject());
    // The destroyed bullet is already gone by now, so its pointer is used only in the round that
    // merely switched it off.
    if (!destroy) Object::DestroyImmediate(bullet);
  }
}

TEST_F(TriggerTest, ChildCollidersOfABodyReportToTheirObjectAndTheBodyButNotToEachOther) {
  GameObject* plane = Make("Plane", Vector3::Zero());
  AddBody(plane);
  GameObject* wing = Make("Wing", Vector3(2, 0, 0), &plane->GetTransform());
  AddBox(wing, Vector3(3, 0.5f, 1), true);
  GameObject* tail = Make("Tail", Vector3(0, 0, -2), &plane->GetTransform());
  AddBox(tail, Vector3(1, 1, 3), true);  // overlaps the wing box's neighbourhood, same body
  // The plane's box spans z = -2 to 2 and the tail's z = -3.5 to -0.5, so they truly overlap; the
  // log stays empty because they share a body.
  AddBox(plane, Vector3(1, 1, 4), true);
  test::ContactLog* planeLog = Log(plane);
  test::ContactLog* wingLog = Log(wing);
  Step(2, c_Dt);
  EXPECT_TRUE(m_lines.empty());

  // The shell covers x = 2.8 to 3.2, inside the wing's 0.5 to 3.5 and clear of the other two
  // boxes.
  GameObject* shell = Make("Shell", Vector3(3, 0, 0));
  AddSphere(shell, 0.2f, true);
  AddBody(shell);
  Step(1, c_Dt);
  EXPECT_EQ(wingLog->Count("Enter"), 1);
  EXPECT_EQ(planeLog->Count("Enter"), 1);  // through its wing
  EXPECT_EQ(plane->GetComponentInChildren<BoxCollider>()->AttachedRigidbody(), plane->GetComponent<Rigidbody>());
  EXPECT_EQ(wing->GetComponent<BoxCollider>()->AttachedRigidbody(), plane->GetComponent<Rigidbody>());
}

TEST_F(TriggerTest, LayersThatDoNotCollideMakeNoContacts) {
  Physics::IgnoreLayerCollision("Enemy", "Friendly");
  // Asked with the layers swapped: the rule holds for the pair in either order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("Friendly"), Layers::NameToLayer("Enemy")));
  struct Case {
    const char* layer;
    int expectedEnters;
  };
  // Ignoring Enemy against Friendly must leave Enemy against Default, and Enemy against itself, as
  // they were.
  const Case cases[] = {{"Friendly", 0}, {"Default", 1}, {"Enemy", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    m_lines.clear();
    GameObject* enemy = Make("Enemy", Vector3::Zero());
    enemy->SetLayer(Layers::NameToLayer("Enemy"));
    AddBox(enemy, Vector3::One(), true);
    AddBody(enemy);
    // Half a unit apart, two unit boxes overlap by half, so the layers alone decide whether there
    // is a contact.
    GameObject* other = Make("Other", Vector3(0.5f, 0, 0));
    other->SetLayer(Layers::NameToLayer(c.layer));
    AddBox(other, Vector3::One(), true);
    test::ContactLog* log = Log(enemy);
    Step(2, c_Dt);
    EXPECT_EQ(log->Count("Enter"), c.expectedEnters);
    Object::DestroyImmediate(enemy);
    Object::DestroyImmediate(other);
  }
}

TEST_F(TriggerTest, ChangingTheMatrixOrALayerLaterEndsTheContact) {
  GameObject* enemy = Make("Enemy", Vector3::Zero());
  enemy->SetLayer(Layers::NameToLayer("Enemy"));
  AddBox(enemy, Vector3::One(), true);
  AddBody(enemy);
  GameObject* other = Make("Other", Vector3(0.5f, 0, 0));
  AddBox(other, Vector3::One(), true);
  test::ContactLog* log = Log(enemy);
  Step(2, c_Dt);
  ASSERT_EQ(log->Count("Enter"), 1);
  // Neither object moves in this test, so the exit and the second enter come from the layers
  // alone.
  other->SetLayer(Layers::NameToLayer("Friendly"));
  Physics::IgnoreLayerCollision("Enemy", "Friendly");
  Step(1, c_Dt);
  EXPECT_EQ(log->Count("Exit"), 1);
  // Back on a layer that Enemy still collides with, the pair counts as a new contact.
  other->SetLayer(Layers::NameToLayer("Default"));
  Step(1, c_Dt);
  EXPECT_EQ(log->Count("Enter"), 2);
}

TEST_F(TriggerTest, ColliderFollowsItsObjectsScale) {
  // A plane far away is drawn (and hit) at a quarter of its size.
  GameObject* plane = Make("Plane", Vector3::Zero());
  AddBox(plane, Vector3(4, 4, 4), true);
  AddBody(plane);
  // At a quarter the box reaches x = 0.5 and misses the probe at 1.4 to 1.6; at full scale it
  // reaches 2 and takes it in; at 0.01 it shrinks to 0.02 and lets it go.
  plane->GetTransform().SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
  GameObject* probe = Make("Probe", Vector3(1.5f, 0, 0));
  AddSphere(probe, 0.1f, true);
  test::ContactLog* log = Log(plane);
  Step(2, c_Dt);
  EXPECT_EQ(log->Count("Enter"), 0);
  plane->GetTransform().SetLocalScale(Vector3::One());
  Step(1, c_Dt);
  EXPECT_EQ(log->Count("Enter"), 1);
  plane->GetTransform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  Step(1, c_Dt);
  EXPECT_EQ(log->Count("Exit"), 1);
}

TEST_F(TriggerTest, DisabledColliderLeavesQuietlyAndEntersAgainWhenEnabled) {
  GameObject* zone = Make("Zone", Vector3::Zero());
  BoxCollider* box = AddBox(zone, Vector3(2, 2, 2), true);
  GameObject* ball = Make("Ball", Vector3::Zero());
  AddSphere(ball, 0.5f);
  AddBody(ball);
  test::ContactLog* log = Log(ball);
  Step(2, c_Dt);
  ASSERT_EQ(log->Count("Enter"), 1);
  // Unlike a layer change, switching the collider off ends the contact without an Exit. The
  // contact is still forgotten, so switching it on again brings a second Enter, though the ball
  // never moved.
  box->SetEnabled(false);
  Step(2, c_Dt);
  EXPECT_EQ(log->Count("Exit"), 0);
  box->SetEnabled(true);
  Step(1, c_Dt);
  EXPECT_EQ(log->Count("Enter"), 2);
}

TEST_F(TriggerTest, MoreTouchingPairsThanBulletsPoolsHoldAllStillReport) {
  // The world keeps a few hundred touching pairs in pools; these 800 run well past them, on
  // triggers and on solid contacts, so the rest must come from the heap and report the same.
  constexpr int c_Count = 400;
  GameObject* zone = Make("Zone", Vector3::Zero());
  AddBox(zone, Vector3(200, 2, 200), true);
  GameObject* slab = Make("Slab", Vector3(0, -20, 0));
  AddBox(slab, Vector3(200, 2, 200));
  std::vector<test::ContactLog*> inZone, onSlab;
  for (int i = 0; i < c_Count; ++i) {
    const float x = static_cast<float>(i % 20) * 5.0f - 50.0f, z = static_cast<float>(i / 20) * 5.0f - 50.0f;
    GameObject* ball = Make("Ball" + std::to_string(i), Vector3(x, 0, z));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    inZone.push_back(Log(ball));
    GameObject* stone = Make("Stone" + std::to_string(i), Vector3(x, -18.6f, z));
    AddSphere(stone, 0.5f);
    AddBody(stone)->SetVelocity(Vector3(0, -5, 0));
    onSlab.push_back(Log(stone));
  }
  Step(3, c_Dt);
  int entered = 0, hit = 0;
  for (int i = 0; i < c_Count; ++i) {
    entered += inZone[static_cast<std::size_t>(i)]->Count("Enter") == 1 ? 1 : 0;
    hit += onSlab[static_cast<std::size_t>(i)]->Count("CollisionEnter") == 1 ? 1 : 0;
  }
  EXPECT_EQ(entered, c_Count);
  EXPECT_EQ(hit, c_Count);
  for (test::ContactLog* log : inZone) log->GetTransform().SetPosition(log->GetTransform().Position() + Vector3(0, 50, 0));
  Step(2, c_Dt);
  int left = 0;
  for (test::ContactLog* log : inZone) left += log->Count("Exit") == 1 ? 1 : 0;
  EXPECT_EQ(left, c_Count);
}

}  // namespace
