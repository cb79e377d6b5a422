// The start-up promotion panels through whole-game launches against the loopback score server:
// the other game's panel comes once, at the fifth launch (not the fourth, not the sixth); a
// launch without a connection skips it until one with a connection; Yes opens the other game's
// store page and leaves the game on the main menu, No opens nothing. The expansion panel never
// comes unforced, and forced either button closes it. A scene without the panels, even forced,
// goes on without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLaunchFixture.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "foundation/GameState.h"
#include "online/Italy01Ad.h"
#include "online/KelpfallAd.h"

namespace {

using e_Menu = Menus::e_Menu;

class PromotionPanelsTest : public test::GameLaunchTest {
 protected:
  PromotionPanelsTest() {
    engine::Platform::SetUrlOpenerForTests([this](const std::string& url) {
      m_opened.push_back(url);
      return true;
    });
  }
  ~PromotionPanelsTest() override { engine::Platform::SetUrlOpenerForTests({}); }

  // A launch that may stop on the panel: whether it did. The panel is answered with `yes`.
  bool LaunchAnswering(bool yes = false) {
    Launch({e_Menu::Main, e_Menu::KelpfallAd});
    if (Menus::CurrentMenu != e_Menu::KelpfallAd) return false;
    auto* panel = KelpfallAd::Instance();
    EXPECT_NE(panel, nullptr);
    if (!panel) return true;
    yes ? panel->YesClicked() : panel->NoClicked();
    EXPECT_TRUE(StepUntilSettled({e_Menu::Main})) << "the main menu after the panel";
    return true;
  }

  std::vector<std::string> m_opened;
};

TEST_F(PromotionPanelsTest, TheOtherGamesPanelComesOnceAtTheFifthLaunch) {
  for (int launch = 1; launch <= 4; ++launch) EXPECT_FALSE(LaunchAnswering()) << "launch " << launch;
  EXPECT_TRUE(LaunchAnswering(false)) << "launch 5";
  EXPECT_TRUE(KelpfallAd::Shown());
  EXPECT_TRUE(m_opened.empty()) << "No opens nothing";
  EXPECT_FALSE(LaunchAnswering()) << "launch 6";
  EXPECT_EQ(TimesShown(e_Menu::KelpfallAd), 0);
}

// Nobody can answer a panel that another screen has replaced: the start-up goes on past it.
TEST_F(PromotionPanelsTest, APanelReplacedByAnotherScreenNoLongerHoldsTheStartUp) {
  for (int launch = 1; launch <= 4; ++launch) Launch();
  Launch({e_Menu::KelpfallAd});
  ASSERT_EQ(TimesShown(e_Menu::Main), 0);
  Menus::ShowMenu(e_Menu::Main);
  ASSERT_TRUE(StepUntilSettled({e_Menu::Main}));
  EXPECT_EQ(TimesShown(e_Menu::Main), 2) << "the start-up went on and opened the main menu itself";
  EXPECT_EQ(KelpfallAd::Result, Menus::e_DialogResult::Null);
  EXPECT_TRUE(m_opened.empty());
}

TEST_F(PromotionPanelsTest, WithoutAConnectionThePanelWaitsForALaunchWithOneAndYesOpensTheStore) {
  for (int launch = 1; launch <= 4; ++launch) Launch();
  m_reachable = false;
  EXPECT_FALSE(LaunchAnswering()) << "launch 5, offline";
  EXPECT_FALSE(KelpfallAd::Shown());
  m_reachable = true;
  EXPECT_TRUE(LaunchAnswering(true)) << "launch 6, online";
  EXPECT_EQ(m_opened, std::vector<std::string>{"https://example.com/kelpfall/store"});
  EXPECT_EQ(GameState::State(), e_GameState::MainMenu);
  EXPECT_FALSE(LaunchAnswering()) << "launch 7";
}

TEST_F(PromotionPanelsTest, TheExpansionPanelNeverComesUnforcedAndForcedEitherButtonClosesIt) {
  Launch();
  EXPECT_EQ(TimesShown(e_Menu::Italy01Ad), 0);
  for (bool yes : {false, true}) {
    bool done = false;
    auto show = [&done]() -> engine::Routine {
      co_await Italy01Ad::Show(true);
      done = true;
    };
    Menus::Instance()->StartRoutine(show());
    ASSERT_TRUE(StepUntilSettled({e_Menu::Italy01Ad})) << yes;
    auto* label = Italy01Ad::Instance()->m_text.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetText().find("Skies over Italy"), std::string::npos) << label->GetText();
    EXPECT_EQ(label->GetText().find("{0}"), std::string::npos);
    yes ? Italy01Ad::Instance()->YesClicked() : Italy01Ad::Instance()->NoClicked();
    Step(2);
    EXPECT_TRUE(done) << yes;
    EXPECT_NE(Menus::CurrentMenu, e_Menu::Italy01Ad) << "the panel closed";
    EXPECT_TRUE(Italy01Ad::Shown());
  }
}

// --- A scene without the panels ------------------------------------------------------------------

class PromotionPanelsWithoutScreensTest : public test::ScoreServerTest {};

TEST_F(PromotionPanelsWithoutScreensTest, ForcedPanelsWithoutTheirScreensEndAtOnce) {
  bool done = false;
  auto both = [&done]() -> engine::Routine {
    co_await KelpfallAd::Show(true);
    co_await Italy01Ad::Show(true);
    done = true;
  };
  Database::Instance()->StartRoutine(both());
  EXPECT_TRUE(StepUntil([&] { return done; }));
  EXPECT_FALSE(KelpfallAd::Shown()) << "offered again when a panel exists";
  EXPECT_FALSE(Italy01Ad::Shown());
}

}  // namespace
