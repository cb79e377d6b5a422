// The destruction presentation: the wreck swapped in, the settle that watches the pieces' bodies,
// the shrink and the return to the pool, quick when far from the main camera; and the Ju390's
// nacelles, whose wreck stays on the aircraft while their pieces fall away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/DeathEffect.h"
#include "combat/EnemyJu390.h"
#include "combat/TargetComponent.h"
#include "combat/waves/WavesFixture.h"
#include "engine/core/PoolManager.h"
#include "engine/core/SpawnPool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using waves_test::WavesTest;

// A destructible scene part: "Intact" shown until destroyed, the wreck "Broken" and the falling
// "Piece" after, and "Stump", shown either way, that shrinks away with the piece.
constexpr const char* c_PartTemplate = R"({ "root": {
  "name": "Part",
  "components": [ { "type": "DeathEffect", "m_hideOnDeath": ["Intact"],
                    "m_showOnDeath": ["Broken", "Piece"], "m_dissolve": ["Piece", "Stump"] } ],
  "children": [
    { "name": "Intact" },
    { "name": "Broken" },
    { "name": "Stump", "transform": { "scale": [2, 2, 2] } },
    { "name": "Piece", "transform": { "position": [0, 10, 0], "scale": [3, 3, 3] },
      "components": [ { "type": "Rigidbody", "mass": 1, "drag": 0, "useGravity": false } ] }
  ] } })";

class DeathEffectTest : public WavesTest {
 protected:
  DeathEffectTest() {
    m_template = engine::Template::FromText("Test/Part", "Test/Part.json", c_PartTemplate);
    m_pool = engine::PoolManager::Current().Create("Pool_TestParts");
  }
  DeathEffect* SpawnPart(const Vector3& at) {
    GameObject* copy = m_pool->Spawn(m_template, at, engine::Quaternion::Identity());
    return copy ? copy->GetComponent<DeathEffect>() : nullptr;
  }
  static GameObject& Child(DeathEffect& effect, const char* name) {
    return effect.GetTransform().Find(name)->GetGameObject();
  }
  static void MakeMainCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->AddComponent<engine::Camera>();
  }
  std::shared_ptr<engine::Template> m_template;
  engine::SpawnPool* m_pool = nullptr;
};

TEST_F(DeathEffectTest, SettlesAfterFiveSecondsShrinksForEightAndIsBackNineSecondsAfterTheLastPiece) {
  ASSERT_NE(m_template, nullptr);
  DeathEffect* effect = SpawnPart(Vector3(0, 0, 500));
  ASSERT_NE(effect, nullptr);
  Step(1);
  GameObject& piece = Child(*effect, "Piece");
  GameObject& stump = Child(*effect, "Stump");
  EXPECT_TRUE(Child(*effect, "Intact").ActiveSelf());
  EXPECT_FALSE(Child(*effect, "Broken").ActiveSelf());
  EXPECT_FALSE(piece.ActiveSelf());

  effect->GetGameObject().SendMessage("Destroy");
  EXPECT_FALSE(Child(*effect, "Intact").ActiveSelf());
  EXPECT_TRUE(Child(*effect, "Broken").ActiveSelf());
  EXPECT_TRUE(piece.ActiveSelf());
  effect->Play(true);  // a second time in the same life: no second settle
  Step(245);           // 4.9 s
  EXPECT_NEAR(piece.GetTransform().LocalScale().x, 3.0f, 1e-4f) << "nothing shrinks before the delay";
  EXPECT_NEAR(stump.GetTransform().LocalScale().x, 2.0f, 1e-4f);
  Step(10);  // 5.1 s: the piece is at rest, the stump has no body: both shrink
  EXPECT_LT(piece.GetTransform().LocalScale().x, 3.0f);
  EXPECT_LT(stump.GetTransform().LocalScale().x, 2.0f);
  EXPECT_TRUE(piece.GetComponent<engine::Rigidbody>()->IsKinematic());
  Step(400);  // 13.1 s
  EXPECT_NEAR(piece.GetTransform().LocalScale().x, DeathEffect::m_dissolveScaleTo.x, 1e-3f);
  Step(40);  // 13.9 s
  EXPECT_TRUE(m_pool->IsSpawned(effect->GetGameObject()));
  Step(10);  // 14.1 s
  EXPECT_FALSE(m_pool->IsSpawned(effect->GetGameObject()));

  // Spawned again: intact, every piece where and as large as it was, the shrunk stump shown.
  DeathEffect* again = SpawnPart(Vector3(0, 0, 500));
  ASSERT_EQ(again, effect);
  EXPECT_TRUE(Child(*effect, "Intact").ActiveSelf());
  EXPECT_FALSE(Child(*effect, "Broken").ActiveSelf());
  EXPECT_FALSE(piece.ActiveSelf());
  EXPECT_TRUE(stump.ActiveSelf()) << "a piece shrunk away is shown again";
  EXPECT_NEAR(stump.GetTransform().LocalScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(piece.GetTransform().LocalScale().x, 3.0f, 1e-4f);
  EXPECT_NEAR(piece.GetTransform().LocalPosition().y, 10.0f, 1e-4f);
  EXPECT_FALSE(piece.GetComponent<engine::Rigidbody>()->IsKinematic());
  EXPECT_FALSE(effect->DissolveTriggered());
}

TEST_F(DeathEffectTest, AMovingPieceShrinksOnlyOnceItSinksBelowMinusFiveHundred) {
  DeathEffect* effect = SpawnPart(Vector3(0, 0, 500));
  ASSERT_NE(effect, nullptr);
  Step(1);
  GameObject& piece = Child(*effect, "Piece");
  effect->Destroy();
  auto* body = piece.GetComponent<engine::Rigidbody>();
  body->SetVelocity(Vector3(0, -100, 0));  // from y 10: below -500 after 5.1 s
  Step(253);                               // 5.06 s: watched since 5 s, still above -500
  EXPECT_NEAR(piece.GetTransform().LocalScale().x, 3.0f, 1e-4f) << "still falling above -500";
  Step(10);
  EXPECT_LT(piece.GetTransform().LocalScale().x, 3.0f);
  // The stump (no body) shrank from 5 s and was switched off at 14 s; the piece holds the
  // return until 14.1 s. Spawned again, the stump shows as it did at creation.
  GameObject& stump = Child(*effect, "Stump");
  StepUntil([&] { return !m_pool->IsSpawned(effect->GetGameObject()); }, 500);
  EXPECT_FALSE(stump.ActiveSelf());
  ASSERT_EQ(SpawnPart(Vector3(0, 0, 500)), effect);
  EXPECT_TRUE(stump.ActiveSelf());
  EXPECT_FALSE(piece.ActiveSelf());
}

TEST_F(DeathEffectTest, EachWaitFollowsTheDissolveTimeAsItIsThen) {
  DeathEffect* effect = SpawnPart(Vector3(0, 0, 500));
  ASSERT_NE(effect, nullptr);
  Step(1);
  effect->m_dissolveTime = 2.0f;  // after creation
  effect->Destroy();
  Step(395);  // 7.9 s: 5 s, then 2 s of shrinking and 1 s more
  EXPECT_TRUE(m_pool->IsSpawned(effect->GetGameObject()));
  Step(10);
  EXPECT_FALSE(m_pool->IsSpawned(effect->GetGameObject()));
}

TEST_F(DeathEffectTest, FarFromTheMainCameraItIsQuickAndWithNoCameraItIsNot) {
  // No main camera: the usual delay.
  DeathEffect* first = SpawnPart(Vector3(0, 0, 2000));
  ASSERT_NE(first, nullptr);
  Step(1);
  first->Destroy();
  Step(5);
  EXPECT_NEAR(Child(*first, "Piece").GetTransform().LocalScale().x, 3.0f, 1e-4f);

  MakeMainCamera();
  DeathEffect* far = SpawnPart(Vector3(0, 0, 2000));
  DeathEffect* near = SpawnPart(Vector3(0, 0, 1000));
  Step(1);
  far->Destroy();
  near->Destroy();
  Step(5);
  EXPECT_LT(Child(*far, "Piece").GetTransform().LocalScale().x, 3.0f) << "2000 from the camera: at once";
  EXPECT_NEAR(Child(*near, "Piece").GetTransform().LocalScale().x, 3.0f, 1e-4f);
  Step(450);  // 9 s and a little after the quick start
  EXPECT_FALSE(m_pool->IsSpawned(far->GetGameObject()));
  EXPECT_TRUE(m_pool->IsSpawned(near->GetGameObject()));
}

TEST_F(DeathEffectTest, ADestroyedJu390NacelleLeavesItsWreckOnTheAircraftAndItsPiecesFallAway) {
  LoadSounds();
  GameState::State(e_GameState::InCombat);
  EnemyPlaneMgr::WaveNumber(12);
  GameObject* copy = EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab("Ju390"), Vector3::Zero(),
                                                  engine::Quaternion::Euler(0, 180, 0));
  ASSERT_NE(copy, nullptr);
  auto* plane = copy->GetComponent<EnemyJu390>();
  Step(1000);  // in place
  TargetComponent* part = plane->m_components.at(0).Get();
  GameObject& nacelle = part->GetGameObject();
  auto* effect = nacelle.GetComponent<DeathEffect>();
  ASSERT_NE(effect, nullptr);
  GameObject& intact = nacelle.GetTransform().Find("Intact")->GetGameObject();
  GameObject& wreck = nacelle.GetTransform().Find("Wreck")->GetGameObject();
  GameObject& debris = nacelle.GetTransform().Find("Debris1")->GetGameObject();
  GameObject& fire = nacelle.GetTransform().Find("Fire")->GetGameObject();
  EXPECT_TRUE(intact.ActiveInHierarchy());
  EXPECT_FALSE(wreck.ActiveInHierarchy());
  EXPECT_FALSE(fire.ActiveInHierarchy());

  test::LogCapture warnings(engine::LogType::Warning);
  part->ApplyDamage(part->m_health);
  EXPECT_FALSE(intact.ActiveInHierarchy());
  EXPECT_TRUE(wreck.ActiveInHierarchy());
  EXPECT_TRUE(fire.ActiveInHierarchy());
  EXPECT_TRUE(fire.GetComponent<engine::ParticleSystem>()->IsEmitting());
  const float height = debris.GetTransform().Position().y;
  Step(150);
  EXPECT_LT(debris.GetTransform().Position().y, height - 10.0f) << "the cowling falls off";
  StepUntil([&] { return !debris.ActiveSelf(); }, 60 * 50);
  EXPECT_FALSE(debris.ActiveSelf()) << "sunk, shrunk and gone";
  // The part is not a copy of any pool: it stays on the aircraft, its wreck still showing.
  EXPECT_EQ(nacelle.GetTransform().Parent(), &plane->GetTransform());
  EXPECT_TRUE(wreck.ActiveInHierarchy());
  EXPECT_TRUE(plane->Active());
  EXPECT_TRUE(EnemyPlaneMgr::Pool()->IsSpawned(*copy));
  EXPECT_FALSE(warnings.Contains("is not one of its copies"));
}

}  // namespace
