/*
 * Loads scene files through SceneManager in a headless engine and checks the objects, fields,
 * references, hook order, events and error messages that result, for single, additive and
 * asynchronous loads. SetUp registers the component types under string names before each test,
 * because loading finds them by those names. Probe records in g_hooks what its target held as each
 * hook ran, and At and ProbeAt then look up the loaded objects by root name and path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Shared by all probes because the loader creates them itself, and only one common list can show
// the order of hooks across objects. Clear it before the action under test if earlier hooks should
// not count.
std::vector<std::string> g_hooks;

// Notes its Awake and OnEnable, with what its target field held at that moment.
class Probe : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Poke(const std::string& text) { poked = text; }

  std::string m_label;
  // The -1 shows through when a load leaves the field alone, which the broken scene test relies
  // on.
  int m_count = -1;
  Ref<GameObject> m_target;
  Ref<Probe> m_peer;
  EventBinding m_onPoke;
  std::string poked;

 private:
  // Gives "Awake Main Camera -> Pivot" when the target is set and just "Awake Lens" when it is
  // null, so an entry also tells whether references were filled in before the hook ran.
  void Note(const char* hook) {
    g_hooks.push_back(std::string(hook) + " " + GetGameObject().Name() + (m_target ? " -> " + m_target->Name() : ""));
  }
};

// Two fields, so that a test can override one and see that the other keeps the template's value.
// The flag defaults to false, so a true can only have come from a file.
class Spinner : public Component {
 public:
  float m_degreesPerSecond = 0.0f;
  bool m_flag = false;
};

// Has no fields, since the tests only ask whether it is present.
class Marker : public Component {};

// These strings also appear in error messages, as in "LtProbe.count", so renaming one breaks both
// the scene files that use it and the expected messages below.
void RegisterTestTypes() {
  TypeRegistry::Register<Probe>("LtProbe")
      .Base<Component>()
      .Field("label", &Probe::m_label)
      .Field("count", &Probe::m_count)
      .Field("target", &Probe::m_target)
      .Field("peer", &Probe::m_peer)
      .Field("onPoke", &Probe::m_onPoke)
      .Method("Poke", &Probe::Poke);
  TypeRegistry::Register<Spinner>("LtSpinner")
      .Base<Component>()
      .Field("degreesPerSecond", &Spinner::m_degreesPerSecond)
      .Field("flag", &Spinner::m_flag);
  TypeRegistry::Register<Marker>("LtMarker").Base<Component>();
}

class SceneLoadingTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    g_hooks.clear();
  }

  // An empty path gives the root itself. The result is null when either the root or the path below
  // it is not found; inactive roots such as "Hidden" are found too.
  static GameObject* At(std::string_view rootName, std::string_view path = {}) {
    GameObject* root = GameObject::FindIncludingInactive(rootName);
    if (!root || path.empty()) return root;
    Transform* found = root->GetTransform().Find(path);
    return found ? &found->GetGameObject() : nullptr;
  }
  static Probe* ProbeAt(std::string_view rootName, std::string_view path = {}) {
    GameObject* object = At(rootName, path);
    return object ? object->GetComponent<Probe>() : nullptr;
  }
};

TEST_F(SceneLoadingTest, SceneFileBuildsItsObjectsTransformsAndFields) {
  Scene* scene = SceneManager::Current().LoadScene("LoadTest");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(SceneManager::Current().GetActiveScene(), scene);
  // The short name "LoadTest" is expanded to the folder and extension of the scene file.
  EXPECT_EQ(scene->Path(), "Scenes/LoadTest.json");
  std::vector<std::string> roots;
  for (GameObject* root : scene->RootGameObjects()) roots.push_back(root->Name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Main Camera", "Hidden", "Ring A", "Ring B"}));

  GameObject* camera = At("Main Camera");
  EXPECT_EQ(camera->Tag(), "MainCamera");
  EXPECT_EQ(camera->Layer(), 5);  // "UI"
  EXPECT_EQ(At("Main Camera", "Pivot")->Layer(), 9);
  EXPECT_EQ(camera->GetTransform().LocalPosition(), Vector3(0, 1, -10));
  EXPECT_EQ(camera->GetTransform().LocalEulerAngles(), Vector3(10, 0, 0));
  EXPECT_EQ(camera->GetTransform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(At("Hidden")->ActiveSelf());

  Probe* probe = camera->GetComponent<Probe>();
  EXPECT_EQ(probe->m_label, "camera");
  EXPECT_EQ(probe->m_count, 3);
  // References by path: the first name is a root of the scene, even into a template copy.
  EXPECT_EQ(probe->m_target.Get(), At("Main Camera", "Pivot"));
  // Main Camera comes before Ring A among the roots, so this reference points forward to an object
  // listed later.
  EXPECT_EQ(probe->m_peer.Get(), ProbeAt("Ring A", "Blade"));
}

TEST_F(SceneLoadingTest, TemplateInstancesTakeTheirOverrides) {
  ASSERT_NE(SceneManager::Current().LoadScene("LoadTest"), nullptr);

  // Ring A: only the position replaced; the template's scale and components stay.
  Transform& ringA = At("Ring A")->GetTransform();
  EXPECT_EQ(ringA.LocalPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(ringA.LocalScale(), Vector3(3, 3, 3));
  // 45 is the template's own speed; Ring B overrides it with 90, so this also shows that the
  // override did not leak into the other copy.
  EXPECT_EQ(At("Ring A")->GetComponent<Spinner>()->m_degreesPerSecond, 45.0f);
  EXPECT_EQ(At("Ring A")->GetComponent<Marker>(), nullptr);

  // Ring B: a component of the root's type merges (one spinner, its other field kept), a new
  // type is added, the override reaches the Blade, and the extra child comes last.
  GameObject* ringB = At("Ring B");
  EXPECT_EQ(ringB->GetTransform().LocalPosition(), Vector3(0, 2, 0));
  std::vector<Spinner*> spinners;
  ringB->GetComponents(spinners);
  ASSERT_EQ(spinners.size(), 1u);
  EXPECT_EQ(spinners[0]->m_degreesPerSecond, 90.0f);
  EXPECT_TRUE(spinners[0]->m_flag);
  EXPECT_NE(ringB->GetComponent<Marker>(), nullptr);
  GameObject* bladeB = At("Ring B", "Blade");
  EXPECT_FALSE(bladeB->ActiveSelf());
  EXPECT_EQ(bladeB->GetComponent<Probe>()->m_label, "blade-b");
  // The template's Blade and the added Extra, in that order.
  ASSERT_EQ(ringB->GetTransform().ChildCount(), 2);
  EXPECT_EQ(ringB->GetTransform().GetChild(1)->GetGameObject().Name(), "Extra");
  // The blade of the other copy is untouched.
  EXPECT_TRUE(At("Ring A", "Blade")->ActiveSelf());
  EXPECT_EQ(ProbeAt("Ring A", "Blade")->m_label, "blade");
}

TEST_F(SceneLoadingTest, PathsInsideATemplateCopyPointIntoThatCopy) {
  ASSERT_NE(SceneManager::Current().LoadScene("LoadTest"), nullptr);
  for (const char* ring : {"Ring A", "Ring B"}) {
    // Both rings come from the same template with the same path inside, so comparing pointers is
    // what tells one copy's Blade from the other's.
    EXPECT_EQ(ProbeAt(ring)->m_target.Get(), At(ring, "Blade")) << ring;
    EXPECT_EQ(ProbeAt(ring, "Blade")->m_target.Get(), At(ring)) << ring << ": \".\" is the copy's root";
  }
}

TEST_F(SceneLoadingTest, EveryAwakeRunsParentsFirstWithFieldsSetThenEveryOnEnable) {
  ASSERT_NE(SceneManager::Current().LoadScene("LoadTest"), nullptr);
  // Inactive objects (Hidden, Ring B's Blade) wait until they are activated.
  const std::vector<std::string> expected = {
      "Awake Main Camera -> Pivot",
      "Awake Pivot",
      "Awake Lens",
      "Awake Ring A -> Blade",
      "Awake Blade -> Ring A",
      "Awake Ring B -> Blade",
      "OnEnable Main Camera -> Pivot",
      "OnEnable Pivot",
      "OnEnable Lens",
      "OnEnable Ring A -> Blade",
      "OnEnable Blade -> Ring A",
      "OnEnable Ring B -> Blade",
  };
  // Ring A's Awake already names Blade, whose own Awake comes later, and Blade names Ring A in
  // return. References in both directions must therefore be resolved before the first hook runs.
  EXPECT_EQ(g_hooks, expected);
}

TEST_F(SceneLoadingTest, EventBindingFromTheFileCallsItsTargetsWithTheirArguments) {
  ASSERT_NE(SceneManager::Current().LoadScene("LoadTest"), nullptr);
  // Drops the entries from the load, so that what remains was caused by Invoke alone.
  g_hooks.clear();
  ProbeAt("Main Camera")->m_onPoke.Invoke();
  EXPECT_TRUE(At("Hidden")->ActiveInHierarchy());
  // Hidden was inactive during the load, so its first activation runs both hooks, right inside
  // Invoke and without a Step.
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Awake Hidden", "OnEnable Hidden"}));
  EXPECT_EQ(ProbeAt("Main Camera", "Pivot")->poked, "hello");
}

TEST_F(SceneLoadingTest, MistakesAreLoggedWithFileObjectAndFieldAndTheRestLoads) {
  test::LogCapture log(LogType::Error);
  ASSERT_NE(SceneManager::Current().LoadScene("LoadTestBroken"), nullptr);

  EXPECT_EQ(ProbeAt("Good")->m_label, "good");
  EXPECT_EQ(ProbeAt("Good")->m_count, -1);  // the bad value left the default
  EXPECT_EQ(ProbeAt("Unknown")->m_label, "after-unknown");
  EXPECT_EQ(ProbeAt("Dangling")->m_target.Get(), nullptr);
  EXPECT_EQ(ProbeAt("Last")->m_label, "last");
  ASSERT_EQ(ProbeAt("Last")->m_onPoke.Calls().size(), 1u);  // the call to a method no one has is left out
  EXPECT_EQ(ProbeAt("Last")->m_onPoke.Calls()[0].method, "Poke");

  // Each mistake is one message naming where it is.
  const std::vector<std::vector<std::string>> mistakes = {
      {"Scenes/LoadTestBroken.json", "Good", "LtProbe.count", "many"},
      {"Scenes/LoadTestBroken.json", "Unknown", "NoSuchComponent"},
      {"Scenes/LoadTestBroken.json", "Unknown", "LtProbe", "colour"},
      {"Scenes/LoadTestBroken.json", "Dangling", "LtProbe.target", "Nowhere/Else"},
      {"Scenes/LoadTestBroken.json", "Last", "LtProbe.onPoke", "NoSuchMethod"},
  };
  // A mistake counts as reported only if a single message holds all its fragments; fragments
  // spread over several messages do not match, because the flag starts afresh for each message.
  for (const auto& fragments : mistakes) {
    bool found = false;
    for (const std::string& message : log.Messages()) {
      bool all = true;
      for (const std::string& fragment : fragments) all = all && message.find(fragment) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << "no error names " << fragments.back();
  }
  // The search above would also pass with extra or repeated errors, so the count holds the log to
  // exactly five.
  EXPECT_EQ(log.Messages().size(), mistakes.size());
}

TEST_F(SceneLoadingTest, SceneFileThatDoesNotParseOrDoesNotExistLoadsNothing) {
  Scene* before = SceneManager::Current().GetActiveScene();
  test::LogCapture log(LogType::Error);
  EXPECT_EQ(SceneManager::Current().LoadScene("LoadTestNotJson"), nullptr);
  EXPECT_TRUE(log.Contains("Scenes/LoadTestNotJson.json"));
  EXPECT_TRUE(log.Contains("line 3"));
  EXPECT_EQ(SceneManager::Current().LoadScene("NoSuchScene"), nullptr);
  EXPECT_TRUE(log.Contains("Scenes/NoSuchScene.json"));
  // Although these are loads that would replace the current scene, a failure must leave the active
  // scene as it was and no half-built object behind.
  EXPECT_EQ(SceneManager::Current().GetActiveScene(), before);
  EXPECT_EQ(GameObject::FindIncludingInactive("Broken"), nullptr);
}

TEST_F(SceneLoadingTest, SingleLoadReplacesTheScenesButKeepsDontDestroyOnLoad) {
  auto& scenes = SceneManager::Current();
  std::vector<std::pair<std::string, LoadSceneMode>> loaded;
  // Keeps the name as a string and not a pointer to the scene, since the first scene is gone by
  // the time the list is compared.
  scenes.sceneLoaded.Subscribe([&](Scene& scene, LoadSceneMode mode) { loaded.emplace_back(scene.Name(), mode); });
  ASSERT_NE(scenes.LoadScene("LoadTest"), nullptr);
  GameObject* keeper = GameObject::Create("Keeper");
  scenes.DontDestroyOnLoad(*keeper);
  // Five frames of 0.1 s come to about 0.5 s, and the bound of 0.4 leaves room for rounding. The
  // point is a clock clearly above zero, so that the reset by the next load can be seen.
  Step(5, 0.1);
  EXPECT_GT(Time::TimeSinceLevelLoad(), 0.4f);

  // Called between frames, so the swap happens at once and the new scene is returned. The same
  // call from inside an Update is put off and returns null.
  Scene* other = scenes.LoadScene("LoadTestOther");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(scenes.GetActiveScene(), other);
  EXPECT_FALSE(scenes.IsSceneLoaded("LoadTest"));
  EXPECT_EQ(GameObject::FindIncludingInactive("Main Camera"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(Time::TimeSinceLevelLoad(), 0.0f);
  // Only the persistent scene and the new one are left.
  EXPECT_EQ(scenes.Scenes().size(), 2u);

  // Additive: both stay, the active one does not change.
  Scene* added = scenes.LoadScene("LoadTest", LoadSceneMode::Additive);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(scenes.IsSceneLoaded("LoadTestOther"));
  EXPECT_EQ(scenes.GetActiveScene(), other);
  EXPECT_EQ(At("Main Camera")->GetScene(), added);
  EXPECT_EQ(loaded, (std::vector<std::pair<std::string, LoadSceneMode>>{{"LoadTest", LoadSceneMode::Single},
                                                                        {"LoadTestOther", LoadSceneMode::Single},
                                                                        {"LoadTest", LoadSceneMode::Additive}}));
}

TEST_F(SceneLoadingTest, AsyncLoadAndUnloadFinishOverLaterFrames) {
  auto& scenes = SceneManager::Current();
  int loadedEvents = 0;
  scenes.sceneLoaded.Subscribe([&](Scene&, LoadSceneMode) { ++loadedEvents; });

  auto load = scenes.LoadSceneAsync("LoadTestOther");
  ASSERT_NE(load, nullptr);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(load->Progress(), 0.0f);
  // The load takes two steps: the first brings progress to 0.5 with the scene not yet counted as
  // loaded, the second puts it in place and raises the event.
  Step();
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(load->Progress(), 0.5f);
  EXPECT_FALSE(scenes.IsSceneLoaded("LoadTestOther"));
  Step();
  ASSERT_TRUE(load->IsDone());
  EXPECT_EQ(load->Progress(), 1.0f);
  ASSERT_NE(load->GetScene(), nullptr);
  EXPECT_EQ(load->GetScene(), scenes.GetActiveScene());
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(loadedEvents, 1);

  // Unloading needs just one step, and until then the scene still counts as loaded.
  auto unload = scenes.UnloadSceneAsync("LoadTestOther");
  EXPECT_FALSE(unload->IsDone());
  EXPECT_TRUE(scenes.IsSceneLoaded("LoadTestOther"));
  Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(scenes.IsSceneLoaded("LoadTestOther"));
}

TEST_F(SceneLoadingTest, AsyncLoadOfAMissingSceneFinishesWithNoScene) {
  test::LogCapture log(LogType::Error);
  auto load = SceneManager::Current().LoadSceneAsync("NoSuchScene", LoadSceneMode::Additive);
  Step();
  // A failed load also ends as done, after one step here, so a caller has to check GetScene for
  // null and not rely on IsDone alone.
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(load->GetScene(), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchScene"));
}

TEST_F(SceneLoadingTest, LoadSceneFromAnUpdateWaitsForTheEndOfTheFrame) {
  // The caller lives in the scene the load replaces: it must not be freed under its own Update.
  struct Loader : Component {
    void Update() override {
      // Asks only once, so a further Update would not request the load again.
      if (asked) return;
      asked = true;
      EXPECT_EQ(SceneManager::Current().LoadScene("LoadTest"), nullptr) << "deferred";
      // Still alive here; under AddressSanitizer a freed `this` would be caught.
      EXPECT_EQ(GetGameObject().Name(), "Loader");
    }
    bool asked = false;
  };
  Loader* loader = GameObject::Create("Loader")->AddComponent<Loader>();
  // A raw pointer could not be tested after the loader is destroyed, while the Ref turns false.
  Ref<Loader> ref(loader);
  Step();
  EXPECT_FALSE(ref) << "the old scene went at the end of the frame";
  EXPECT_TRUE(SceneManager::Current().IsSceneLoaded("LoadTest"));
  EXPECT_EQ(SceneManager::Current().GetActiveScene()->Name(), "LoadTest");
}

}  // namespace
