/*
 * Pins down the order in which the engine calls component hooks from creation to shutdown.
 * Recorder components append each hook to one shared list; a test creates or destroys objects,
 * advances frames with Step, then compares the list from Take with the exact sequence expected.
 * Frame length matters: a 0.005 s frame is used where a fixed step would clutter the list. Objects
 * are owned by the engine, so the tests watch them through Ref, which turns false once the object
 * is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Shared by the hook recorders in this file, so calls from different objects stay in one order.
// SetUp clears it, since a global outlives the test that filled it.
std::vector<std::string> g_calls;

// Writes "<object>.<hook>" for every hook it sees.
class Recorder : public Component {
 public:
  void Awake() override {
    Note("Awake");
    // Asks for destruction before OnEnable has had a chance to run.
    if (destroySelfInAwake) Object::Destroy(&GetGameObject());
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // Has to be set before Awake runs. Outside a batch AddComponent calls Awake at once, so the test
  // that uses this opens a batch first.
  bool destroySelfInAwake = false;

 private:
  void Note(const char* hook) { g_calls.push_back(GetGameObject().Name() + "." + hook); }
};

// Only Awake: proves that types without Update are not visited each frame.
class AwakeOnly : public Component {
 public:
  void Awake() override { g_calls.push_back("AwakeOnly.Awake"); }
};

class LifecycleTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Hands over the list and leaves an empty one behind, so the next check sees just the calls made
  // since this one.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableThenStartBeforeUpdate) {
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"}));

  // 0.03 s owes one fixed step of 0.02: FixedUpdate comes before Update, Start before both.
  Step(1, 0.03);
  EXPECT_EQ(Take(), (Calls{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  // The first frame left 0.03 - 0.02 = 0.01 s unspent. Adding 0.005 gives 0.015 s, short of a
  // fixed step, so FixedUpdate stays out.
  Step(1, 0.005);
  EXPECT_EQ(Take(), (Calls{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, HooksOfOverriddenMethodsOnly) {
  // Awake is not among the per-frame hooks that HooksOf reports, so a type with nothing else gives
  // 0.
  EXPECT_EQ(HooksOf<AwakeOnly>(), 0);
  EXPECT_EQ(HooksOf<Recorder>(), c_HookUpdate | c_HookLateUpdate | c_HookFixedUpdate);
  const std::size_t before = GetEngine().Lifecycle().UpdateListSize();
  GameObject::Create("B")->AddComponent<AwakeOnly>();
  EXPECT_EQ(GetEngine().Lifecycle().UpdateListSize(), before);
}

TEST_F(LifecycleTest, BatchAwakensParentsBeforeChildrenThenEnablesAll) {
  auto& lifecycle = GetEngine().Lifecycle();
  lifecycle.BeginBatch();
  GameObject* parent = GameObject::Create("P");
  parent->AddComponent<Recorder>();
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  lifecycle.EndBatch();
  // Two passes: both objects are awake before either is enabled, so an OnEnable can rely on the
  // Awake of others in the batch.
  EXPECT_EQ(Take(), (Calls{"P.Awake", "C.Awake", "P.OnEnable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  Ref<GameObject> ref(a);
  Step();
  Take();
  Object::Destroy(a);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  EXPECT_TRUE(Take().empty());
  Step();
  EXPECT_FALSE(ref);
  // Once asked to go it gets no more Update; it is disabled and destroyed at the frame's end.
  EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ref(a);
  Object::Destroy(a, 0.1f);
  // Four frames of 0.02 s stay short of the 0.1 s delay. The two frames after the pause bring the
  // scaled total to 0.12 s, which passes it.
  Step(4);  // 0.08 s
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0.0f);
  Step(10);
  EXPECT_TRUE(ref) << "a paused game does not run out the delay";
  Time::SetTimeScale(1.0f);
  Step(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ObjectDestroyedDuringAwakeGetsNoStartOrUpdate) {
  auto& lifecycle = GetEngine().Lifecycle();
  lifecycle.BeginBatch();
  GameObject* a = GameObject::Create("A");
  // The flag is set between AddComponent and EndBatch, while Awake is still held back.
  a->AddComponent<Recorder>()->destroySelfInAwake = true;
  lifecycle.EndBatch();
  Step();
  Calls calls = Take();
  // It was never enabled, so there is no OnDisable either; OnDestroy still answers the Awake that
  // did run.
  EXPECT_EQ(calls, (Calls{"A.Awake", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesChildrenAndTheirReferences) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  Ref<Recorder> recorder(child->GetComponent<Recorder>());
  Ref<GameObject> childRef(child);
  Step();
  Object::Destroy(parent);
  Step();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(GameObject::Find("C"), nullptr);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  Step();
  Take();
  parent->SetActive(false);
  // The parent's switch leaves the child's own flag alone, which is how the child can come back
  // when the parent does.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  Step();
  EXPECT_EQ(Take(), (Calls{"C.OnDisable"}));
  parent->SetActive(true);
  Step(1, 0.005);
  // No second Start: it ran in the first frame and is not repeated on reactivation.
  EXPECT_EQ(Take(), (Calls{"C.OnEnable", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedToInactiveObjectWakesOnActivation) {
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  a->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  a->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsSkippedButAwake) {
  GameObject* a = GameObject::Create("A");
  auto* r = a->AddComponent<Recorder>();
  r->SetEnabled(false);
  Step(1, 0.005);
  // AddComponent had already woken and enabled it, so disabling adds OnDisable. Start is held back
  // until the component is enabled again.
  EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  r->SetEnabled(true);
  Step(1, 0.005);
  EXPECT_EQ(Take(), (Calls{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
  struct Spawner : Component {
    void Update() override {
      if (!spawned) GameObject::Create("New")->AddComponent<Recorder>();
      spawned = true;
    }
    bool spawned = false;
  };
  GameObject::Create("S")->AddComponent<Spawner>();
  Step(1, 0.005);
  // The new object misses this frame's Update because it appeared during that pass, but it is
  // started in time for LateUpdate. Its first Update comes a frame later.
  EXPECT_EQ(Take(), (Calls{"New.Awake", "New.OnEnable", "New.Start", "New.LateUpdate"}));
  Step(1, 0.005);
  EXPECT_EQ(Take(), (Calls{"New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // The thrower is created ahead of the recorder, and the recorder must still get its full set of
  // calls.
  GameObject::Create("T")->AddComponent<Thrower>();
  GameObject::Create("A")->AddComponent<Recorder>();
  Take();
  test::LogCapture log;
  Step(1, 0.005);
  EXPECT_TRUE(log.Contains("Update of 'T' threw: boom"));
  EXPECT_EQ(Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ShutdownRunsQuitAndDestroysEverything) {
  struct Quitter : Component {
    void OnApplicationQuit() override { g_calls.push_back("quit"); }
    void OnDestroy() override { g_calls.push_back("destroy"); }
  };
  GameObject::Create("Q")->AddComponent<Quitter>();
  bool cleared = false;
  // The callback touches a local of this test, so ShutDown has to run it before the test returns.
  GetEngine().RegisterStaticClear([&] { cleared = true; });
  ShutDown();
  EXPECT_EQ(Take(), (Calls{"quit", "destroy"}));
  EXPECT_TRUE(cleared);
}

TEST_F(LifecycleTest, ComponentsCanBeRemovedAtRunTime) {
  GameObject* a = GameObject::Create("A");
  auto* recorder = a->AddComponent<Recorder>();
  Ref<Recorder> ref(recorder);
  Step(1, 0.005);
  Take();
  Object::Destroy(recorder);
  // Lookup hides the component as soon as it is asked to go, although its OnDisable and OnDestroy
  // wait for the frame's end.
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr) << "a component on its way out is not found";
  Step(1, 0.005);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(a->Components().size(), 1u) << "only the Transform is left";
  Step(1, 0.005);
  EXPECT_TRUE(Take().empty());

  test::LogCapture log(LogType::Error);
  // A Transform cannot be removed on its own; the request is refused with an error in the log.
  Object::DestroyImmediate(&a->GetTransform());
  EXPECT_TRUE(log.Contains("Cannot destroy the Transform"));
}

}  // namespace
