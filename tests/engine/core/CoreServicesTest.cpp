/*
 * Checks small core services through their public calls: events, random numbers, the log and layer
 * names. Events are raised while their handlers change the subscriber list, and the order of calls
 * is compared as a list of strings. The random tests reseed before drawing, so their results
 * repeat from run to run. Only the test with an owning GameObject needs the headless engine; the
 * others are plain tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

TEST(EventTest, UnsubscribingDuringARaiseIsSafeAndTakesEffectAtOnce) {
  Event<int> event;
  std::vector<std::string> calls;
  EventToken second = 0;
  // Captures the token by reference, since it is only assigned after this subscription. In the
  // first raise "second" is removed before its turn; in the second raise the same token is
  // unsubscribed again, which must do no harm.
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Subscribe([&](int) {
    calls.push_back("third");
    // A handler added during a raise waits for the next one. The second raise adds another, which
    // is not heard in that raise either, so "added" appears once.
    event.Subscribe([&](int) { calls.push_back("added"); });
  });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "third", "added"}));
}

class EventOwnerTest : public test::HeadlessEngineTest {};

TEST_F(EventOwnerTest, ADestroyedSubscriberIsNeverCalled) {
  Event<> event;
  int calls = 0;
  GameObject* listener = GameObject::Create("Listener");
  event.Subscribe(*listener, [&] { ++calls; });
  event.Raise();
  // Destroyed at once, with no frame stepped, so the owner is gone before the next raise.
  Object::DestroyImmediate(listener);
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(RandomTest, RangesFollowTheEngineConvention) {
  Random::InitState(1234);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4) << "integer maximum is excluded";
    seen.insert(v);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(Random::InsideUnitSphere().Magnitude(), 1.0001f);
    ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-4f);
    ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0001f);
  }
  // All four values 0 to 3 turned up in the 2000 draws, so the range has no gap at either end.
  EXPECT_EQ(seen.size(), 4u);
  // An empty integer range returns its minimum, although the maximum is otherwise excluded.
  EXPECT_EQ(Random::Range(7, 7), 7);
  EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
}

// Discarding n draws leaves the generator where n draws would: the next numbers are the same.
TEST(RandomTest, DiscardMovesOnAsThatManyDraws) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
    SCOPED_TRACE(n);
    Random::Generator drawing(2024), discarding(2024);
    // Each Value() counts as one draw, the unit in which Discard counts.
    for (std::size_t i = 0; i < n; ++i) drawing.Value();
    discarding.Discard(n);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(discarding.NextUInt(), drawing.NextUInt());
  }
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(99);
  std::vector<float> first;
  for (int i = 0; i < 16; ++i) first.push_back(Random::Value());
  Random::InitState(99);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::Value(), first[static_cast<std::size_t>(i)]);
}

TEST(LogTest, ListenersHearMessagesFromOtherThreads) {
  std::vector<std::string> heard;
  std::mutex mutex;
  int id = Log::AddListener([&](LogType type, std::string_view message) {
    // The callback runs on the worker's thread, so the list is locked. The reads at the end need
    // no lock, because the worker has been joined.
    std::lock_guard lock(mutex);
    if (type == LogType::Error) heard.emplace_back(message);
  });
  Log::SetConsoleEnabled(false);
  std::thread worker([] { Log::Error("from the worker"); });
  worker.join();
  Log::SetConsoleEnabled(true);
  // Has to happen before the test returns, as the listener holds references to the local list and
  // mutex.
  Log::RemoveListener(id);
  Log::Error("after removal");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], "from the worker");
}

TEST(LayersTest, NamesAndMasks) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("Enemy")), "Enemy");
  for (const char* name : {"Background", "Water", "Friendly", "Enemy", "HUD", "Ignore Raycast", "IslandBox", "UI"}) {
    EXPECT_GE(Layers::NameToLayer(name), 0) << name;
  }
  // An unknown name gives -1, so 0 stays a real layer, "Default".
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  LayerMask mask = Layers::GetMask({"Enemy", "Water"});
  EXPECT_TRUE(mask.Contains(Layers::NameToLayer("Enemy")));
  EXPECT_TRUE(mask.Contains(Layers::NameToLayer("Water")));
  EXPECT_FALSE(mask.Contains(0));
}

}  // namespace
