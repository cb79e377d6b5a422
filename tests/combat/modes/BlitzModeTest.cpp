// Blitz through the shipped screens: the awards for a posted score on the bond-award popup (one
// award on the leaderboard, one more in the first ten, one more for first place, each shown and
// closed by OK before the next; no place, no award), and the price of a match, paid only when it
// starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BlitzMode.h"
#include "combat/Competitive.h"
#include "combat/Player.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "ui/MenuBondAward.h"
#include "ui/ScreensFixture.h"
#include "ui/TermCatalog.h"

namespace {

class BlitzModeTest : public test::ScreensTest {
 protected:
  BlitzModeTest() {
    LoadShippedCanvas();
    Player::Instance();
    Player::CoinsPurchased(0);
    Player::CoinsEarned(0);
  }
  std::string TextAt(const std::string& path) {
    auto* text = ComponentAt<engine::Text>(path);
    return text ? text->GetText() : "<none>";
  }

  struct Popup {
    std::string amount, reason;
    int bondsWhenShown;
  };
  // Runs the awards for `rank` to their end, pressing OK on each popup; the popups seen.
  std::vector<Popup> Award(int rank) {
    std::vector<Popup> popups;
    engine::RoutineHandle awards = Menus::Instance()->StartRoutine(BlitzMode::AwardBonuses(rank));
    for (int frame = 0; frame < 400 && awards.IsRunning(); ++frame) {
      Step();
      if (Menus::CurrentMenu != e_Menu::BondAward || !Menus::IsShowing(e_Menu::BondAward)) continue;
      popups.push_back({TextAt("Menu_BondAward/Panel/Badge/text_value"), TextAt("Menu_BondAward/Panel/text_reason"),
                        Player::CoinsEarned()});
      engine::Button* ok = ButtonAt("Menu_BondAward/Panel/Button_OK");
      if (!ok) break;
      Click(ok, "the popup's OK");
    }
    EXPECT_FALSE(awards.IsRunning()) << "the awards never ended";
    return popups;
  }
};

TEST_F(BlitzModeTest, TheAwardsGrowWithTheRankAndEachPopupIsPaidAsItShows) {
  const std::string board = TermCatalog::Translate("WarBonds/LeaderboardAward");
  const std::string top10 = TermCatalog::Translate("WarBonds/Top10Award");
  const std::string first = TermCatalog::Translate("WarBonds/FirstPlaceAward");
  struct Case {
    int rank;
    int bonds;
    std::vector<std::string> reasons;
  };
  const Case cases[] = {
      {1, 40, {board, top10, first}},
      {7, 20, {board, top10}},
      {10, 20, {board, top10}},
      {11, 10, {board}},
      {25, 10, {board}},
      {0, 0, {}},
      {-3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank));
    Player::CoinsEarned(5);
    const std::vector<Popup> popups = Award(c.rank);
    EXPECT_EQ(Player::CoinsEarned(), 5 + c.bonds);
    ASSERT_EQ(popups.size(), c.reasons.size());
    int paid = 5;
    for (std::size_t i = 0; i < popups.size(); ++i) {
      EXPECT_EQ(popups[i].reason, c.reasons[i]);
      const int amount =
          i == 2 ? BlitzMode::AwardFirstPlace : (i == 1 ? BlitzMode::AwardTop10 : BlitzMode::AwardLeaderboard);
      EXPECT_EQ(popups[i].amount, std::to_string(amount));
      paid += amount;
      EXPECT_EQ(popups[i].bondsWhenShown, paid) << "paid as its popup shows";
    }
  }
}

// The launch pays when the match starts: bonds spent elsewhere in between leave the match unstarted
// and unpaid, the war-bond screen open and the quality level as it was.
TEST_F(BlitzModeTest, AMatchThatCannotStartCostsNothing) {
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::c_High);
  Player::CoinsEarned(14);
  GameSettings::GameMode = e_GameMode::Blitz;
  Competitive::LaunchGame();
  Competitive::LaunchGame();  // a second click while the first launch is under way
  EXPECT_TRUE(Player::SpendCoins(10));
  Step(10);
  EXPECT_EQ(Player::Coins(), 4);
  EXPECT_FALSE(WasEver(e_GameState::GameStarting));
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::BuyBonds);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::c_High);

  // With the bonds there, one launch starts one match and pays once.
  Player::CoinsEarned(25);
  Competitive::LaunchGame();
  Competitive::LaunchGame();
  Step(10);
  EXPECT_EQ(Player::Coins(), 15);
  EXPECT_TRUE(WasEver(e_GameState::GameStarting));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::c_Low);
  GameState::QuitGame();
  Step();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::c_High) << "back when the game ends";
}

}  // namespace
