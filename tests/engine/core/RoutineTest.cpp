/*
 * Drives routines frame by frame in a headless engine and checks when each one resumes, ends and
 * frees its frame. Host supplies routines that append to its log at known points, so the order of
 * the entries shows the order of resumption. A test starts routines, advances time with Step, then
 * compares the log, the handles and g_liveFrames, the file-wide count of live probes. SetUp zeroes
 * that count and makes a new host, so each test counts from nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Counts live routine frames, so a test can see that stopped routines free their state.
int g_liveFrames = 0;
// Placed as a local in a routine body, it is destroyed with the frame, whether the body ran to its
// end or was dropped while suspended. It must not be copied: a copy would lower the count without
// having raised it.
struct FrameProbe {
  FrameProbe() { ++g_liveFrames; }
  ~FrameProbe() { --g_liveFrames; }
};

class Host : public Component {
 public:
  std::vector<std::string> log;

  Routine WaitScaled(float seconds) {
    FrameProbe probe;
    co_await WaitForSeconds(seconds);
    log.push_back("scaled");
  }
  Routine WaitReal(float seconds) {
    FrameProbe probe;
    co_await WaitForSecondsRealtime(seconds);
    log.push_back("real");
  }
  // Has no end of its own, so its probe goes away only when something outside destroys the frame.
  Routine Forever() {
    FrameProbe probe;
    for (;;) co_await NextFrame();
  }
  // The name is taken by value so that it lives in the coroutine frame; a reference to the
  // caller's temporary would dangle after the first wait. With frames at 0 the loop never
  // suspends, and both entries are logged in one go.
  Routine Inner(std::string name, int frames) {
    FrameProbe probe;
    log.push_back(name + ">");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back("<" + name);
  }
  // Carries no probe itself, so while it waits on an Inner the live count shows that Inner alone.
  Routine Outer() {
    log.push_back("outer>");
    co_await Inner("a", 2);
    co_await Inner("b", 0);  // finishes without waiting: no frame is lost
    log.push_back("<outer");
  }
  // Waits a frame first, so the throw comes during a Step and not inside StartRoutine.
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("wing fell off");
  }
};

class RoutineTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    g_liveFrames = 0;
    object = GameObject::Create("Host");
    host = object->AddComponent<Host>();
  }
  GameObject* object = nullptr;
  Host* host = nullptr;
};

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroWhileRealWaitGoesOn) {
  host->StartRoutine(host->WaitScaled(0.1f));
  host->StartRoutine(host->WaitReal(0.1f));
  Time::SetTimeScale(0.0f);
  Step(10);  // 0.2 s of real time, none of game time
  EXPECT_EQ(host->log, std::vector<std::string>{"real"});
  // None of the ten frozen frames counted towards the scaled wait, so the full 0.1 s is still
  // owed: four frames give 0.08 s and the fifth reaches it.
  Time::SetTimeScale(1.0f);
  Step(4);
  EXPECT_EQ(host->log, std::vector<std::string>{"real"}) << "0.08 s of 0.1 s";
  Step(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"real", "scaled"}));
  EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, ScaledWaitResumesOnTheFrameThatReachesIt) {
  struct Case {
    float seconds;
    int framesBefore;  // frames of 0.02 s that must not yet resume it
  };
  // For 0.05 s, two frames reach 0.04 s and the third passes it; for 1.0 s, frame 50 is the first
  // to reach it. A wait of zero still suspends until the next frame.
  for (Case c : {Case{0.0f, 0}, Case{0.02f, 0}, Case{0.05f, 2}, Case{1.0f, 49}}) {
    host->log.clear();
    host->StartRoutine(host->WaitScaled(c.seconds));
    Step(c.framesBefore);
    EXPECT_TRUE(host->log.empty()) << c.seconds;
    Step(1);
    EXPECT_EQ(host->log.size(), 1u) << c.seconds;
  }
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  RoutineHandle handle = host->StartRoutine(host->Outer());
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer>", "a>"})) << "runs synchronously to the first wait";
  // Inner "a" has two waits: this step uses up the first, and the next one ends it, runs all of
  // "b" and finishes Outer in the same frame.
  Step(1);
  EXPECT_EQ(host->log.size(), 2u);
  Step(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer>", "a>", "<a", "b>", "<b", "<outer"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheInnerOne) {
  RoutineHandle handle = host->StartRoutine(host->Outer());
  EXPECT_EQ(g_liveFrames, 1);
  host->StopRoutine(handle);
  EXPECT_FALSE(handle);
  EXPECT_EQ(g_liveFrames, 0);
  // Extra frames show that nothing left in the scheduler still resumes the stopped pair.
  Step(5);
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer>", "a>"}));
}

TEST_F(RoutineTest, HostDestroyedOrDeactivatedEndsItsRoutines) {
  RoutineHandle a = host->StartRoutine(host->Forever());
  RoutineHandle b = host->StartRoutine(host->Forever());
  Step(2);
  object->SetActive(false);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(g_liveFrames, 0);
  object->SetActive(true);
  EXPECT_FALSE(a) << "reactivation does not bring routines back";

  RoutineHandle c = host->StartRoutine(host->Forever());
  Object::Destroy(object);
  EXPECT_TRUE(c) << "destroy waits for the end of the frame";
  Step(1);
  EXPECT_FALSE(c);
  EXPECT_EQ(g_liveFrames, 0);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  object->SetActive(false);
  test::LogCapture log;
  RoutineHandle handle = host->StartRoutine(host->Forever());
  EXPECT_FALSE(handle);
  EXPECT_EQ(g_liveFrames, 0);
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, AwaitingARoutineHostedElsewhere) {
  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  RoutineHandle work = other->StartRoutine(other->Inner("work", 3));
  // A static function with parameters, because those are copied into the coroutine frame; a
  // lambda's captures stay in the lambda object and would dangle once it is gone.
  struct Waiter {
    static Routine Wait(Host* self, RoutineHandle target) {
      co_await target;
      self->log.push_back("done waiting");
    }
  };
  host->StartRoutine(Waiter::Wait(host, work));
  Step(2);
  EXPECT_TRUE(host->log.empty());
  Step(1);
  EXPECT_EQ(host->log, std::vector<std::string>{"done waiting"});

  // A waiter whose target is stopped goes on too, at the next frame.
  host->log.clear();
  RoutineHandle forever = other->StartRoutine(other->Forever());
  host->StartRoutine(Waiter::Wait(host, forever));
  forever.Stop();
  Step(1);
  EXPECT_EQ(host->log, std::vector<std::string>{"done waiting"});
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrameAndFixedUpdate) {
  bool flag = false;
  struct Waits {
    static Routine Until(Host* h, bool* flag) {
      co_await WaitUntil([flag] { return *flag; });
      h->log.push_back("until");
      co_await WaitForFixedUpdate();
      h->log.push_back(Time::InFixedStep() ? "fixed" : "not fixed");
      co_await WaitForEndOfFrame();
      h->log.push_back("end of frame");
    }
  };
  host->StartRoutine(Waits::Until(host, &flag));
  Step(3);
  EXPECT_TRUE(host->log.empty());
  flag = true;
  // The flag is seen in this frame, but its wait for a fixed step is met only in the next one,
  // which then also supplies the end of frame.
  Step(1);
  EXPECT_EQ(host->log, std::vector<std::string>{"until"});
  Step(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"until", "fixed", "end of frame"}));
}

TEST_F(RoutineTest, WaitUntilKeepsWhatItsConditionOwns) {
  // A condition that owns what it reads (a shared handle captured by value) must keep it alive
  // for as long as the routine waits, and let go of it once the wait is over.
  auto done = std::make_shared<bool>(false);
  std::weak_ptr<bool> watch = done;
  struct Waits {
    static Routine Until(Host* h, std::shared_ptr<bool> flag) {
      // Named, not a temporary in the co_await: g++ 12 destroys such a lambda twice.
      auto done = [flag] { return *flag; };
      co_await WaitUntil(done);
      h->log.push_back("until");
    }
  };
  host->StartRoutine(Waits::Until(host, done));
  // From here only the waiting routine owns the bool, since a weak_ptr does not keep it alive.
  done.reset();
  Step(2);
  ASSERT_FALSE(watch.expired());
  *watch.lock() = true;
  Step(1);
  EXPECT_EQ(host->log, std::vector<std::string>{"until"});
  EXPECT_TRUE(watch.expired()) << watch.use_count();
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndNamesTheHost) {
  test::LogCapture log;
  RoutineHandle bad = host->StartRoutine(host->Throws());
  RoutineHandle good = host->StartRoutine(host->Forever());
  Step(1);
  EXPECT_FALSE(bad);
  EXPECT_TRUE(good);
  EXPECT_TRUE(log.Contains("Routine on 'Host' threw: wing fell off"));
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDeactivateItsHost) {
  struct Self {
    static Routine StopAll(Host* h) {
      co_await NextFrame();
      // Stopping from inside does not cut the body short: it runs on to its next co_await and is
      // never resumed after that.
      h->StopAllRoutines();
      h->log.push_back("runs to its next wait");
      co_await NextFrame();
      h->log.push_back("never");
    }
    static Routine Deactivate(Host* h) {
      co_await NextFrame();
      h->GetGameObject().SetActive(false);
      co_await NextFrame();
      h->log.push_back("never");
    }
  };
  RoutineHandle a = host->StartRoutine(Self::StopAll(host));
  Step(3);
  EXPECT_FALSE(a);
  RoutineHandle b = host->StartRoutine(Self::Deactivate(host));
  Step(3);
  EXPECT_FALSE(b);
  EXPECT_EQ(host->log, std::vector<std::string>{"runs to its next wait"});
}

TEST_F(RoutineTest, ShutdownFreesEveryFrame) {
  for (int i = 0; i < 10; ++i) host->StartRoutine(host->Forever());
  host->StartRoutine(host->Outer());
  // Ten from Forever and one from the Inner that Outer is waiting on.
  EXPECT_EQ(g_liveFrames, 11);
  ShutDown();
  EXPECT_EQ(g_liveFrames, 0);
}

}  // namespace
