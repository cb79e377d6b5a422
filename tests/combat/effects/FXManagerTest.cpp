// FXManager: finding or making the manager and its pool, effects at a position and on an object,
// handing them back (now, later, twice, or something that was never an effect), and the quiet
// and logged failures of bad types and missing templates.
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;
using fxtest::FxTest;
using FxType = FXManager::FxType;

// Adds nothing to the shared fixture but a suite name of its own. Each test below gets a freshly
// built fixture and makes the manager it needs, because the template name and the number of filled
// slots differ from test to test.
class FXManagerTest : public FxTest {};

TEST_F(FXManagerTest, InstanceTakesTheSceneObjectOrMakesOne) {
  // Precondition: with an object of this name already there, the next call could find a manager
  // instead of making one, and the first half would prove nothing.
  ASSERT_EQ(GameObject::Find("FXManager"), nullptr);
  FXManager* made = FXManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->GetGameObject(), GameObject::Find("FXManager"));
  EXPECT_EQ(FXManager::Instance(), made);

  // The made manager goes, and a frame passes, before the scene's one is built, so the comparison
  // below can only succeed if Instance lets go of the old manager and finds the new one.
  Object::Destroy(&made->GetGameObject());
  Step();
  FXManager* scene = MakeFullManager("Plain");
  EXPECT_EQ(FXManager::Instance(), scene) << "the scene's manager, not a new one";
  EXPECT_NE(Pool(), nullptr) << "the pool is made at the first frame";
}

TEST_F(FXManagerTest, AStartWithOtherThanOneTemplatePerTypeIsLoggedAndWorksOn) {
  test::LogCapture log;
  MakeManager({"Plain", "Plain"});
  // Two templates against 24 types is a mismatch that is reported but not fatal: slot 1 exists in
  // a two-entry array, so EngineSmoke still spawns.
  EXPECT_TRUE(log.Contains("!!!!!! FxManager enum mismatch!!!! m_effects = 2, NumFxTypes = 24.\n"));
  EXPECT_NE(FXManager::AddFXAtPosition(FxType::EngineSmoke, Vector3(1, 2, 3)), nullptr) << "slot 1 is there";

  test::LogCapture quiet;
  Object::Destroy(&FXManager::Instance()->GetGameObject());
  Step();
  MakeFullManager("Plain");
  EXPECT_FALSE(quiet.Contains("enum mismatch"));
}

TEST_F(FXManagerTest, AnEffectAtAPositionIsAPoolCopyThereWithItsRotationAndParent) {
  MakeFullManager("Plain");
  Transform* hit = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(10, 20, 3000));
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(IsOut(hit));
  EXPECT_TRUE(test::Near(hit->Position(), Vector3(10, 20, 3000), 1e-3f));
  // No rotation was passed, so the copy must come out unrotated.
  EXPECT_LT(Quaternion::Angle(hit->Rotation(), Quaternion::Identity()), 0.01f);

  Transform* spark = FXManager::AddFXAtPosition(FxType::SparkShower, Vector3(1, 0, 5), Vector3(0, 90, 30));
  ASSERT_NE(spark, nullptr);
  EXPECT_LT(Quaternion::Angle(spark->Rotation(), Quaternion::Euler(0, 90, 30)), 0.01f);

  GameObject* pod = GameObject::Create("GunPod");
  pod->GetTransform().SetPosition(Vector3(100, 0, 0));
  // The pod stands at x = 100 to tell world from local coordinates: if the position were taken as
  // local to the parent, the effect would land at (101, 2, 3) instead of (1, 2, 3).
  Transform* parented = FXManager::AddFXAtPosition(FxType::SparkShower, Vector3(1, 2, 3), Vector3::Zero(),
                                                   &pod->GetTransform());
  ASSERT_NE(parented, nullptr);
  EXPECT_EQ(parented->Parent(), &pod->GetTransform());
  EXPECT_TRUE(test::Near(parented->Position(), Vector3(1, 2, 3), 1e-3f)) << "the world position stays";
}

TEST_F(FXManagerTest, AnAttachedEffectFollowsItsObjectUntilDespawnMovesItUnderTheManager) {
  FXManager* manager = MakeFullManager("Plain");
  GameObject* engineObject = GameObject::Create("Engine_L");
  engineObject->GetTransform().SetPosition(Vector3(50, 60, 4000));
  Transform* smoke = FXManager::AddFXToGameObject(FxType::EngineSmoke, *engineObject);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->Parent(), &engineObject->GetTransform());
  EXPECT_TRUE(test::Near(smoke->Position(), Vector3(50, 60, 4000), 1e-3f));

  engineObject->GetTransform().SetPosition(Vector3(0, 0, 3000));
  Step();
  EXPECT_TRUE(test::Near(smoke->Position(), Vector3(0, 0, 3000), 1e-3f)) << "it follows the engine";

  // Despawn does two things at different times: it changes the parent at once, and hands the copy
  // back only when the delay has run out. Moving the engine to the origin next shows that the
  // smoke keeps its world position of (0, 0, 3000) and no longer follows.
  FXManager::Despawn(smoke, 1.0f);
  EXPECT_EQ(smoke->Parent(), &manager->GetTransform()) << "let go of at once, even with a delay";
  engineObject->GetTransform().SetPosition(Vector3(0, 0, 0));
  EXPECT_TRUE(test::Near(smoke->Position(), Vector3(0, 0, 3000), 1e-3f));
  EXPECT_TRUE(IsOut(smoke)) << "still out until the delay is over";
  // At 0.02 s a frame, 40 frames are 0.8 s, short of the one-second delay; the 15 after them make
  // 1.1 s, just past it.
  Step(40);
  EXPECT_TRUE(IsOut(smoke));
  Step(15);
  EXPECT_FALSE(IsOut(smoke));
  EXPECT_FALSE(smoke->GetGameObject().ActiveSelf());

  // The pointer form accepts null and answers null, so a caller need not check its object first.
  EXPECT_EQ(FXManager::AddFXToGameObject(FxType::EngineFire, nullptr), nullptr);
}

TEST_F(FXManagerTest, DespawnIgnoresWhatIsNotALiveEffect) {
  MakeFullManager("Plain");
  Transform* effect = FXManager::AddFXAtPosition(FxType::ExplosionDebris, Vector3::Zero());
  ASSERT_NE(effect, nullptr);
  FXManager::Despawn(effect);
  EXPECT_FALSE(IsOut(effect));
  // Taken after the first return, so a second Despawn that still moved the copy under the manager
  // would show as a changed parent. The count of 1 below shows that the copy is not listed in the
  // pool twice.
  Transform* parentWas = effect->Parent();
  FXManager::Despawn(effect);  // twice
  EXPECT_EQ(effect->Parent(), parentWas);
  EXPECT_EQ(Pool()->DespawnedCount(), 1u);

  GameObject* stranger = GameObject::Create("NotAnEffect");
  GameObject* holder = GameObject::Create("Holder");
  // The stranger gets a parent so that a wrongful move under the manager can be seen.
  stranger->GetTransform().SetParent(&holder->GetTransform());
  FXManager::Despawn(&stranger->GetTransform());
  FXManager::Despawn(nullptr);
  EXPECT_EQ(stranger->GetTransform().Parent(), &holder->GetTransform()) << "a stranger is left where it is";
  EXPECT_TRUE(stranger->ActiveSelf());
}

// What each bad request logs (empty: nothing at all); none of them spawns anything.
struct BadRequest {
  const char* name;
  // A plain int, cast to FxType in the test, so that a row can also hold values outside the enum's
  // range such as -1 and 99.
  int type;
  const char* message;
};

// FxTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class FXManagerBadRequestTest : public FxTest, public testing::WithParamInterface<BadRequest> {};

TEST_P(FXManagerBadRequestTest, GivesNothingAndSpawnsNothing) {
  // Slot 7 (SunGlint) is empty, slot 9 (Parachute) lies past the end of the array.
  MakeManager({"Plain", "Plain", "Plain", "Plain", "Plain", "Plain", "Plain", "", "Plain"});
  const auto type = static_cast<FxType>(GetParam().type);
  // Starts after MakeManager on purpose: nine slots for 24 types log the mismatch message, which
  // would break the row that expects no message at all.
  test::LogCapture log(LogType::Log);
  GameObject* plane = GameObject::Create("Plane");

  EXPECT_EQ(FXManager::GetFXPrefab(type), nullptr);
  EXPECT_EQ(FXManager::AddFXAtPosition(type, Vector3(0, 0, 100)), nullptr);
  EXPECT_EQ(FXManager::AddFXToGameObject(type, *plane), nullptr);
  EXPECT_EQ(Pool()->SpawnedCount(), 0u);
  EXPECT_EQ(plane->GetTransform().ChildCount(), 0);
  // The message streamed after the check is evaluated only on failure, so front() is not reached
  // while the list is empty.
  if (*GetParam().message == '\0') {
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
  } else {
    EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().message;
  }
}

// 25 is above the valid range just like 99, yet it must stay silent, so None has to be told apart
// before the range check logs. The lambda turns each row's name into the test's suffix, which must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, FXManagerBadRequestTest,
    testing::Values(BadRequest{"None", 25, ""},
                    BadRequest{"NumFxTypes", 24, "FXManager: Error, tried to add invalid fx index 24.\n"},
                    BadRequest{"Negative", -1, "FXManager: Error, tried to add invalid fx index -1.\n"},
                    BadRequest{"FarOut", 99, "FXManager: Error, tried to add invalid fx index 99.\n"},
                    BadRequest{"EmptySlot", 7, "AddFXAtPosition: fxType SunGlint prefab is null!"},
                    BadRequest{"PastTheEnd", 9, "AddFXAtPosition: fxType Parachute prefab is null!"}),
    [](const testing::TestParamInfo<BadRequest>& info) { return info.param.name; });

TEST_F(FXManagerTest, ANullTemplateIsLogged) {
  MakeFullManager("Plain");
  test::LogCapture log(LogType::Log);
  // A typed empty pointer selects the overload that takes a template directly; with no type to
  // name, its message is the shorter one.
  EXPECT_EQ(FXManager::AddFXAtPosition(std::shared_ptr<Template>(), Vector3::Zero(), Vector3::Zero(), nullptr),
            nullptr);
  EXPECT_TRUE(log.Contains("AddFXAtPosition: prefab is null!"));
}

TEST_F(FXManagerTest, ASecondTakeReusesTheCopyAndStartsItAfresh) {
  MakeFullManager("Burst");
  Transform* first = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(0, 0, 500));
  ASSERT_NE(first, nullptr);
  auto* particles = first->GetGameObject().GetComponent<ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  // Ten frames are 0.2 s, so the burst is under way when the copy is handed back.
  Step(10);
  const Vector3 flewTo = first->Position();
  FXManager::Despawn(first);
  EXPECT_FALSE(IsOut(first));

  GameObject* wing = GameObject::Create("Wing");
  Transform* second = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(7, 0, 900), Vector3::Zero(),
                                                 &wing->GetTransform());
  EXPECT_EQ(second, first) << "the pooled copy is reused";
  EXPECT_TRUE(test::Near(second->Position(), Vector3(7, 0, 900), 1e-3f)) << flewTo.z;
  EXPECT_EQ(second->Parent(), &wing->GetTransform());
  Step();
  // Exactly five: particles left over from the first take would push the count higher, and a
  // system that did not restart would not show a full burst.
  EXPECT_EQ(particles->ParticleCount(), 5) << "the burst plays again from its start";
}

TEST_F(FXManagerTest, PurgeReturnsEveryEffectThatIsOut) {
  MakeFullManager("Plain");
  Transform* a = FXManager::AddFXAtPosition(FxType::BigExplosion, Vector3::Zero());
  Transform* b = FXManager::AddFXAtPosition(FxType::Contrail, Vector3::Zero());
  // Purge needs no handles: both effects, of different types, go back in one call.
  FXManager::Purge();
  EXPECT_FALSE(IsOut(a));
  EXPECT_FALSE(IsOut(b));
  EXPECT_EQ(Pool()->SpawnedCount(), 0u);
}

TEST_F(FXManagerTest, IsChildOfLooksAtAncestorsOnly) {
  FXManager* manager = MakeFullManager("Plain");
  Transform& top = GameObject::Create("Top")->GetTransform();
  Transform& mid = GameObject::Create("Mid", &top)->GetTransform();
  Transform& leaf = GameObject::Create("Leaf", &mid)->GetTransform();
  EXPECT_TRUE(manager->IsChildOf(&leaf, &top));
  EXPECT_TRUE(manager->IsChildOf(&leaf, &mid));
  // The search starts at the parent, so a transform is not its own child; a null child simply
  // gives false.
  EXPECT_FALSE(manager->IsChildOf(&leaf, &leaf)) << "itself does not count";
  EXPECT_FALSE(manager->IsChildOf(&top, &leaf));
  EXPECT_FALSE(manager->IsChildOf(nullptr, &top));
}

}  // namespace
