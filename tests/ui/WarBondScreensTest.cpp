// The war-bond screens on the shipped canvas with the engine's desktop advert service: the
// war-bond screen from the play screen and Back to it; a completed advert pays 30 once (however
// often the service reports it), flashes the balance and reopens the screen with the same back
// screen; a skipped one changes nothing; a service that never answers releases the screen after
// the time-out; a failed load asks to retry, and No reopens the screen without undoing a pause
// the advert did not make; initialisation waits 5 s of real time, also while paused. The
// balance counter flashes at every change, the screen subscribes its advert handler once, a
// layout without amount labels opens, and two award popups take turns, each closed by its own
// OK. The between-wave shield needs no advert.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "combat/Player.h"
#include "engine/core/Template.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/Config.h"
#include "engine/platform/DesktopAdvertService.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "online/Adverts.h"
#include "ui/MenuBondAward.h"
#include "ui/MenuBuyBonds.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/WarBondPosters.h"
#include "ui/WarBondsCounter.h"

namespace {

using e_Menu = Menus::e_Menu;
using Outcome = engine::DesktopAdvertService::e_Outcome;

// An advert service that takes every request and never answers.
class SilentAdvertService final : public engine::AdvertService {
 public:
  void Initialize(std::string_view, bool, engine::AdvertListener*) override { ++initializeCalls; }
  bool IsInitialized() const override { return true; }
  void Load(std::string_view, engine::AdvertListener*) override { ++loadCalls; }
  void Show(std::string_view, engine::AdvertListener*) override {}
  void Forget(const engine::AdvertListener*) override {}
  int initializeCalls = 0;
  int loadCalls = 0;
};

class WarBondScreensTest : public test::ScreensTest {
 protected:
  WarBondScreensTest() {
    m_engine->AddSystem(std::make_unique<engine::PlatformSystem>());  // the advert service's turn
    LoadShippedCanvas();
    Player::Instance();
    Player::CoinsPurchased(0);
    Player::CoinsEarned(0);
  }
  ~WarBondScreensTest() override { engine::AdvertService::SetInstance(nullptr); }

  engine::DesktopAdvertService& DesktopService(Outcome outcome, float initSeconds = 0.5f) {
    engine::DesktopAdvertService::Options options;
    options.outcome = outcome;
    options.initSeconds = initSeconds;
    auto service = std::make_unique<engine::DesktopAdvertService>(options);
    auto* raw = service.get();
    engine::AdvertService::SetInstance(std::move(service));
    return *raw;
  }
  // The war-bond screen also refuses presses while an advert is under way.
  void Click(const std::string& path) {
    EXPECT_TRUE(MenuBuyBonds::Interactable() || !path.starts_with("Menu_BuyBonds")) << path << " cannot be pressed";
    ScreensTest::Click(path);
  }
  std::string TextAt(const std::string& path) {
    engine::GameObject* obj = At(path);
    auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  bool Busy() {
    engine::GameObject* overlay = At("Menu_BuyBonds/Panel/BusyOverlay");
    return overlay && overlay->ActiveSelf() && !MenuBuyBonds::Interactable();
  }
  // The war-bond screen as the play screen opens it when a blitz game is out of reach.
  void OpenFromPlay() {
    Menus::ShowMenu(e_Menu::Play);
    Step();
    Click("Menu_Play/Panel/Content/Button_Blitz_Row/Button_Blitz");
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  }
  void WatchAdvert() { Click("Menu_BuyBonds/Panel/Rows/Button_WatchAd"); }
  // Frames (0.02 s each) until the advert request has ended and the screen is open again.
  void StepUntilAdvertEnds(int frames = 1500) {
    StepUntil(
        [] {
          return Adverts::ShowAdComplete() && Menus::CurrentMenu == e_Menu::BuyBonds && MenuBuyBonds::Interactable();
        },
        frames);
    Step();
  }
};

TEST_F(WarBondScreensTest, ThePlayScreenOpensTheWarBondScreenWithAPosterAndBackReturnsToIt) {
  OpenFromPlay();
  EXPECT_EQ(TextAt("Menu_BuyBonds/Panel/Balance/text_Bonds"), "0");
  EXPECT_EQ(TextAt("Menu_BuyBonds/Panel/Rows/Amount0/text_Amount0"), "+30") << "row 0 is the advert for 30 bonds";
  MenuBuyBonds* screen = MenuBuyBonds::Instance();
  ASSERT_NE(screen, nullptr);
  ASSERT_GE(screen->m_posterNumber, 1);
  ASSERT_LE(screen->m_posterNumber, 21);
  auto* poster = At("Menu_BuyBonds/Panel/PosterFrame/Poster")->GetComponent<engine::Image>();
  ASSERT_NE(poster->GetSprite(), nullptr);
  EXPECT_EQ(poster->GetSprite()->Name(), "WarBondPosters/WarBondPoster" + std::to_string(screen->m_posterNumber));
  EXPECT_FALSE(Busy());
  Click("Menu_BuyBonds/Panel/Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Play);
}

TEST_F(WarBondScreensTest, ACompletedAdvertPaysThirtyOnceFlashesTheBalanceAndReopensTheScreen) {
  DesktopService(Outcome::Completed);
  OpenFromPlay();
  int played = 0;
  Adverts::OnAdPlayed.Subscribe([&played] { ++played; });
  bool flared = false;
  engine::GameObject* flare = At("Menu_BuyBonds/Panel/Balance/text_Bonds/LensFlare/Flare");
  ASSERT_NE(flare, nullptr);
  WatchAdvert();
  EXPECT_TRUE(Busy()) << "busy from the press of the advert row";
  for (int frame = 0; frame < 1500 && !(Adverts::ShowAdComplete() && MenuBuyBonds::Interactable()); ++frame) {
    EXPECT_TRUE(Busy() || Adverts::ShowAdComplete());
    Step();
    flared = flared || flare->ActiveSelf();
  }
  for (int frame = 0; frame < 10; ++frame, Step()) flared = flared || flare->ActiveSelf();
  EXPECT_EQ(Player::CoinsEarned(), 30);
  EXPECT_EQ(TextAt("Menu_BuyBonds/Panel/Balance/text_Bonds"), "30");
  EXPECT_TRUE(flared) << "the balance flashes";
  EXPECT_EQ(played, 1);
  EXPECT_EQ(Adverts::AdsWatched(), 1);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  EXPECT_FALSE(Busy());

  // The service reporting the same advert again pays nothing more.
  Adverts::Instance()->OnAdShowComplete(Adverts::UnitID, engine::AdvertCompletion::Completed);
  Step();
  EXPECT_EQ(Player::CoinsEarned(), 30);
  EXPECT_EQ(played, 1);

  Click("Menu_BuyBonds/Panel/Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Play) << "the same back screen after the advert";
}

TEST_F(WarBondScreensTest, ASecondRequestWhileOneIsOpenPaysNothingMore) {
  DesktopService(Outcome::Completed);
  OpenFromPlay();
  WatchAdvert();
  Step(40);
  Adverts::ShowAd(Adverts::e_reward::Bonds);  // a retry while the first is under way
  MenuBuyBonds::Instance()->BuyBonds(0);
  StepUntilAdvertEnds();
  Step(400);
  EXPECT_EQ(Player::CoinsEarned(), 30);
  EXPECT_EQ(Adverts::AdsWatched(), 1);
}

TEST_F(WarBondScreensTest, ASkippedAdvertChangesNothingAndLeavesTheScreenUsable) {
  DesktopService(Outcome::Skipped);
  Player::CoinsEarned(7);  // short of a blitz game
  OpenFromPlay();
  WatchAdvert();
  StepUntilAdvertEnds();
  EXPECT_EQ(Player::Coins(), 7);
  EXPECT_EQ(Adverts::AdsWatched(), 0);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  // Usable: the next advert can be asked for.
  DesktopService(Outcome::Completed);
  WatchAdvert();
  StepUntilAdvertEnds();
  EXPECT_EQ(Player::Coins(), 37);
}

TEST_F(WarBondScreensTest, AServiceThatNeverAnswersReleasesTheScreenAfterTheTimeOut) {
  auto silent = std::make_unique<SilentAdvertService>();
  SilentAdvertService* service = silent.get();
  engine::AdvertService::SetInstance(std::move(silent));
  OpenFromPlay();
  WatchAdvert();
  EXPECT_EQ(service->loadCalls, 1);
  const int timeoutFrames = static_cast<int>(Adverts::c_LoadTimeoutSeconds / 0.02f);
  Step(timeoutFrames - 10);
  EXPECT_TRUE(Busy()) << "still waiting before the time-out";
  StepUntilAdvertEnds(100);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  // Its late answer pays nothing.
  Adverts::Instance()->OnAdLoaded(Adverts::UnitID);
  Adverts::Instance()->OnAdShowComplete(Adverts::UnitID, engine::AdvertCompletion::Completed);
  Step();
  EXPECT_EQ(Player::Coins(), 0);
}

TEST_F(WarBondScreensTest, AFailedLoadAsksToRetryAndNoReopensTheScreenWithoutUnpausing) {
  DesktopService(Outcome::NotReady);
  OpenFromPlay();
  GameState::Pause();  // the player's own pause, not the advert's
  WatchAdvert();
  StepUntil([] { return Menus::CurrentMenu == e_Menu::YesNoDialog; }, 200);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  // Yes tries again, and fails again.
  MenuYesNoDialog::Instance()->YesClicked();
  Step(3);
  StepUntil([] { return Menus::CurrentMenu == e_Menu::YesNoDialog; }, 200);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  MenuYesNoDialog::Instance()->NoClicked();
  StepUntilAdvertEnds(100);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(Player::Coins(), 0);
  EXPECT_TRUE(GameState::Paused()) << "a pause the advert did not make stays";
  GameState::Unpause();
  Click("Menu_BuyBonds/Panel/Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Play);
}

TEST_F(WarBondScreensTest, AnAdvertAskedForBeforeTheServiceIsReadyWaitsInRealTimeAlsoWhilePaused) {
  DesktopService(Outcome::Completed, 2.0f);
  OpenFromPlay();
  GameState::Pause();
  WatchAdvert();
  StepUntilAdvertEnds(800);
  EXPECT_EQ(Player::CoinsEarned(), 30) << "shown once the service was ready";
  GameState::Unpause();
  Player::CoinsEarned(0);

  // A service that never becomes ready: after 5 s the information box, then the main menu.
  DesktopService(Outcome::InitFails);
  OpenFromPlay();
  WatchAdvert();
  Step(static_cast<int>(Adverts::InitializationTimeout / 0.02f) - 10);
  EXPECT_NE(Menus::CurrentMenu, e_Menu::InfoDialog) << "not before 5 s";
  StepUntil([] { return Menus::CurrentMenu == e_Menu::InfoDialog; }, 50);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::InfoDialog);
  MenuInfoDialog::Instance()->OKClicked();
  Step(5);
  EXPECT_TRUE(Adverts::ShowAdComplete());
  EXPECT_EQ(Player::CoinsEarned(), 0);
}

TEST_F(WarBondScreensTest, TheScreenSubscribesOnceAndOpensWithoutAmountLabels) {
  for (int opening = 0; opening < 3; ++opening) {
    MenuBuyBonds::Show(e_Menu::Main);
    Step();
  }
  EXPECT_EQ(Adverts::OnAdPlayed.SubscriberCount(), 1u);
  MenuBuyBonds::Instance()->m_bondAmountTexts.clear();
  MenuBuyBonds::Show(e_Menu::Shop);
  Step();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  EXPECT_EQ(MenuBuyBonds::s_backMenu, e_Menu::Shop);
}

TEST_F(WarBondScreensTest, TheBalanceCounterFollowsAndFlashesAtEveryChangeIncludingSpending) {
  MenuBuyBonds::Show(e_Menu::Main);
  Step(40);
  engine::GameObject* flare = At("Menu_BuyBonds/Panel/Balance/text_Bonds/LensFlare/Flare");
  ASSERT_NE(flare, nullptr);
  auto flashesAfter = [&](auto change) {
    Step(40);  // the last flare is over
    EXPECT_FALSE(flare->ActiveSelf());
    change();
    Step(2);
    return flare->ActiveSelf();
  };
  EXPECT_TRUE(flashesAfter([] { Player::CoinsEarned(25); }));
  EXPECT_EQ(TextAt("Menu_BuyBonds/Panel/Balance/text_Bonds"), "25");
  EXPECT_TRUE(flashesAfter([] { Player::CoinsPurchased(5); }));
  EXPECT_EQ(TextAt("Menu_BuyBonds/Panel/Balance/text_Bonds"), "30");
  EXPECT_TRUE(flashesAfter([] { EXPECT_TRUE(Player::SpendCoins(10)); }));
  EXPECT_EQ(TextAt("Menu_BuyBonds/Panel/Balance/text_Bonds"), "20");
}

TEST_F(WarBondScreensTest, TwoAwardPopupsTakeTurnsEachClosedByItsOwnOK) {
  std::vector<std::string> events;
  auto award = [&events](int amount, std::string reason) -> engine::Routine {
    co_await MenuBondAward::iShow(amount, std::move(reason));
    events.push_back("done " + std::to_string(amount));
  };
  Menus::Instance()->StartRoutine(award(30, "first"));
  Menus::Instance()->StartRoutine(award(12, "second"));
  Step(3);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::BondAward);
  EXPECT_EQ(TextAt("Menu_BondAward/Panel/Badge/text_value"), "30");
  EXPECT_EQ(TextAt("Menu_BondAward/Panel/text_reason"), "first");
  EXPECT_EQ(TextAt("Menu_BondAward/Panel/text_title"), "War bonds awarded");
  Step(10);
  EXPECT_TRUE(events.empty()) << "each waits for OK";
  Click("Menu_BondAward/Panel/Button_OK");
  EXPECT_TRUE(events.empty());
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"done 30"}) << "the caller goes on a frame after the popup closed";
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::BondAward);
  EXPECT_EQ(TextAt("Menu_BondAward/Panel/Badge/text_value"), "12");
  Step(10);
  EXPECT_EQ(events.size(), 1u);
  Click("Menu_BondAward/Panel/Button_OK");
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"done 30", "done 12"}));
}

TEST_F(WarBondScreensTest, TheBetweenWaveShieldIsGrantedWithoutAnAdvert) {
  auto silent = std::make_unique<SilentAdvertService>();
  SilentAdvertService* service = silent.get();
  engine::AdvertService::SetInstance(std::move(silent));
  Player::Health(2);
  Adverts::ShowRewardAd();
  EXPECT_EQ(Player::Health(), 3);
  EXPECT_EQ(service->loadCalls, 0);
}

// The game's id at the advert service belongs to the deployment: no log line shows it, in any
// build, however the service is started.
TEST_F(WarBondScreensTest, TheAdvertGameIdIsNeverLogged) {
  const std::string id = "GameId-7Q3X9-Deployment";
  engine::Config::Set("AdvertGameId", id);
  test::LogCapture log(engine::LogType::Log);
  DesktopService(Outcome::Completed);
  Adverts::Instance()->Init();
  MenuBuyBonds::Show(e_Menu::Main);
  Step();
  WatchAdvert();
  StepUntilAdvertEnds();
  ASSERT_EQ(Player::CoinsEarned(), 30);
  EXPECT_FALSE(log.Messages().empty());
  for (const std::string& message : log.Messages()) EXPECT_EQ(message.find(id), std::string::npos) << message;
  engine::Config::Set("AdvertGameId", "");
}

TEST_F(WarBondScreensTest, TheTwentyOnePostersAreNumberedWithoutALeadingZero) {
  for (int n = 1; n <= MenuBuyBonds::c_PosterCount; ++n) {
    auto poster = engine::Resources::Load<engine::Sprite>(MenuBuyBonds::c_PosterPath + std::to_string(n));
    ASSERT_NE(poster, nullptr) << n;
    EXPECT_EQ(poster->GetTexture()->Width(), WarBondPosters::c_Width);
  }
  for (const char* name : {"WarBondPoster0", "WarBondPoster01", "WarBondPoster22", "WarBondPoster1x"}) {
    EXPECT_EQ(WarBondPosters::PosterNumber(name), 0) << name;
  }
  EXPECT_EQ(WarBondPosters::GeneratePoster(22), nullptr);
}

}  // namespace
