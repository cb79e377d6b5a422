// PoolMgr, PrefabManager and TimedDespawn: the general pool made on first use or taken from
// the scene, template lookups by slot with their error cases, and pooled copies that return
// themselves after their lifetime of game time.
#include <gtest/gtest.h>

#include <string>

#include "SceneText.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Resources.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/GameTypes.h"
#include "foundation/PoolMgr.h"
#include "foundation/PrefabManager.h"
#include "foundation/TimedDespawn.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Templates written here rather than as files: "Templates/Pools/<name>".
const char* TemplateText(const std::string& path) {
  // Paths are compared whole, so any other path falls through to nullptr. The generator in SetUp
  // passes that on as a null template.
  if (path == "Templates/Pools/Marker") return R"({ "root": { "name": "Marker" } })";
  if (path == "Templates/Pools/Rocket") return R"({ "root": { "name": "Rocket" } })";
  if (path == "Templates/Pools/Flare")
    return R"({ "root": { "name": "Flare", "components": [ { "type": "TimedDespawn", "m_lifetime": 2 } ] } })";
  // The lifetime sits on the child Smoke and the root Wreck has none. The last test needs this
  // shape to show that only a lifetime on the spawned root returns a copy.
  if (path == "Templates/Pools/Wreck")
    return R"({ "root": { "name": "Wreck", "children": [
               { "name": "Smoke", "components": [ { "type": "TimedDespawn", "m_lifetime": 1 } ] } ] } })";
  return nullptr;
}

// Each test runs on a headless engine with the game types registered and the templates above
// served by path, so no asset files are needed.
class PoolsTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    // The game types are registered first because the template texts name TimedDespawn. The full
    // path is used as the key, and ".json" is added only for the second argument.
    Resources::Current().RegisterGenerator<Template>({}, [](const std::string&, const std::string& path) {
      const char* text = TemplateText(path);
      return text ? Template::FromText(path, path + ".json", text) : nullptr;
    });
  }
  // The lifetime test stops time with a scale of 0. TearDown also runs after a failed assertion,
  // so the scale is back at 1 however a test ends.
  void TearDown() override { Time::SetTimeScale(1.0f); }

  // Counts loaded objects with exactly this name. The callback returns true for a match as well,
  // so the walk goes on and a duplicate shows up as 2.
  static int CountOf(const char* name) {
    int count = 0;
    GameObject::ForEachLoadedObject([&](GameObject& object) {
      count += object.Name() == name ? 1 : 0;
      return true;
    });
    return count;
  }
};

TEST_F(PoolsTest, PoolMakesItsManagerAndTheOnePoolOnFirstUse) {
  // Without this check a manager already present would make the creation test pass for the wrong
  // reason.
  ASSERT_EQ(GameObject::Find("PoolMgr"), nullptr);
  SpawnPool* pool = PoolMgr::Pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->PoolName(), "TheOnePool");
  EXPECT_EQ(PoolManager::Current().Get("TheOnePool"), pool);
  ASSERT_NE(GameObject::Find("PoolMgr"), nullptr);
  EXPECT_NE(GameObject::Find("PoolMgr")->GetComponent<PoolMgr>(), nullptr);
  // A second call must find the first manager and pool again: same pointer, and still one object
  // named PoolMgr.
  EXPECT_EQ(PoolMgr::Pool(), pool);
  EXPECT_EQ(CountOf("PoolMgr"), 1);
}

TEST_F(PoolsTest, PoolTakesTheManagerOfTheSceneAndMakesItsPoolAgainWhenItGoes) {
  test::BuildSceneText("Level", R"({ "objects": [ { "name": "PoolMgr", "components": [ { "type": "PoolMgr" } ] } ] })");
  SpawnPool* pool = PoolMgr::Pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(CountOf("PoolMgr"), 1) << "the scene's manager is used, not a new one";
  EXPECT_EQ(GameObject::Find("PoolMgr")->GetComponent<PoolMgr>()->GetPool(), pool);

  // The manager stays while its pool goes. The frame stepped next lets the destruction finish, so
  // the following Pool() call has to notice the loss and make a new pool under the same name.
  PoolManager::Current().Destroy("TheOnePool");
  Step();
  SpawnPool* again = PoolMgr::Pool();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(PoolManager::Current().Get("TheOnePool"), again);
}

TEST_F(PoolsTest, GetPrefabWithoutAManagerAnswersNothingQuietly) {
  test::LogCapture log;
  EXPECT_EQ(PrefabManager::GetPrefab(PrefabManager::e_Prefab::Rocket), nullptr);
  EXPECT_EQ(PrefabManager::GetInstance(PrefabManager::e_Prefab::Rocket), nullptr);
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PoolsTest, GetPrefabAnswersTheSlotOrLogsAnInvalidIndex) {
  // The empty string is a slot without a template. It still takes up index 1, which keeps Rocket
  // at index 2.
  test::BuildSceneText("Level", R"({ "objects": [ { "name": "PrefabManager", "components": [ { "type": "PrefabManager",
      "m_prefabs": [ "Templates/Pools/Marker", "", "Templates/Pools/Rocket" ] } ] } ] })");
  struct Case {
    int value;
    const char* root;  // nullptr: none, with the error
  };
  // Index 1 is inside the list but empty, 3 is the first past its end, 7 lies further out and -1
  // below it. All four must end in the same error, for example "... invalid prefab index 3." with
  // a line break.
  const Case cases[] = {{0, "Marker"}, {1, nullptr}, {2, "Rocket"}, {3, nullptr}, {7, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    test::LogCapture log(LogType::Error);
    auto tmpl = PrefabManager::GetPrefab(static_cast<PrefabManager::e_Prefab>(c.value));
    if (c.root) {
      ASSERT_NE(tmpl, nullptr) << c.value;
      EXPECT_EQ(tmpl->RootNode()["name"].AsString(), c.root);
      EXPECT_TRUE(log.Messages().empty()) << c.value;
    } else {
      EXPECT_EQ(tmpl, nullptr) << c.value;
      // The whole list of messages is compared, so a second error for the same lookup fails too.
      EXPECT_EQ(log.Messages(), std::vector<std::string>{"PrefabManager: Error, tried to add invalid prefab index " +
                                                         std::to_string(c.value) + ".\n"});
    }
  }
  // The enumerator must agree with the order of the scene's list: only slot 2 holds a template
  // whose root is called Rocket.
  GameObject* rocket = PrefabManager::GetInstance(PrefabManager::e_Prefab::Rocket);
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(rocket->Name(), "Rocket");
  EXPECT_EQ(CountOf("Rocket"), 1);
}

TEST_F(PoolsTest, TimedDespawnReturnsEachSpawnAfterItsLifetimeOfGameTime) {
  SpawnPool* pool = PoolMgr::Pool();
  auto flare = Resources::Load<Template>("Templates/Pools/Flare");
  GameObject* holder = GameObject::Create("Holder");
  struct Case {
    const char* how;
    bool underParent;
  };
  // Both Spawn overloads are tried, since the lifetime has to start whichever way the copy is
  // placed.
  for (const Case c : {Case{"at a position", false}, Case{"under a parent", true}}) {
    GameObject* copy = c.underParent ? pool->Spawn(flare, &holder->GetTransform())
                                     : pool->Spawn(flare, Vector3(1, 2, 3), Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    Step(95, 0.02);  // 1.9 s
    EXPECT_TRUE(pool->IsSpawned(*copy)) << c.how;
    // The 50 steps at scale 0 would add 1 s to the 1.9 s already passed if the timer ran on real
    // time, and the copy would be gone.
    Time::SetTimeScale(0.0f);
    Step(50, 0.02);
    EXPECT_TRUE(pool->IsSpawned(*copy)) << c.how << ": a pause holds the lifetime";
    Time::SetTimeScale(1.0f);
    // Five more steps add 0.1 s, which brings the game time to the 2 s lifetime.
    Step(5, 0.02);
    EXPECT_FALSE(pool->IsSpawned(*copy)) << c.how << ": back after 2 s";
  }

  // A reused copy gets a whole new lifetime.
  GameObject* first = pool->Spawn(flare, Vector3::Zero(), Quaternion::Identity());
  // One second of the first lifetime is used up before the copy is returned by hand.
  Step(50, 0.02);
  pool->Despawn(*first);
  GameObject* reused = pool->Spawn(flare, Vector3::Zero(), Quaternion::Identity());
  // The rest proves something only if the pool hands out the same object again, hence the fatal
  // check.
  ASSERT_EQ(reused, first);
  Step(75, 0.02);  // 2.5 s since the first spawn, 1.5 s since the second
  EXPECT_TRUE(pool->IsSpawned(*reused));
  // 75 + 25 steps of 0.02 s make 2 s since the second spawn, so now the copy is due.
  Step(25, 0.02);
  EXPECT_FALSE(pool->IsSpawned(*reused));
}

TEST_F(PoolsTest, TimedDespawnBelowTheSpawnedRootLeavesTheCopyOut) {
  SpawnPool* pool = PoolMgr::Pool();
  GameObject* wreck =
      pool->Spawn(Resources::Load<Template>("Templates/Pools/Wreck"), Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(wreck, nullptr);
  // 100 steps are 2 s, twice the lifetime of Smoke, and the root must still count as spawned.
  Step(100, 0.02);
  EXPECT_TRUE(pool->IsSpawned(*wreck));
}

}  // namespace
