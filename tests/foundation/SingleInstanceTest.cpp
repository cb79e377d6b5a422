// The single-instance rules: a surviving object (BuildInfo, PrefabManager, a persistent
// Singleton) keeps its first copy across scene loads and a later copy destroys itself; a
// newcomer-wins instance removes the older ones; and two copies in the same load never both go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameTypes.h"
#include "foundation/PrefabManager.h"
#include "foundation/SingleInstance.h"
#include "foundation/Singleton.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Relies on the persistence that Singleton gives by default. The scene text can turn it off
// through the field registered below.
class OverlayProbe final : public Singleton<OverlayProbe> {};

// Stands for an instance where the newcomer wins, the way GameState does it.
class NewestProbe final : public Component {
 public:
  // Runs as each copy wakes, so the copy that wakes last takes over s_instance and the older ones
  // have to go.
  void Awake() override { SingleInstance::KeepNewest(*this, s_instance); }
  static inline Ref<NewestProbe> s_instance;
};

// Called from the SetUp of both fixtures. The names given here are the ones the scene texts use as
// "type".
void RegisterProbes() {
  RegisterGameTypes();
  TypeRegistry::Register<OverlayProbe>("OverlayProbe")
      .Base<Component>()
      .Field("isPersistant", &OverlayProbe::isPersistant);
  TypeRegistry::Register<NewestProbe>("NewestProbe").Base<Component>();
}

// One object per copy, each named after its place so the test can tell which stayed.
std::string SceneWith(const std::string& type, const std::vector<std::string>& names) {
  // Objects appear in the order of the names, separated by commas. {"First", "Second"} gives two
  // objects with one component each, First ahead of Second.
  std::string objects;
  for (const std::string& name : names) {
    if (!objects.empty()) objects += ",";
    objects += R"({ "name": ")" + name + R"(", "components": [ { "type": ")" + type + R"(" } ] })";
  }
  return R"({ "objects": [ )" + objects + " ] }";
}

// Names the copies that remain, in the order the search finds them. A copy already marked for
// destruction may still be found, so IsLive filters it out.
template <typename T>
std::vector<std::string> Survivors() {
  std::vector<T*> all;
  GameObject::FindObjectsOfType<T>(all, true);
  std::vector<std::string> names;
  for (T* one : all) {
    if (SingleInstance::IsLive(one)) names.push_back(one->GetGameObject().Name());
  }
  return names;
}

// Runs the same two tests for each type in SurvivingTypes, since all three promise that the first
// copy stays.
template <typename T>
class SurvivingInstanceTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override { RegisterProbes(); }
  // Looks up the registered name of T, so the scene text creates the very type that Survivors then
  // searches for.
  std::string TypeName() const { return TypeRegistry::Find<T>()->name; }
};

using SurvivingTypes = ::testing::Types<BuildInfo, PrefabManager, OverlayProbe>;
TYPED_TEST_SUITE(SurvivingInstanceTest, SurvivingTypes);

TYPED_TEST(SurvivingInstanceTest, TwoCopiesInOneLoadLeaveTheFirst) {
  test::BuildSceneText("Loading", SceneWith(this->TypeName(), {"First", "Second"}));
  // The frame lets the destruction of the second copy finish.
  this->Step();
  EXPECT_EQ(Survivors<TypeParam>(), std::vector<std::string>{"First"});
  GameObject* kept = GameObject::Find("First");
  ASSERT_NE(kept, nullptr);
  // The surviving object has left the scene it was loaded with, which is why unloading that scene
  // cannot take it along.
  EXPECT_EQ(kept->GetScene(), &SceneManager::Current().DontDestroyOnLoadScene());
}

TYPED_TEST(SurvivingInstanceTest, ACopyArrivingWithALaterSceneDestroysItselfAndTheFirstSurvivesUnloads) {
  Scene* loading = test::BuildSceneText("Loading", SceneWith(this->TypeName(), {"First"}));
  this->Step();
  // The first scene is gone before the second arrives, so First can only be found below if it
  // moved out in time.
  SceneManager::Current().UnloadSceneNow(*loading);
  test::BuildSceneText("Level01", SceneWith(this->TypeName(), {"Later"}));
  this->Step();
  EXPECT_EQ(Survivors<TypeParam>(), std::vector<std::string>{"First"});
}

class InstanceRulesTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override { RegisterProbes(); }
};

TEST_F(InstanceRulesTest, ANewcomerRemovesTheOlderCopiesButTwoInOneLoadLeaveOne) {
  test::BuildSceneText("Level", SceneWith("NewestProbe", {"Old"}));
  Step();
  test::BuildSceneText("Level", SceneWith("NewestProbe", {"New"}));
  Step();
  EXPECT_EQ(Survivors<NewestProbe>(), std::vector<std::string>{"New"});
  // The shared reference must follow the change. If it still pointed to Old, lookups would reach a
  // destroyed copy.
  EXPECT_EQ(NewestProbe::s_instance->GetGameObject().Name(), "New");

  test::BuildSceneText("Level", SceneWith("NewestProbe", {"Twin A", "Twin B"}));
  Step();
  // Which twin stays is left open. The count also shows that New, from the load before, has gone.
  EXPECT_EQ(Survivors<NewestProbe>().size(), 1u);
  EXPECT_TRUE(NewestProbe::s_instance) << "the instance is the copy that stayed";
}

TEST_F(InstanceRulesTest, ANewcomerInsideAnOlderCopysObjectTakesOnlyItsComponent) {
  test::BuildSceneText("Level", SceneWith("NewestProbe", {"Outer"}));
  Step();
  // Inner hangs below Outer, so destroying the older copy's whole object would take the newcomer
  // with it. Only the older component may go, and Outer itself must still be found.
  GameObject* inner = GameObject::Create("Inner", &GameObject::Find("Outer")->GetTransform());
  inner->AddComponent<NewestProbe>();
  Step();
  EXPECT_EQ(Survivors<NewestProbe>(), std::vector<std::string>{"Inner"});
  EXPECT_NE(GameObject::Find("Outer"), nullptr);
}

TEST_F(InstanceRulesTest, ANonPersistentSingletonHandsTheInstanceToTheNewest) {
  test::BuildSceneText("Level", R"({ "objects": [
      { "name": "One", "components": [ { "type": "OverlayProbe", "isPersistant": false } ] },
      { "name": "Two", "components": [ { "type": "OverlayProbe", "isPersistant": false } ] } ] })");
  Step();
  // Without persistence nothing is destroyed: both copies live on, and only Instance() changes
  // hands, to the one that woke last.
  EXPECT_EQ(Survivors<OverlayProbe>(), (std::vector<std::string>{"One", "Two"}));
  ASSERT_NE(OverlayProbe::Instance(), nullptr);
  EXPECT_EQ(OverlayProbe::Instance()->GetGameObject().Name(), "Two");
  EXPECT_NE(GameObject::Find("Two")->GetScene(), &SceneManager::Current().DontDestroyOnLoadScene());
}

TEST_F(InstanceRulesTest, InstanceLookupsSkipACopyOnItsWayOut) {
  test::BuildSceneText("Level", SceneWith("PrefabManager", {"PrefabManager"}));
  Step();
  PrefabManager* first = PrefabManager::Instance();
  ASSERT_NE(first, nullptr);
  // No frame is stepped after this, so the object is still waiting to be removed when Instance()
  // is asked.
  Object::Destroy(&first->GetGameObject());
  EXPECT_EQ(PrefabManager::Instance(), nullptr) << "destroyed this frame, gone for lookups at once";
}

}  // namespace
