/*
 * Runs the desktop advert service through its callbacks in a headless engine: initialise, load,
 * show, then complete, skip or fail. The fixture adds a PlatformSystem, each test installs its own
 * service as the global instance, and stepping frames moves the service's waits along. The
 * recording listener asks for the next stage from inside each success callback, so a single
 * Initialize sets off the whole chain. Results are read from the recorded strings, whose order
 * matters, and from the card the service has up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/DesktopAdvertService.h"
#include "engine/platform/PlatformSystem.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Plays the game's advert flow: initialise, load once initialised, show once loaded; and
// writes down every callback.
class RecordingListener : public AdvertListener {
 public:
  // One entry per callback in order of arrival: the callback's name, then the placement and the
  // error or completion name where it has them, as in "ShowFailure rewardedVideo NOT_READY". The
  // tests compare these strings exactly, so a change of wording here breaks them.
  std::vector<std::string> calls;

  // Load is called while the service is still reporting, so the service has to accept new requests
  // from inside a callback.
  void OnInitializationComplete() override {
    calls.push_back("InitializationComplete");
    AdvertService::Instance().Load("rewardedVideo", this);
  }
  void OnInitializationFailed(AdvertInitError error, const std::string&) override {
    calls.push_back("InitializationFailed " + std::string(AdvertErrorName(error)));
  }
  // The entry is written before Show is called, so whatever Show reports lands after it in the
  // list.
  void OnAdLoaded(const std::string& placement) override {
    calls.push_back("Loaded " + placement);
    AdvertService::Instance().Show(placement, this);
  }
  void OnAdFailedToLoad(const std::string& placement, AdvertLoadError error, const std::string&) override {
    calls.push_back("FailedToLoad " + placement + " " + std::string(AdvertErrorName(error)));
  }
  void OnAdShowFailure(const std::string& placement, AdvertShowError error, const std::string&) override {
    calls.push_back("ShowFailure " + placement + " " + std::string(AdvertErrorName(error)));
  }
  void OnAdShowStart(const std::string& placement) override { calls.push_back("ShowStart " + placement); }
  void OnAdShowClick(const std::string& placement) override { calls.push_back("ShowClick " + placement); }
  void OnAdShowComplete(const std::string& placement, AdvertCompletion completion) override {
    calls.push_back("ShowComplete " + placement + " " + std::string(AdvertCompletionName(completion)));
  }
};

// The destructor clears the global service, which would otherwise outlive the test. It runs before
// the base fixture's destructor, so the engine still exists at that point.
class AdvertServiceTest : public test::HeadlessEngineTest {
 protected:
  AdvertServiceTest() { GetEngine().AddSystem(std::make_unique<PlatformSystem>()); }
  ~AdvertServiceTest() override { AdvertService::SetInstance(nullptr); }

  // Ownership moves to AdvertService, so the reference is taken before the move and holds only
  // until the next SetInstance. The 3.0 is the card's time on screen in seconds.
  DesktopAdvertService& Install(DesktopAdvertService::e_Outcome outcome) {
    auto service = std::make_unique<DesktopAdvertService>(DesktopAdvertService::Options{0.5f, 0.25f, 3.0f, outcome});
    DesktopAdvertService& ref = *service;
    AdvertService::SetInstance(std::move(service));
    return ref;
  }
};

TEST_F(AdvertServiceTest, EveryOutcomeTakesItsRoadThroughTheCallbacks) {
  using e_Outcome = DesktopAdvertService::e_Outcome;
  struct Case {
    e_Outcome outcome;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {e_Outcome::Completed,
       {"InitializationComplete", "Loaded rewardedVideo", "ShowStart rewardedVideo",
        "ShowComplete rewardedVideo COMPLETED"}},
      {e_Outcome::Skipped,
       {"InitializationComplete", "Loaded rewardedVideo", "ShowStart rewardedVideo",
        "ShowComplete rewardedVideo SKIPPED"}},
      {e_Outcome::ShowFails,
       {"InitializationComplete", "Loaded rewardedVideo", "ShowFailure rewardedVideo VIDEO_PLAYER_ERROR"}},
      {e_Outcome::NotReady, {"InitializationComplete", "FailedToLoad rewardedVideo NO_FILL"}},
      {e_Outcome::InitFails, {"InitializationFailed INTERNAL_ERROR"}},
  };
  // Each round replaces the service and starts with an empty listener, so no callbacks carry over
  // from the case before.
  for (const Case& c : cases) {
    Install(c.outcome);
    RecordingListener listener;
    AdvertService::Instance().Initialize("1234567", true, &listener);
    // The longest road needs 0.5 + 0.25 + 3.0 = 3.75 seconds; the rest of the time would bring out
    // any callback too many.
    Step(300, 0.02);  // six seconds
    EXPECT_EQ(listener.calls, c.calls) << static_cast<int>(c.outcome);
  }
}

TEST_F(AdvertServiceTest, TheCardStaysUpForItsSecondsOfRealTimeEvenWhilePaused) {
  DesktopAdvertService& service = Install(DesktopAdvertService::e_Outcome::Completed);
  std::vector<float> drawn;
  service.SetCardDrawer([&](const DesktopAdvertService::Card& card) { drawn.push_back(card.secondsShown); });
  RecordingListener listener;
  service.Initialize("1234567", true, &listener);
  // 40 frames of 0.02 make 0.8 seconds, just past the 0.75 that initialising and loading take
  // together.
  Step(40, 0.02);  // initialised and loaded; the card is up
  ASSERT_NE(service.CurrentCard(), nullptr);
  EXPECT_TRUE(service.CurrentCard()->testMode);

  // With the scale at zero, scaled time stands still, so the card can only close if the service
  // counts unscaled time.
  Time::SetTimeScale(0.0f);
  // The card has already been up for a few frames here. The loop gives up after ten seconds, so a
  // card that stays open fails the check below instead of hanging the test.
  const double shownAt = Time::UnscaledTimeAsDouble();
  while (service.CurrentCard() && Time::UnscaledTimeAsDouble() - shownAt < 10.0) Step(1, 0.1);
  Time::SetTimeScale(1.0f);
  // The late start of the measurement shortens the result a little and the 0.1 second frames can
  // lengthen it by one frame; 0.25 covers both.
  EXPECT_NEAR(Time::UnscaledTimeAsDouble() - shownAt, 3.0, 0.25);
  EXPECT_EQ(listener.calls.back(), "ShowComplete rewardedVideo COMPLETED");
  ASSERT_FALSE(drawn.empty());
  // The drawer must also have run during the pause, with secondsShown still counting up towards 3.
  EXPECT_GT(drawn.back(), 2.5f);
}

TEST_F(AdvertServiceTest, ShowingWhatIsNotLoadedOrBeforeInitialisingFails) {
  DesktopAdvertService& service = Install(DesktopAdvertService::e_Outcome::Completed);
  RecordingListener listener;
  service.Show("rewardedVideo", &listener);
  service.Load("rewardedVideo", &listener);
  Step();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"ShowFailure rewardedVideo NOT_INITIALIZED",
                                                      "FailedToLoad rewardedVideo INITIALIZE_FAILED"}));
  // Without a listener nobody answers the initialisation with a Load, which leaves the service
  // initialised with nothing loaded: the state that NOT_READY needs.
  service.Initialize("1234567", false, nullptr);
  Step(30);
  ASSERT_TRUE(service.IsInitialized());
  listener.calls.clear();
  service.Show("rewardedVideo", &listener);
  Step();
  EXPECT_EQ(listener.calls, std::vector<std::string>{"ShowFailure rewardedVideo NOT_READY"});
}

TEST_F(AdvertServiceTest, ADestroyedListenerHearsNothing) {
  Install(DesktopAdvertService::e_Outcome::Completed);
  std::vector<std::string> calls;
  {
    // Held by pointer so that it can be destroyed at the end of the inner block, while the service
    // still has a load to report to it.
    auto listener = std::make_unique<RecordingListener>();
    AdvertService::Instance().Initialize("1234567", true, listener.get());
    Step(30);  // initialised; load under way
    // Copied out because the listener's own list is destroyed with it.
    calls = listener->calls;
  }
  Step(300);  // would crash (or be caught by the sanitizer) if a callback reached the dead listener
  EXPECT_EQ(calls, std::vector<std::string>{"InitializationComplete"});
  // Show is only requested from the listener's OnAdLoaded, so with the listener gone no card may
  // appear.
  EXPECT_EQ(static_cast<DesktopAdvertService&>(AdvertService::Instance()).CurrentCard(), nullptr);
}

TEST_F(AdvertServiceTest, SkippingTheCardEndsItAsSkipped) {
  DesktopAdvertService& service = Install(DesktopAdvertService::e_Outcome::Completed);
  RecordingListener listener;
  service.Initialize("1234567", true, &listener);
  Step(40);
  ASSERT_NE(service.CurrentCard(), nullptr);
  // The configured outcome is Completed, yet a skip by the player must win over it.
  service.SkipCard();
  Step(2);
  EXPECT_EQ(service.CurrentCard(), nullptr);
  EXPECT_EQ(listener.calls.back(), "ShowComplete rewardedVideo SKIPPED");
}

}  // namespace
