// The game flows of GameState: the end of a game by mode (which screens, in which order, each
// waited for; score posting; back to the menu), a campaign retry, a game that ends before its
// first wave; the wave-survived routine (4 s, the results and any screen after them, the
// between-wave shield, the relaunch) and being shot down during its 4 s; the start of new and
// continued games by mode (shields, wave) and quitting during the get-ready message; the launch
// sequence with its first run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FlowScreens.h"
#include "HeadlessLevel.h"
#include "ScratchDataFolder.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/ScriptedBlasterDevice.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Hardware.h"
#include "foundation/StandIns.h"
#include "foundation/Stats.h"
#include "online/WarBonds.h"
#include "engine/storage/TaggedFile.h"
#include "foundation/World.h"
#include "support/HeadlessEngine.h"
#include "ui/Menus.h"

namespace {

using namespace engine;
using S = e_GameState;
using M = Menus::e_Menu;

class FlowsTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::InstallHeadlessLevel(GetEngine()));
    GameSettings::EnsureSettingsLoaded();
    GameSettings::Instance()->m_enableWaves = false;  // the flows, not the planes
    GameSettings::GameMode = e_GameMode::Arcade;
    BuildInfo::SetSKU(BuildInfo::e_SKU::standard);
    PlainStore::Instance().SetBool("HasRun", true);
    screens = std::make_unique<test::FlowScreens>();
    gameState = GameObject::Create("GameState")->AddComponent<GameState>();
    Step();  // its launch sequence, which opens the main menu
    Menus::HideAllMenus();
    GameState::OnStateChanged.Subscribe(*gameState, [this](S now, S) { states.push_back(now); });
    screens->Reset();
  }
  void TearDown() override {
    GameSettings::GameMode = e_GameMode::Arcade;
    screens.reset();
    StandIns::Clear();
  }

  // Plays the player's part while `start` and then `frames` frames run: each results screen
  // that opens must be the next of `expected`, and is closed c_ScreenFrames frames after it
  // opened.
  static constexpr int c_ScreenFrames = 10;
  void PlayScreens(const std::vector<M>& expected, void (*start)(), int frames) {
    // Only these three kinds take part in the check. Any other menu, such as the main menu at the
    // end of a game, passes without being counted or closed.
    static const std::vector<M> c_Results = {M::WaveResults, M::CompetitiveResults, M::GameResults};
    std::size_t next = 0;
    M open = M::none;
    // -1 means no close is pending. The countdown runs only while positive, so a screen is closed
    // once and not again in later frames.
    int closeIn = -1;
    // The handler holds references to the locals of this call, so it must be unsubscribed before
    // the function returns.
    EventToken token = Menus::OnMenuShown.Subscribe([&](M menu) {
      if (std::find(c_Results.begin(), c_Results.end(), menu) == c_Results.end()) return;
      EXPECT_LT(next, expected.size()) << Menus::MenuName(menu) << " opened after the expected screens";
      // EXPECT_LT does not stop the test, so this guard keeps an extra screen from indexing past
      // the end of the list.
      if (next < expected.size()) {
        EXPECT_EQ(menu, expected[next]) << "screen " << next;
      }
      ++next;
      open = menu;
      // A new results screen restarts the countdown and replaces the one to be closed.
      closeIn = c_ScreenFrames;
    });
    // Runs after subscribing, so a screen that opens at once, before the first frame, is caught
    // too.
    start();
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      // A screen opened during a Step is counted down in that same pass: 10 becomes 9 at once, and
      // it closes after nine more steps. One opened by start() gets ten full steps.
      if (closeIn > 0 && --closeIn == 0) test::FlowScreens::Close(open);
    }
    Menus::OnMenuShown.Unsubscribe(token);
    // Catches the opposite failure, a screen that was expected but never came.
    EXPECT_EQ(next, expected.size()) << "screens opened";
  }
  // A plain static function, because PlayScreens takes a function pointer and not a capturing
  // lambda.
  static void GameOver() { GameState::State(S::GameOver); }

  // What the end of a game did that the table below is about, in order.
  std::vector<std::string> EndCalls() {
    return screens->Events({"HUDMessage.Show(HUD/GameOver)", "MenuWaveResults.Show", "MenuCompetitiveResults.Show",
                            "MenuGameResults.Show", "CovertArt.Show",
                            "MenuMain.Show"});
  }
  int Count(std::string_view event) { return screens->Count(event); }

  static void SetState(S state) { GameState::State(state); }
  // Looks back to SetUp or to the last states.clear(), whichever is later. screens->Reset() does
  // not empty this list.
  bool WasEver(S state) const { return std::find(states.begin(), states.end(), state) != states.end(); }

  test::ScratchDataFolder data;
  std::unique_ptr<test::FlowScreens> screens;
  GameState* gameState = nullptr;
  std::vector<S> states;
};

// --- The end of a game --------------------------------------------------------------------------

TEST_F(FlowsTest, TheEndOfAGameShowsTheScreensOfItsModeInOrderAndReturnsToTheMenu) {
  const std::string message = "HUDMessage.Show(HUD/GameOver)";
  struct Case {
    e_GameMode mode;
    std::vector<M> screens;
    std::vector<std::string> calls;
    S finalState;
  };
  const Case cases[] = {
      {e_GameMode::Arcade,
       {M::WaveResults, M::GameResults},
       {message, "MenuWaveResults.Show", "MenuGameResults.Show", "CovertArt.Show",
        "MenuMain.Show"},
       S::MainMenu},
      {e_GameMode::Campaign,
       {M::WaveResults, M::GameResults},
       {message, "MenuWaveResults.Show", "MenuGameResults.Show", "CovertArt.Show", "MenuMain.Show"},
       S::MainMenu},
      {e_GameMode::Blitz,
       {M::CompetitiveResults},
       {"MenuCompetitiveResults.Show", "CovertArt.Show", "MenuMain.Show"},
       S::MainMenu},
      {e_GameMode::Competitive,
       {M::CompetitiveResults},
       {"MenuCompetitiveResults.Show", "CovertArt.Show"},
       S::GameOver},  // its closed results screen returns to the menu itself
      {e_GameMode::Practice,
       {M::WaveResults, M::GameResults},
       {message, "MenuWaveResults.Show", "MenuGameResults.Show", "CovertArt.Show", "MenuMain.Show"},
       S::MainMenu},
      {e_GameMode::Tutorial,
       {M::WaveResults, M::GameResults},
       {message, "MenuWaveResults.Show", "MenuGameResults.Show", "CovertArt.Show", "MenuMain.Show"},
       S::MainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    SetState(S::InCombat);
    EnemyPlaneMgr::CurrentWave(std::make_shared<Wave>(3));
    screens->Reset();
    const int played = Stats::GamesPlayed();
    PlayScreens(c.screens, GameOver, 300);
    EXPECT_EQ(EndCalls(), c.calls);
    EXPECT_EQ(GameState::State(), c.finalState);
    EXPECT_EQ(Stats::GamesPlayed(), played + 1) << "each game end counts one game played";
  }
}

TEST_F(FlowsTest, TheGameOverMessageHoldsTheResultsForThreeSeconds) {
  SetState(S::InCombat);
  EnemyPlaneMgr::CurrentWave(std::make_shared<Wave>(3));
  screens->Reset();
  SetState(S::GameOver);
  // 148 frames are 2.96 s, just short of the 3 s; the four below bring it to 3.04 s.
  Step(148);
  EXPECT_EQ(Count("MenuWaveResults.Show"), 0);
  Step(4);
  EXPECT_EQ(Count("MenuWaveResults.Show"), 1);
}

TEST_F(FlowsTest, ACampaignRetryFromTheWaveResultsEndsTheEndOfTheGame) {
  GameSettings::GameMode = e_GameMode::Campaign;
  SetState(S::InCombat);
  EnemyPlaneMgr::CurrentWave(std::make_shared<Wave>(3));
  SetState(S::GameOver);
  // 4 s in all, past the 3 s message, so the wave results are open and nobody has closed them yet.
  Step(200);
  ASSERT_EQ(Count("MenuWaveResults.Show"), 1);
  ASSERT_EQ(Menus::CurrentMenu, M::WaveResults);
  // Drops the message and the wave results already recorded, so that any event found at the end
  // comes from after the retry.
  screens->Reset();
  // The state leaves GameOver before the screen closes, so the flow's wait for the screen ends
  // only when the retry is already in force.
  SetState(S::BetweenWaves);  // the retry button
  test::FlowScreens::Close(M::WaveResults);
  Step(100);
  EXPECT_EQ(EndCalls(), std::vector<std::string>{}) << "no game results, no cover, no main menu";
  EXPECT_NE(GameState::State(), S::MainMenu);
}

TEST_F(FlowsTest, AGameThatEndsBeforeItsFirstWaveShowsNoWaveResults) {
  struct Case {
    e_GameMode mode;
    std::vector<M> screens;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {e_GameMode::Arcade,
       {M::GameResults},
       {"HUDMessage.Show(HUD/GameOver)", "MenuGameResults.Show", "CovertArt.Show",
        "MenuMain.Show"}},
      {e_GameMode::Blitz, {}, {"CovertArt.Show", "MenuMain.Show"}},
      {e_GameMode::Competitive, {}, {"CovertArt.Show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    SetState(S::InCombat);
    EnemyPlaneMgr::CurrentWave(nullptr);
    screens->Reset();
    PlayScreens(c.screens, GameOver, 300);
    EXPECT_EQ(EndCalls(), c.calls);
  }
}

TEST_F(FlowsTest, TheTournamentEditionPlaysCompetitiveGamesWithoutTheRatePrompt) {
  // The mode stays Arcade from SetUp, yet competitive results are expected: here the edition
  // decides, not the mode.
  BuildInfo::SetSKU(BuildInfo::e_SKU::Vazuva);
  SetState(S::InCombat);
  EnemyPlaneMgr::CurrentWave(std::make_shared<Wave>(1));
  screens->Reset();
  PlayScreens({M::CompetitiveResults}, GameOver, 300);
  EXPECT_EQ(EndCalls(), (std::vector<std::string>{"MenuCompetitiveResults.Show", "CovertArt.Show"}));
  EXPECT_EQ(GameState::State(), S::GameOver);
}

// --- Between waves --------------------------------------------------------------------------------

TEST_F(FlowsTest, AfterASurvivedWaveTheResultsAndAnyScreenAfterThemAreWaitedForBeforeTheNextWave) {
  Player::Health(5);
  SetState(S::InCombat);
  SetState(S::WaveComplete);
  Step(198);  // 3.96 s
  EXPECT_EQ(GameState::State(), S::WaveComplete);
  Step(3);
  ASSERT_EQ(GameState::State(), S::BetweenWaves);
  EXPECT_EQ(Count("HUD.HideWave"), 1);
  EXPECT_EQ(Count("MenuWaveResults.Show"), 1);

  // The results close and, 2 frames later, the pre-wave shop opens: the flow goes on waiting.
  ASSERT_EQ(Menus::CurrentMenu, M::WaveResults);
  Step(20);
  test::FlowScreens::Close(M::WaveResults);
  ASSERT_EQ(Menus::CurrentMenu, M::none);
  Step(2);
  Menus::CurrentMenu = M::PreWave;  // no pre-wave shop in this build: as if it were open
  Step(100);
  EXPECT_EQ(GameState::State(), S::BetweenWaves);
  EXPECT_EQ(screens->WaveGroup()->Alpha(), 0.0f) << "the wave label has faded out";
  Menus::CurrentMenu = M::none;
  Step(29);  // 0.1 + 0.25 + 0.25 s and a frame of slack are not over yet
  EXPECT_EQ(GameState::State(), S::BetweenWaves);
  Step(4);
  EXPECT_EQ(GameState::State(), S::InCombat);
  EXPECT_EQ(Player::Health(), GameSettings::PlayerHP) << "full shields: no between-wave shield";
}

TEST_F(FlowsTest, TheBetweenWaveShieldIsOfferedOnlyToAHurtPlayer) {
  for (int health : {5, 4, 1}) {
    Player::Health(health);
    Player::FailedAttempts(2);
    SetState(S::InCombat);
    screens->Reset();
    PlayScreens({M::WaveResults}, [] { GameState::State(S::WaveComplete); }, 260);
    EXPECT_EQ(GameState::State(), S::InCombat) << health;
    EXPECT_EQ(Player::Health(), health < 5 ? health + 1 : 5) << "one shield, only when hurt: " << health;
    EXPECT_EQ(Player::FailedAttempts(), 0);
  }
}

TEST_F(FlowsTest, ShotDownDuringTheFourSecondsAfterAWaveTheGameEndsWithoutBetweenWaves) {
  SetState(S::InCombat);
  EnemyPlaneMgr::CurrentWave(std::make_shared<Wave>(2));
  SetState(S::WaveComplete);
  // 2 s, halfway through the 4 s wait of the wave-survived routine.
  Step(100);
  // 8 s reach well beyond the moment the interrupted routine would have moved on to BetweenWaves,
  // so one still running would show up in the states.
  PlayScreens({M::WaveResults, M::GameResults}, GameOver, 400);  // the last shield goes
  EXPECT_FALSE(WasEver(S::BetweenWaves));
  EXPECT_EQ(Count("MenuWaveResults.Show"), 1) << "only the end of the game shows the results";
  EXPECT_EQ(GameState::State(), S::MainMenu);
}

TEST_F(FlowsTest, ACompetitiveWaveSurvivedEndsTheGame) {
  for (e_GameMode mode : {e_GameMode::Competitive, e_GameMode::Blitz}) {
    GameSettings::GameMode = mode;
    SetState(S::InCombat);
    screens->Reset();
    SetState(S::WaveComplete);
    // Without this the GameOver of the first mode would satisfy the check for the second.
    states.clear();
    Step(201);
    EXPECT_TRUE(WasEver(S::GameOver)) << static_cast<int>(mode);
    EXPECT_FALSE(WasEver(S::BetweenWaves));
    EXPECT_EQ(Count("HUD.HideWave"), 0);
    // Leaves the end of the game that has just begun before the next mode starts.
    SetState(S::MainMenu);
  }
}

// --- Starting a game ------------------------------------------------------------------------------

TEST_F(FlowsTest, NewAndContinuedGamesTakeTheirShieldsAndStartWaveByMode) {
  struct Case {
    e_GameMode mode;
    bool newGame;
    int savedHealth;
    int savedWave;
    int health;
    int startWave;
  };
  const Case cases[] = {
      {e_GameMode::Arcade, false, 2, 4, 2, 4},    // keeps the shields of the save file
      {e_GameMode::Campaign, false, 2, 4, 5, 4},  // always starts with full shields
      {e_GameMode::Arcade, true, 2, 4, 5, 1},    {e_GameMode::Campaign, true, 1, 9, 5, 1},
      {e_GameMode::Practice, true, 1, 9, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.newGame ? " new" : " continued"));
    SetState(S::MainMenu);
    GameSettings::GameMode = c.mode;
    GameSettings::Difficulty(1);
    Player::Health(c.savedHealth);
    EnemyPlaneMgr::WaveNumber(c.savedWave);
    Scorecard::TotalScore(777);
    // Levels of 1, like the score of 777, differ from a fresh game's zeros, so keeping and
    // clearing can be told apart.
    Player::PowerupLevels({1, 1, 1, 1, 1, 1, 1, 1});
    SetState(c.newGame ? S::GameStarting : S::GameContinuing);
    // Checked before any frame runs: shields, wave, score and power-ups must be set by the state
    // change itself.
    EXPECT_EQ(Player::Health(), c.health);
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), c.startWave);
    EXPECT_EQ(Scorecard::TotalScore(), c.newGame ? 0 : 777) << "a new game starts a new score card";
    EXPECT_EQ(Player::PowerupLevels(), c.newGame ? std::vector<int>(8, 0) : std::vector<int>(8, 1));
    // 8 s, enough for the two cover fades, the world load and the 3.25 s of get-ready time,
    // roughly 6.3 s together.
    Step(400);
    EXPECT_EQ(GameState::State(), S::InCombat);
    EXPECT_EQ(World::State, World::e_State::Ready);
  }
}

TEST_F(FlowsTest, LeavingDuringTheGetReadyMessageLaunchesNothing) {
  struct Case {
    const char* what;
    void (*leave)();
  };
  const Case cases[] = {
      {"quit", [] { GameState::QuitGame(); }},
      // Were the routine left running, it would see the state and stop by itself.
      {"main menu without stopping the routines", [] { GameState::State(S::MainMenu); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetState(S::MainMenu);
    states.clear();
    SetState(S::GameStarting);
    // The cover fades in (1 s), the world loads (a few frames, then a second for the view), the
    // cover fades out (1 s), then the get-ready time (3.25 s) begins.
    Step(180);
    // 180 frames are 3.6 s, a little into the get-ready time. These three checks prove that
    // leaving happens inside that window and not before or after it.
    ASSERT_EQ(World::State, World::e_State::Ready);
    ASSERT_GE(Count("HUDMessage.Show(HUD/GetReady)"), 1);
    ASSERT_EQ(GameState::State(), S::GameStarting);
    c.leave();
    // 6 s outlast the rest of the get-ready time, so a launch that was not stopped would have
    // reached InCombat by now.
    Step(300);
    EXPECT_EQ(GameState::State(), S::MainMenu);
    EXPECT_FALSE(WasEver(S::InCombat));
    // The next case asks for at least one get-ready message, which the one recorded here would
    // otherwise satisfy.
    screens->Reset();
  }
}

// --- Launch ---------------------------------------------------------------------------------------

TEST_F(FlowsTest, TheFirstRunSetsUpTheDeviceOnceAndTheLaunchOpensTheMainMenu) {
  struct Case {
    const char* model;
    HUD::e_FireButtons fireButtons;
  };
  for (const Case& c :
       {Case{"samsung SM-G930F", HUD::e_FireButtons::Left}, Case{"Linux PC", HUD::e_FireButtons::Both}}) {
    SCOPED_TRACE(c.model);
    Hardware::SetDeviceOverride(Hardware::DeviceFacts{c.model, "Android", 4000});
    // A fresh install: no launches counted, no campaign file (which the bonds live in).
    PlainStore::Instance().Delete("HasRun");
    PlainStore::Instance().Delete(Stats::c_LaunchCountKey);
    ASSERT_TRUE(TaggedFile::Delete(WarBonds::Filename(), GameSettings::EncryptedSaveSettings));
    Player::Instance()->m_coinsEarned = 0;
    GameSettings::Instance()->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Side;
    screens->Reset();
    GameObject::Create("GameState")->AddComponent<GameState>();
    Step(3);
    EXPECT_EQ(Player::CoinsEarned(), WarBonds::StartingWarBonds) << "the starting bonds";
    EXPECT_EQ(PlainStore::Instance().GetBool("HasRun"), true);
    EXPECT_EQ(GameSettings::Instance()->m_fireButtons, c.fireButtons);
    EXPECT_EQ(GameSettings::Instance()->m_powerupButtonPos, HUD::e_PowerupButtonPosition::Bottom);
    EXPECT_EQ(Count("MenuMain.Show"), 1);
    EXPECT_EQ(GameState::State(), S::Loading) << "a screen sets the next state";

    EXPECT_EQ(Stats::GamesLaunches(), 1);
    // The second launch, even without a campaign file or the first-run mark, grants nothing.
    ASSERT_TRUE(TaggedFile::Delete(WarBonds::Filename(), GameSettings::EncryptedSaveSettings));
    Player::Instance()->m_coinsEarned = 0;
    PlainStore::Instance().Delete("HasRun");
    screens->Reset();
    GameObject::Create("GameState")->AddComponent<GameState>();
    Step(3);
    EXPECT_EQ(Stats::GamesLaunches(), 2);
    EXPECT_EQ(Player::CoinsEarned(), 0) << "the second launch is no first run";
  }
  Hardware::SetDeviceOverride(std::nullopt);
}

TEST_F(FlowsTest, TheLaunchRunsThePanelsOfItsEditionAndTheBlasterPermissionsBeforeTheMenu) {
  struct Case {
    BuildInfo::e_SKU sku;
    e_inputMode mode;
    std::vector<std::string> calls;
    bool blasterStarted;  // by the time the main menu opened
  };
  const Case cases[] = {
      // The promotion panels run, and end at once: the first launches, and no panel in this scene.
      {BuildInfo::e_SKU::standard, e_inputMode::Touch, {"MenuMain.Show"}, false},
      {BuildInfo::e_SKU::Vazuva, e_inputMode::Touch, {"MenuMain.Show"}, false},
      // The permissions are all granted on a desktop, so the blaster search starts at once.
      {BuildInfo::e_SKU::Vazuva, e_inputMode::Blaster, {"MenuMain.Show"}, true},
  };
  for (const Case& c : cases) {
    auto device = std::make_unique<ScriptedBlasterDevice>();
    ScriptedBlasterDevice& blaster = *device;
    BlasterDevice::SetInstance(std::move(device));
    int startsAtMenu = -1;
    const EventToken shown = Menus::OnMenuShown.Subscribe([&](Menus::e_Menu menu) {
      if (menu == Menus::e_Menu::Main && startsAtMenu < 0) startsAtMenu = blaster.StartCount();
    });
    BuildInfo::SetSKU(c.sku);
    GameSettings::Instance()->m_inputMode = c.mode;
    BuildInfo::SetLastVersionRun("0.0.1");
    screens->Reset();
    GameObject::Create("GameState")->AddComponent<GameState>();
    Step(3);
    Menus::OnMenuShown.Unsubscribe(shown);
    EXPECT_EQ(startsAtMenu, c.blasterStarted ? 1 : 0) << static_cast<int>(c.mode);
    BlasterDevice::SetInstance(nullptr);
    std::vector<std::string> calls;
    for (const std::string& call : screens->Events()) {
      if (call.find("Ad.Show") != std::string::npos || call.starts_with("ZuveZazInput.") || call == "MenuMain.Show") {
        calls.push_back(call);
      }
    }
    EXPECT_EQ(calls, c.calls) << static_cast<int>(c.sku) << " " << static_cast<int>(c.mode);
    EXPECT_EQ(BuildInfo::LastVersionRun(), BuildInfo::Version());
  }
}

}  // namespace
