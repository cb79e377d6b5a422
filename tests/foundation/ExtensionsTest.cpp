// Extensions: the order of the searches over the hierarchy and the scenes, deferred child
// destruction, shuffles that keep off the shared generator, list texts, the real-time wait
// during a pause, and the transform setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/Extensions.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Marks an object so a test can tell which of several same-named objects it got.
class Probe final : public Component {
 public:
  std::string id;
};

// Hosts a coroutine and shows from outside when its wait has ended: done stays false until the
// awaited time is over.
class Waiter final : public Component {
 public:
  Routine iWait(float seconds) {
    co_await Extensions::WaitForSeconds(seconds);
    done = true;
  }
  bool done = false;
};

enum class e_TestMode { Gyro = 0, Touch = 1, Mouse = 2 };

// Plain description of a hierarchy. Names may repeat, since they are what the searches compare;
// the id tells same-named objects apart.
struct Node {
  std::string name;
  std::string id;
  std::vector<Node> children;
};

// Creates the object before its children and the children in list order, so sibling order in the
// scene matches the braces in the test. The id is stored as the tag, and a null parent makes a
// root object.
GameObject* Build(const Node& node, Transform* parent) {
  GameObject* object = GameObject::Create(node.name, parent);
  object->SetTag(node.id);
  for (const Node& child : node.children) Build(child, &object->GetTransform());
  return object;
}

class ExtensionsTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    TypeRegistry::RegisterEnum<e_TestMode>("e_TestMode", {{"Gyro", 0}, {"Touch", 1}, {"Mouse", 2}});
  }
  // The time scale is static, and the pause tests leave it at zero. Without the reset, later tests
  // would run with game time stopped.
  void TearDown() override { Time::SetTimeScale(1.0f); }
};

TEST_F(ExtensionsTest, FindRecursiveLooksAtDirectChildrenBeforeGoingDeeper) {
  struct Case {
    const char* what;
    Node root;
    const char* name;
    const char* expectedId;  // "" for nothing
  };
  // The search is not breadth-first overall. In the third case neither A nor B is called T, so A's
  // subtree is searched to its end and the T three levels down wins over the T directly under B,
  // which is only two levels down.
  const Case cases[] = {
      {"a later direct child beats an earlier grandchild",
       {"Root", "root", {{"A", "a", {{"T", "grandchild", {}}}}, {"T", "child", {}}}},
       "T",
       "child"},
      {"the parent itself is not compared", {"T", "root", {{"A", "a", {}}}}, "T", ""},
      {"each child's subtree is searched whole before the next child's",
       {"Root", "root", {{"A", "a", {{"X", "x", {{"T", "deep-under-a", {}}}}}}, {"B", "b", {{"T", "under-b", {}}}}}},
       "T",
       "deep-under-a"},
      {"inside a subtree, its direct children come first",
       {"Root", "root", {{"A", "a", {{"X", "x", {{"T", "deeper", {}}}}, {"T", "direct", {}}}}}},
       "T",
       "direct"},
      {"names compare case-sensitively", {"Root", "root", {{"t", "lower", {}}}}, "T", ""},
      {"no descendant has the name", {"Root", "root", {{"A", "a", {{"B", "b", {}}}}}}, "T", ""},
  };
  for (const Case& c : cases) {
    GameObject* root = Build(c.root, nullptr);
    Transform* found = Extensions::FindRecursive(root->GetTransform(), c.name);
    // A miss becomes an empty string, so cases with and without a result share one comparison.
    EXPECT_EQ(found ? found->GetGameObject().Tag() : std::string(), c.expectedId) << c.what;
    Object::DestroyImmediate(root);
  }
}

TEST_F(ExtensionsTest, FindObjectsOfTypeAllWalksEveryLoadedSceneInOrderInactiveIncluded) {
  auto addProbe = [](GameObject* object, const char* id) { object->AddComponent<Probe>()->id = id; };
  auto& scenes = SceneManager::Current();
  GameObject* first = GameObject::Create("First");
  addProbe(first, "first");
  GameObject* hidden = GameObject::Create("Hidden", &first->GetTransform());
  addProbe(hidden, "hidden child");
  hidden->SetActive(false);
  GameObject* inactiveRoot = GameObject::Create("InactiveRoot");
  addProbe(inactiveRoot, "inactive root");
  inactiveRoot->SetActive(false);
  GameObject* persistent = GameObject::Create("Persistent");
  addProbe(persistent, "persistent");
  // Moves the object out of the scene it was created in, which is why it is expected last although
  // it was made before the object in the second scene.
  scenes.DontDestroyOnLoad(*persistent);
  Scene* second = scenes.CreateScene("Second");
  // New objects go into the active scene, so the switch has to come before "InSecond" is created.
  scenes.SetActiveScene(second);
  addProbe(GameObject::Create("InSecond"), "second scene");

  std::vector<std::string> ids;
  for (Probe* probe : Extensions::FindObjectsOfTypeAll<Probe>()) ids.push_back(probe->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"first", "hidden child", "inactive root", "second scene", "persistent"}));
}

TEST_F(ExtensionsTest, DestroyChildrenTakesEffectAtTheEndOfTheFrame) {
  GameObject* parent = Build({"Parent", "p", {{"A", "a", {{"A1", "a1", {}}}}, {"B", "b", {}}}}, nullptr);
  Extensions::DestroyChildren(parent->GetTransform());
  EXPECT_EQ(Extensions::GetChildren(*parent).size(), 2u) << "still there within the frame";
  // Finishing the frame carries out the pending destruction. The grandchild A1 must go along with
  // its parent A, while the object that held the children stays.
  Step();
  EXPECT_TRUE(Extensions::GetChildren(*parent).empty());
  EXPECT_EQ(GameObject::Find("A1"), nullptr);
  EXPECT_NE(GameObject::Find("Parent"), nullptr);
}

TEST_F(ExtensionsTest, ShuffleKeepsEveryItemAndSwapsTwoItemsHalfTheTime) {
  std::vector<int> none;
  Extensions::Shuffle(none);
  EXPECT_TRUE(none.empty());
  std::vector<int> one{7};
  Extensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});

  int swapped = 0;
  const int shuffles = 4000;
  for (int i = 0; i < shuffles; ++i) {
    std::vector<int> two{1, 2};
    Extensions::Shuffle(two);
    swapped += two[0] == 2 ? 1 : 0;
  }
  // For 4000 fair swaps the standard deviation of the share is about 0.008, so 0.04 allows some
  // five deviations. A shuffle that never or always swaps would give 0 or 1 and fail clearly.
  EXPECT_NEAR(static_cast<double>(swapped) / shuffles, 0.5, 0.04);

  std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Extensions::Shuffle(many);
  // Sorting takes the order out of the comparison, leaving a check that no item was lost or
  // doubled.
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ExtensionsTest, ShufflesWithinOneClockTickStillDifferAndLeaveTheSharedGeneratorAlone) {
  // The same clock reading twice (two shuffles in one tick) must not give the same seed.
  EXPECT_NE(Extensions::ShuffleSeed(12345u), Extensions::ShuffleSeed(12345u));

  // Both lists start out equal. With twenty items, two independent shuffles have practically no
  // chance of ending in the same order.
  std::vector<int> a(20), b(20);
  for (int i = 0; i < 20; ++i) a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] = i;
  Random::InitState(77);
  const float expected = Random::Value();
  // Seeding again rewinds the shared generator, so its next value must equal the one just noted. A
  // draw inside either shuffle would move it further along the sequence.
  Random::InitState(77);
  Extensions::Shuffle(a);
  Extensions::Shuffle(b);
  EXPECT_EQ(Random::Value(), expected) << "a shuffle drew from the shared generator";
  EXPECT_NE(a, b);
}

TEST_F(ExtensionsTest, CommaSeparatedListsNameEnumerationValues) {
  // The names come from the type registry, so this relies on the registration in SetUp. Numbers
  // and strings are written as they are, and no separator follows the last item.
  EXPECT_EQ(Extensions::ToCommaSeparatedString(std::vector<e_TestMode>{e_TestMode::Touch, e_TestMode::Mouse}),
            "Touch, Mouse");
  EXPECT_EQ(Extensions::ToCommaSeparatedString(std::vector<e_TestMode>{}), "");
  EXPECT_EQ(Extensions::ToCommaSeparatedString(std::vector<int>{1, 2, 3}), "1, 2, 3");
  EXPECT_EQ(Extensions::ToCommaSeparatedString(std::vector<std::string>{"World01"}), "World01");
}

TEST_F(ExtensionsTest, WaitForSecondsRunsOnRealTimeWhileThePauseHoldsGameTime) {
  GameObject* host = GameObject::Create("Host");
  auto* waiter = host->AddComponent<Waiter>();
  Step();
  Time::SetTimeScale(0.0f);
  waiter->StartRoutine(waiter->iWait(0.5f));
  // Four frames of 0.1 s stay short of the 0.5 s wait and the fifth reaches it. Game time stands
  // still throughout, so a wait counted in game time would never end.
  Step(4, 0.1);
  EXPECT_FALSE(waiter->done) << "0.4 s of real time";
  Step(1, 0.1);
  EXPECT_TRUE(waiter->done) << "0.5 s of real time with the game paused";

  auto* instant = host->AddComponent<Waiter>();
  // StartRoutine runs the routine up to its first suspension. A zero wait doesn't suspend, so done
  // is set before the call returns.
  instant->StartRoutine(instant->iWait(0.0f));
  EXPECT_TRUE(instant->done) << "a zero wait ends as it starts, without a frame";
}

// A one-second clip that moves the object from x = 0 to x = 10.
Animation* Slider(const char* name, AnimationClip::e_WrapMode wrapMode) {
  AnimationClip clip;
  clip.name = "Slide";
  clip.wrapMode = wrapMode;
  AnimationTrack track;
  // The pose between the two keys is interpolated, so x is 5 at half a second and 10 at the end.
  track.keys = {{0.0f, Vector3(0, 0, 0)}, {1.0f, Vector3(10, 0, 0)}};
  clip.tracks.push_back(track);
  auto* animation = GameObject::Create(name)->AddComponent<Animation>();
  // Off so that the movement comes from Extensions::Play alone; the test runs a frame at normal
  // speed before it pauses.
  animation->SetPlayAutomatically(false);
  animation->AddClip(clip);
  return animation;
}

TEST_F(ExtensionsTest, PlayRunsAClipOnRealTimeWhileTheGameIsPaused) {
  Animation* once = Slider("Once", AnimationClip::e_WrapMode::Once);
  Animation* looping = Slider("Looping", AnimationClip::e_WrapMode::Loop);
  GameObject* host = GameObject::Create("Host");
  auto* waiter = host->AddComponent<Waiter>();
  Step();
  Time::SetTimeScale(0.0f);
  RoutineHandle onceRun = waiter->StartRoutine(Extensions::Play(once, true));
  RoutineHandle loopRun = waiter->StartRoutine(Extensions::Play(looping, false));
  Step(5, 0.1);
  EXPECT_NEAR(once->GetTransform().LocalPosition().x, 5.0f, 1e-3f) << "half a real second in";
  Step(5, 0.1);
  EXPECT_NEAR(once->GetTransform().LocalPosition().x, 10.0f, 1e-3f) << "the last pose is sampled";
  // The routine may still be running in the frame that samples the last pose, so its end is
  // checked one frame later.
  Step();
  EXPECT_FALSE(onceRun.IsRunning());
  // Thirty frames of 0.1 s are three more lengths of the clip, well past the point where the other
  // routine ended.
  Step(30, 0.1);
  EXPECT_TRUE(loopRun.IsRunning()) << "a looping clip runs on";
  // The routine belongs to the component that started it, not to the animation it plays.
  // Destroying the host ends it although the looping object still exists.
  Object::DestroyImmediate(host);
  EXPECT_FALSE(loopRun.IsRunning()) << "until its host goes";
}

TEST_F(ExtensionsTest, TransformSettersReplaceOneCoordinateOnly) {
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition(Vector3(100, 0, 0));
  GameObject* child = GameObject::Create("Child", &parent->GetTransform());
  Transform& t = child->GetTransform();
  t.SetLocalPosition(Vector3(1, 2, 3));
  // SetX works in world space. The parent stands at x = 100, so a world x of 5 becomes a local x
  // of 5 - 100 = -95, the value the local checks below expect.
  Extensions::SetX(t, 5);
  EXPECT_EQ(t.Position(), Vector3(5, 2, 3));
  Extensions::SetLocalZ(t, 9);
  EXPECT_EQ(t.LocalPosition(), Vector3(-95, 2, 9));
  Extensions::SetY(t, -1);
  EXPECT_EQ(t.LocalPosition(), Vector3(-95, -1, 9));

  t.SetLocalEulerAngles(Vector3(10, 20, 30));
  Extensions::SetLocalYRot(t, 45);
  const Vector3 e = t.LocalEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3f);
  EXPECT_NEAR(e.y, 45, 1e-3f);
  EXPECT_NEAR(e.z, 30, 1e-3f);
}

TEST_F(ExtensionsTest, ColourNoiseBlendsTowardsAnOpaqueRandomColour) {
  const Color base(0.2f, 0.4f, 0.6f, 0.3f);
  // With no noise the colour comes back exactly, its alpha of 0.3 included. At full noise nothing
  // of the base is left, so alpha is 1 on each draw.
  EXPECT_EQ(Extensions::AddColorNoise(base, 0.0f), base);
  Random::InitState(5);
  for (int i = 0; i < 100; ++i) {
    const Color full = Extensions::AddColorNoise(base, 1.0f);
    ASSERT_EQ(full.a, 1.0f);
    ASSERT_GE(full.r, 0.0f);
    ASSERT_LE(full.r, 1.0f);
  }
  EXPECT_EQ(Extensions::SetAlpha(base, 0.9f), Color(0.2f, 0.4f, 0.6f, 0.9f));
}

TEST_F(ExtensionsTest, MeshColourNoiseGivesEachVertexItsOwnColourOnTheObjectsOwnCopy) {
  auto shared = std::make_shared<Mesh>("Island");
  const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  shared->SetVertices(vertices);
  GameObject* island = GameObject::Create("Island");
  auto* filter = island->AddComponent<MeshFilter>();
  filter->SetSharedMesh(shared);

  Random::InitState(9);
  Extensions::AddColorNoise(*island, 1.0f);
  // Checked before GetMesh() is called, so the result shows what the noise itself did to the
  // shared mesh.
  EXPECT_TRUE(shared->Colors32().empty()) << "the shared mesh asset was coloured";
  const std::vector<Color32>& colors = filter->GetMesh()->Colors32();
  ASSERT_EQ(colors.size(), vertices.size());
  // Holds on every run because the generator was seeded just before the colours were drawn.
  EXPECT_NE(colors[0], colors[1]) << "one colour for every vertex, not one for the mesh";
  for (const Color32& c : colors) EXPECT_EQ(c.a, 255);

  // This overload colours the very mesh it is given. Having no colours yet, the mesh counts as
  // opaque white, and zero noise keeps it so.
  Extensions::AddColorNoise(*shared, 0.0f);
  for (const Color32& c : shared->Colors32()) EXPECT_EQ(c, Color32(255, 255, 255, 255));

  test::LogCapture log;
  // An object without a mesh is reported in the log and otherwise left alone.
  Extensions::AddColorNoise(*GameObject::Create("Empty"), 0.5f);
  EXPECT_TRUE(log.Contains("no mesh"));
}

}  // namespace
