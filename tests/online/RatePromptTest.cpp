// The rate prompt at the end of a game, on the shipped screens against the loopback score
// server: with one launch it asks at 5 games played, not at 4 or 6; No asks again at the next
// multiple; without a connection it stays silent; Yes opens the store link through the
// platform's URL opener and then it never asks again. A launch count that a damaged file made
// negative cannot divide by zero, and a store link that could not be opened leaves it asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlainStore.h"
#include "foundation/Stats.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Menus.h"

namespace {

class RatePromptTest : public test::ShippedScreensOnlineTest {
 protected:
  RatePromptTest() {
    // The shipped settings (the store link), with the score server's over them.
    engine::Config::LoadDefaults(BRACKWING_GAME_ASSETS, m_data.Path());
    m_scoreServer.PointSettingsAtIt();
    engine::Platform::SetUrlOpenerForTests([this](const std::string& url) {
      m_opened.push_back(url);
      return m_openerWorks;
    });
  }
  ~RatePromptTest() override { engine::Platform::SetUrlOpenerForTests({}); }

  // The end of a game with `played` games counted: whether the question came. When it came it
  // is answered with `answer`.
  bool RateAfter(int played, e_DialogResult answer = e_DialogResult::No) {
    Stats::GamesPlayed(played);
    bool done = false;
    Menus::Instance()->StartRoutine(Run(done));
    EXPECT_TRUE(Pump([&] { return done || Menus::CurrentMenu == e_Menu::YesNoDialog; }));
    const bool asked = Menus::CurrentMenu == e_Menu::YesNoDialog;
    if (asked) {
      auto* dialog = MenuYesNoDialog::Instance();
      answer == e_DialogResult::Yes ? dialog->YesClicked() : dialog->NoClicked();
    }
    EXPECT_TRUE(Pump([&] { return done; }));
    return asked;
  }
  static engine::Routine Run(bool& done) {
    co_await Stats::RateGame();
    done = true;
  }

  std::vector<std::string> m_opened;
  bool m_openerWorks = true;
};

TEST_F(RatePromptTest, AsksAtEveryMultipleOfLaunchesPlusFourUntilThePlayerGoesToTheStore) {
  Stats::GamesLaunches(1);
  EXPECT_FALSE(RateAfter(4));
  EXPECT_TRUE(RateAfter(5, e_DialogResult::No));
  EXPECT_FALSE(RateAfter(6));
  EXPECT_TRUE(m_opened.empty()) << "No opens nothing";
  EXPECT_FALSE(Stats::GameRated());

  EXPECT_TRUE(RateAfter(10, e_DialogResult::Yes));
  EXPECT_EQ(m_opened, std::vector<std::string>{Stats::StoreLink()});
  EXPECT_EQ(Stats::StoreLink(), "https://example.com/brackwing/store");
  EXPECT_TRUE(Stats::GameRated());
  for (int played : {15, 20, 25}) EXPECT_FALSE(RateAfter(played)) << played;

  // Six launches: every ten games.
  engine::PlainStore::Instance().Delete(Stats::c_GameRatedKey);
  Stats::GamesLaunches(6);
  EXPECT_FALSE(RateAfter(15));
  EXPECT_TRUE(RateAfter(20));
}

TEST_F(RatePromptTest, WithoutAConnectionThePromptIsSkippedSilently) {
  Stats::GamesLaunches(1);
  m_scoreServer.Server().SetRoute(test::c_CheckPath, test::LoopbackServer::Route::Answer(503, ""));
  EXPECT_FALSE(RateAfter(5));
  engine::Reachability::SetOverride(false);
  EXPECT_FALSE(RateAfter(10));
  EXPECT_TRUE(m_opened.empty());
  engine::Reachability::SetOverride(true);
  m_scoreServer.Server().SetRoute(test::c_CheckPath, test::LoopbackServer::Route::Answer(200, ""));
  EXPECT_TRUE(RateAfter(15));
}

TEST_F(RatePromptTest, ADamagedLaunchCountAndAStoreLinkThatWouldNotOpenAreSurvived) {
  // A negative count (a damaged file) reads as none: the prompt comes every four games.
  engine::PlainStore::Instance().SetInt(Stats::c_LaunchCountKey, -4);
  EXPECT_EQ(Stats::GamesLaunches(), 0);
  EXPECT_FALSE(Stats::RateDue(0, 0));
  EXPECT_FALSE(Stats::RateDue(3, -4));
  EXPECT_TRUE(RateAfter(4));

  // The store page did not open: the game is not marked rated, so the prompt comes again.
  m_openerWorks = false;
  EXPECT_TRUE(RateAfter(8, e_DialogResult::Yes));
  EXPECT_EQ(m_opened.size(), 1u);
  EXPECT_FALSE(Stats::GameRated());
  EXPECT_TRUE(RateAfter(12));
}

}  // namespace
