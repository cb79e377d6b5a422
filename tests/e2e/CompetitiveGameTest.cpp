// Competitive matches, whole and headless, through the real screens: blitz bought on the mode
// screen and played by a scripted gunner to the competitive results and back to the main menu;
// the tournament edition playing the match of a --tournament rules file to its results.
// (The blitz test presses the buttons; the tournament's match starts by itself.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "CommandLine.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "combat/Bullet.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/TournamentPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "support/HeadlessEngine.h"
#include "support/ScriptedGunner.h"
#include "ui/MenuCompetitiveResults.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;

class CompetitiveGameTest : public e2e::GunnerGameTest {
 protected:
  void SetUp() override {
    MakeDataDir();  // the tournament's rules file goes in it before the game boots
    engine::TournamentPlatform::Instance().Clear();
  }
  void TearDown() override {
    m_engine.reset();
    engine::TournamentPlatform::Instance().Clear();
    GunnerGameTest::TearDown();
  }

  // As `brackwing --headless --debug [--tournament FILE]` sets itself up.
  void Boot(const std::string& tournamentFile = {}) {
    ASSERT_NO_FATAL_FAILURE(GunnerGameTest::Boot(std::nullopt, tournamentFile));
    // Kept across engines (not cleared at quit): an earlier test's last attack time would hold
    // back this run's attack runs until the new clock passes it.
    EnemyPlaneMgr::s_lastAttackTime = 0.0f;
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600)) << "no main menu";
  }

  // Presses the button at `path` under the screens' canvas, as a click does.
  void Press(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas_UI");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* at = canvas->GetTransform().Find(path);
    ASSERT_NE(at, nullptr) << path;
    engine::Button* button = at->GetGameObject().GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsInteractable()) << path;
    button->Press();
  }

  // From the match's start to its competitive results: the planes launched.
  int PlayMatchToResults() {
    int launched = 0;
    const auto launches = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane*) { ++launched; });
    m_gunner = true;
    EXPECT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 3000))
        << GameState::StateName(GameState::State());
    EXPECT_TRUE(StepUntil([] { return Menus::CurrentMenu == e_Menu::CompetitiveResults; }, 20000))
        << GameState::StateName(GameState::State()) << " after " << m_frames << " frames";
    m_gun.Trigger(Input(), false);
    m_gunner = false;
    Wave::OnPlaneLaunched.Unsubscribe(launches);
    std::printf(
        "[ e2e      ] match: %d planes, %d hits (%d critical), %d kills, wave time %.1f s, par %.1f s, frame %d\n",
        launched, Scorecard::TotalHits(), Scorecard::TotalCritHits(), Scorecard::TotalKills(),
        EnemyPlaneMgr::CurrentWave() ? EnemyPlaneMgr::CurrentWave()->m_duration : -1.0f, Competitive::parTime,
        m_frames);
    return launched;
  }

  // The results screen's count-ups to their end; the score then holds the time bonus.
  void FinishResults() {
    MenuCompetitiveResults* results = MenuCompetitiveResults::Instance();
    ASSERT_NE(results, nullptr);
    results->MenuTouched();
    ASSERT_TRUE(StepUntil([] { return MenuCompetitiveResults::Finished; }, 2000));
  }

  std::string LabelText(const std::string& row) {
    engine::GameObject* screen = Menus::GetMenuObj(e_Menu::CompetitiveResults);
    engine::Transform* at =
        screen ? screen->GetTransform().Find(std::string(MenuCompetitiveResults::c_LabelPath) + row) : nullptr;
    engine::Text* text = at ? at->GetGameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string("(no label ") + row + ")";
  }
};

// Blitz from the mode screen: the ten bonds are paid when the match starts, the match is the 25
// planes of the match scene at low quality, its results add the time bonus to the score, and the
// game goes back to the main menu at the quality it had.
TEST_F(CompetitiveGameTest, BlitzFromTheModeScreenPlaysAWholeMatchToTheResultsAndTheMenu) {
  test::LogCapture errors(engine::LogType::Error);
  ASSERT_NO_FATAL_FAILURE(Boot());
  const int quality = engine::QualitySettings::GetQualityLevel();
  ASSERT_NE(quality, engine::QualitySettings::c_Low) << "the device tier must differ from the match's for the test";
  Player::CoinsPurchased(0);
  Player::CoinsEarned(30);

  ASSERT_NO_FATAL_FAILURE(Press("Menu_Main/Panel/Content/Button_play"));
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == e_Menu::Play; }, 10));
  ASSERT_NO_FATAL_FAILURE(Press("Menu_Play/Panel/Content/Button_Blitz_Row/Button_Blitz"));
  EXPECT_EQ(Player::Coins(), 30) << "nothing is paid before the match starts";
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::GameStarting; }, 300));
  EXPECT_EQ(Player::Coins(), 20);
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Blitz);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::c_Low);
  ASSERT_NE(Competitive::Instance(), nullptr) << "the match scene is in";

  EXPECT_EQ(PlayMatchToResults(), 25);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(Scorecard::TotalKills(), 0) << "the scripted gunner shot nothing down";
  const int before = Scorecard::TotalScore();
  ASSERT_NO_FATAL_FAILURE(FinishResults());
  const int bonus = Competitive::CalculateTimeBonus();
  EXPECT_GT(bonus, 0) << "a match this gunner wins finishes under par";
  EXPECT_EQ(Scorecard::TotalScore(), before + bonus);
  EXPECT_EQ(LabelText("Time Bonus"), "(" + std::to_string(static_cast<int>(std::round(Competitive::BonusTime()))) +
                                         ") " + TermCatalog::Translate("GameResults/TimeBonus"));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), quality) << "restored when the match ended";

  // Closed, the blitz game posts its score (no server here) and returns to the main menu.
  MenuCompetitiveResults::Instance()->MenuTouched();
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::MainMenu; }, 3000))
      << GameState::StateName(GameState::State()) << ", screen " << Menus::MenuName(Menus::CurrentMenu);
  EXPECT_TRUE(StepUntil([] { return Menus::CurrentMenu == e_Menu::Main; }, 300));
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

// The tournament edition: a rules file on the command line is the match that starts once the main
// menu is up; its plane count and points are the file's, and the match ends on its results.
TEST_F(CompetitiveGameTest, TournamentRulesFilePlaysItsMatchToTheResults) {
  const std::string file = (m_dataDir / "match.json").string();
  {
    std::ofstream out(file);
    out << R"({ "total_planes": 6, "time_between_launches": [1.5, 3], "kill_bonus": 777, "hit_bonus": 2,
                "light_fighter_amount": "100,50", "toggle_aim_assist": 1, "vazuva_difficulty": 5 })";
  }
  test::LogCapture log(engine::LogType::Log);
  test::LogCapture errors(engine::LogType::Error);
  ASSERT_NO_FATAL_FAILURE(Boot(file));
  ASSERT_TRUE(BuildInfo::VazuvaSKU());
  // At the main menu the platform starts the match (the watch plays its part, as in the program).
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::GameStarting; }, 300));
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Competitive);
  EXPECT_EQ(Competitive::PlaneCount(), 6);
  EXPECT_EQ(Competitive::PointsPerKill(), 777);
  EXPECT_TRUE(log.Contains("total_planes: 6")) << "the applied rules are logged";

  EXPECT_EQ(PlayMatchToResults(), 6);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(FinishResults());
  EXPECT_EQ(LabelText("Planes Destroyed"), "(" + std::to_string(Scorecard::TotalKills()) + ") " +
                                               TermCatalog::Translate("GameResults/PlanesDestroyed"));
  // Closed, the tournament's match stays where it ended: the platform decides what comes next.
  MenuCompetitiveResults::Instance()->MenuTouched();
  StepUntil([] { return false; }, 200);
  EXPECT_EQ(GameState::State(), e_GameState::GameOver);
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

}  // namespace
