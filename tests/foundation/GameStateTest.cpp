// GameState: the (old state, new state) table of events, screen sleep, cursor and entry actions
// with its edge cases; pause and unpause; game time only while a game is in progress and not
// paused; the pause screen on going to the background; quitting a game; which copy survives
// when copies arrive; and the settings being loaded before GameState's first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowScreens.h"
#include "SceneText.h"
#include "ScratchDataFolder.h"
#include "combat/Scorecard.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameTypes.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/StandIns.h"
#include "input/Tutorial.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;
using S = e_GameState;

// Hosts a routine that runs until it is stopped.
class Waiter : public Component {
 public:
  void Begin() { m_handle = StartRoutine(iWait()); }
  bool Running() const { return m_handle.IsRunning(); }

 private:
  Routine iWait() {
    while (true) co_await NextFrame();
  }
  RoutineHandle m_handle;
};

class GameStateTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    m_debugSetting = BuildInfo::DebugBuildSetting();
    StandIns::Clear();
    Scorecard::GameTime(0.0f);
  }
  void TearDown() override {
    BuildInfo::SetDebugBuildSetting(m_debugSetting);
    m_screens.reset();
    StandIns::Clear();
  }

  // The screens and overlay the entry actions drive, with a recorder of what they showed.
  test::FlowScreens& MakeScreens() {
    m_screens = std::make_unique<test::FlowScreens>();
    return *m_screens;
  }

  // A debug build, so the state changes are logged.
  void MakeDebugBuild() {
    BuildInfo::SetDebugBuildSetting(true);
    GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  }

  static GameState* MakeGameState(S state) {
    GameState* gameState = GameObject::Create("GameState")->AddComponent<GameState>();
    gameState->m_gameState = state;
    return gameState;
  }

  test::ScratchDataFolder m_data;
  bool m_debugSetting = false;
  std::unique_ptr<test::FlowScreens> m_screens;
};

TEST_F(GameStateTest, EverySetStateRaisesTheEventsOfARealChangeAndRunsTheEntryActionGuardedByTheOldState) {
  MakeDebugBuild();
  test::FlowScreens& screens = MakeScreens();
  struct Case {
    S from;
    S to;
    std::vector<std::string> actions;  // what the entry action reached
  };
  const Case cases[] = {
      {S::Loading, S::MainMenu, {"MenuMain.Show"}},
      {S::MainMenu, S::MainMenu, {"MenuMain.Show"}},  // again opens the main menu again
      {S::MainMenu, S::GameStarting, {"OnGameStarted"}},  // the start-game routine's first step
      {S::MainMenu, S::GameContinuing, {"OnGameStarted"}},
      {S::GameStarting, S::InCombat, {}},
      {S::InCombat, S::WaveComplete, {}},  // the wave-survived routine first waits 4 s: FlowsTest
      {S::WaveComplete, S::WaveComplete, {}},  // again does nothing further
      {S::MainMenu, S::WaveComplete, {}},      // only a wave that was fought is survived
      {S::BetweenWaves, S::WaveComplete, {}},
      {S::WaveComplete, S::BetweenWaves, {"MenuWaveResults.Show"}},
      {S::BetweenWaves, S::BetweenWaves, {"MenuWaveResults.Show"}},  // shows the results again
      {S::GameOver, S::BetweenWaves, {}},  // a campaign retry: the results screen is already up
      {S::InCombat, S::GameOver, {"OnGameEnded"}},  // EndGame's first step
      {S::WaveComplete, S::GameOver, {"OnGameEnded"}},
      {S::GameOver, S::GameOver, {}},  // again does nothing further
      {S::GameOver, S::MainMenu, {"MenuMain.Show"}},
      {S::MainMenu, S::Tutorial, {}},
      {S::Tutorial, S::Loading, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GameState::StateName(c.from) + " -> " + GameState::StateName(c.to));
    GameState* gameState = MakeGameState(c.from);
    const bool changed = c.from != c.to;
    const bool inGame = GameState::IsGameInProgress(c.to);
    std::vector<std::pair<S, S>> stateChanges;
    int wavesEnded = 0;
    GameState::OnStateChanged.Subscribe(*gameState, [&](S now, S before) { stateChanges.emplace_back(now, before); });
    GameState::OnWaveEnded.Subscribe(*gameState, [&] { ++wavesEnded; });
    // What the entry action started: the screens it opened and the flows it began (known by
    // their first step, an event; what the flows go on to do is FlowsTest's).
    std::vector<std::string> actions;
    GameState::OnGameStarted.Subscribe(*gameState, [&] { actions.emplace_back("OnGameStarted"); });
    GameState::OnGameEnded.Subscribe(*gameState, [&] { actions.emplace_back("OnGameEnded"); });
    // The opposite of what a change would set, so leaving it alone shows.
    Input::SetScreenNeverSleeps(!inGame);
    Input::SetCursorVisible(false);
    Menus::HideAllMenus();
    screens.Reset();
    test::LogCapture log(LogType::Log);

    gameState->SetState(c.to);

    EXPECT_EQ(GameState::State(), c.to);
    // The screens it opened, now open, in order among the flows' first steps.
    const std::vector<std::string> shown = screens.Events({"MenuMain.Show", "MenuWaveResults.Show"});
    actions.insert(actions.end(), shown.begin(), shown.end());
    if (!shown.empty()) {
      EXPECT_EQ(Menus::CurrentMenu, shown.back() == "MenuMain.Show" ? Menus::e_Menu::Main : Menus::e_Menu::WaveResults);
    }
    EXPECT_EQ(actions, c.actions);
    using Changes = std::vector<std::pair<S, S>>;
    const Changes expectedChanges = changed ? Changes{{c.to, c.from}} : Changes{};
    EXPECT_EQ(stateChanges, expectedChanges);
    const bool endsWave = c.to == S::WaveComplete || c.to == S::BetweenWaves || c.to == S::GameOver;
    EXPECT_EQ(wavesEnded, changed && endsWave ? 1 : 0);
    EXPECT_EQ(Input::ScreenNeverSleeps(), changed ? inGame : !inGame);
    // The start-game routine unpauses, which hides the cursor again too.
    const bool cursorHidden = c.to == S::InCombat || c.to == S::GameStarting || c.to == S::GameContinuing;
    EXPECT_EQ(Input::CursorVisible(), !cursorHidden) << "shown always, hidden again for combat";
    const std::string logLine =
        "State changed from " + GameState::StateName(c.from) + " to " + GameState::StateName(c.to);
    EXPECT_EQ(log.Contains(logLine), changed);
    Object::DestroyImmediate(&gameState->GetGameObject());
  }
}

TEST_F(GameStateTest, PausingTwicePausesTheSoundsOnceAndOneUnpauseResumesThem) {
  GameState* gameState = MakeGameState(S::InCombat);
  GameState::Pause();
  GameState::Pause();  // which sounds this pauses and resumes: SoundManagerTest
  EXPECT_TRUE(GameState::Paused());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Input::CursorVisible());
  EXPECT_FALSE(Input::ScreenNeverSleeps());

  GameState::Unpause();
  EXPECT_FALSE(GameState::Paused());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Input::ScreenNeverSleeps());
  (void)gameState;
}

TEST_F(GameStateTest, UnpauseHidesTheCursorInEveryStateButLoading) {
  for (S state : {S::Loading, S::MainMenu, S::InCombat, S::BetweenWaves, S::Tutorial}) {
    SCOPED_TRACE(GameState::StateName(state));
    GameState* gameState = MakeGameState(state);
    GameState::Pause();
    GameState::Unpause();
    EXPECT_EQ(Input::CursorVisible(), state == S::Loading);
    Object::DestroyImmediate(&gameState->GetGameObject());
  }
}

TEST_F(GameStateTest, GameTimeRunsOnlyWhileAGameIsInProgressAndNotPaused) {
  struct Case {
    S state;
    bool paused;
    float seconds;  // game time after ten frames of 0.02 s
  };
  const Case cases[] = {
      {S::Loading, false, 0.0f},        {S::MainMenu, false, 0.0f}, {S::GameStarting, false, 0.2f},
      {S::GameContinuing, false, 0.2f}, {S::InCombat, false, 0.2f}, {S::WaveComplete, false, 0.2f},
      {S::BetweenWaves, false, 0.0f},   {S::GameOver, false, 0.0f}, {S::Tutorial, false, 0.2f},
      {S::InCombat, true, 0.0f},        {S::Tutorial, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GameState::StateName(c.state) + (c.paused ? " paused" : ""));
    GameState* gameState = MakeGameState(c.state);
    Step();  // first frame: the launch
    Scorecard::GameTime(0.0f);
    if (c.paused) GameState::Pause();
    Step(10, 0.02);
    EXPECT_NEAR(Scorecard::GameTime(), c.seconds, 1e-4);
    GameState::Unpause();
    Object::DestroyImmediate(&gameState->GetGameObject());
  }
}

TEST_F(GameStateTest, GoingToTheBackgroundOpensThePauseScreenOnlyDuringAnUnpausedGame) {
  struct Case {
    S state;
    bool paused;
    bool opens;
  };
  const Case cases[] = {
      {S::InCombat, false, true},  {S::Tutorial, false, true},      {S::InCombat, true, false},
      {S::MainMenu, false, false}, {S::BetweenWaves, false, false},
  };
  test::FlowScreens& screens = MakeScreens();
  for (const Case& c : cases) {
    SCOPED_TRACE(GameState::StateName(c.state) + (c.paused ? " paused" : ""));
    GameState* gameState = MakeGameState(c.state);
    if (c.paused) GameState::Pause();
    screens.Reset();
    GetEngine().SetApplicationPaused(true);
    GetEngine().SetApplicationPaused(false);  // coming back does nothing here
    EXPECT_EQ(screens.Count("MenuGame.Show"), c.opens ? 1 : 0);
    EXPECT_EQ(Menus::CurrentMenu == Menus::e_Menu::Game, c.opens);
    EXPECT_EQ(GameState::Paused(), c.paused || c.opens) << "paused by the player or by the pause screen";
    Menus::HideAllMenus();
    GameState::Unpause();
    Object::DestroyImmediate(&gameState->GetGameObject());
  }
}

TEST_F(GameStateTest, QuitGameEndsTheGameReturnsToTheMainMenuAndStopsTheFlowAndWaveRoutines) {
  test::FlowScreens& screens = MakeScreens();
  GameState* gameState = MakeGameState(S::InCombat);
  Waiter* flow = gameState->GetGameObject().AddComponent<Waiter>();
  Waiter* wave = GameObject::Create("EnemyPlaneManager")->AddComponent<Waiter>();
  Waiter* other = GameObject::Create("World")->AddComponent<Waiter>();
  flow->Begin();
  wave->Begin();
  other->Begin();
  int gamesEnded = 0;
  GameState::OnGameEnded.Subscribe(*gameState, [&] { ++gamesEnded; });
  // A tutorial under way ends before the main menu opens.
  test::BuildSceneText("Tutorial", R"({ "objects": [ { "name": "Tutorial", "components": [ { "type": "Tutorial" } ] } ] })");
  Step();
  ASSERT_NE(Tutorial::Instance(), nullptr);
  bool tutorialOverAtTheMenu = false;
  Menus::OnMenuShown.Subscribe(*gameState, [&](Menus::e_Menu menu) {
    if (menu == Menus::e_Menu::Main) tutorialOverAtTheMenu = Tutorial::Instance() == nullptr;
  });
  Menus::HideAllMenus();
  screens.Reset();

  GameState::QuitGame();

  EXPECT_EQ(gamesEnded, 1);
  EXPECT_EQ(GameState::State(), S::MainMenu);
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::Main);
  Step();  // the cover's fade in shows from its first frame
  EXPECT_GT(CovertArt::CanvasGroup()->Alpha(), 0.0f);
  // The menu music's part (Music.Play) is in SoundManagerTest, the engines' fade in the player's.
  const std::vector<std::string> order = {"CovertArt.Show", "MenuMain.Show"};
  EXPECT_EQ(screens.Events(order), order);
  EXPECT_TRUE(tutorialOverAtTheMenu);
  EXPECT_FALSE(SceneManager::Current().IsSceneLoaded("Tutorial")) << "its scene went a frame after the quit";
  EXPECT_FALSE(flow->Running());
  EXPECT_FALSE(wave->Running());
  EXPECT_TRUE(other->Running()) << "the loaded world's routines are the pause screen's to stop";
}

TEST_F(GameStateTest, ANewGameStateRemovesTheOthersAndTwoInOneLoadLeaveOne) {
  GameState* first = MakeGameState(S::MainMenu);
  GameState* second = MakeGameState(S::Loading);
  EXPECT_EQ(GameState::Instance(), second);
  Step();
  std::vector<GameState*> all;
  GameObject::FindObjectsOfType<GameState>(all, true);
  EXPECT_EQ(all, std::vector<GameState*>{second});
  (void)first;

  test::BuildSceneText("Level01", R"({ "objects": [
      { "name": "GameState", "components": [ { "type": "GameState" } ] },
      { "name": "GameState", "components": [ { "type": "GameState" } ] } ] })");
  Step();
  all.clear();
  GameObject::FindObjectsOfType<GameState>(all, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(GameState::Instance(), all[0]);
  GameObject* listener = GameObject::Find("AudioListener");
  ASSERT_NE(listener, nullptr) << "sounds need a listener";
  EXPECT_NE(listener->GetComponent<AudioListener>(), nullptr);
}

// A level whose camera carries the listener keeps it as the only one, wherever GameState sits
// in the file; a level without one gets one.
TEST_F(GameStateTest, TheLevelsOwnListenerIsTheOnlyOne) {
  AudioListener::RegisterType();  // the audio system registers it in the game
  const char* camera = R"({ "name": "Main Camera", "components": [ { "type": "AudioListener" } ] })";
  const char* gameState = R"({ "name": "GameState", "components": [ { "type": "GameState" } ] })";
  for (const bool gameStateFirst : {true, false}) {
    SCOPED_TRACE(gameStateFirst ? "GameState first" : "camera first");
    test::BuildSceneText("Level01", std::string(R"({ "objects": [ )") + (gameStateFirst ? gameState : camera) + ", " +
                                        (gameStateFirst ? camera : gameState) + " ] }");
    Step();
    std::vector<AudioListener*> listeners;
    GameObject::FindObjectsOfType<AudioListener>(listeners, true);
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0]->GetGameObject().Name(), "Main Camera");
    EXPECT_EQ(AudioListener::Current(), listeners[0]);
    for (const char* name : {"Main Camera", "GameState"}) Object::DestroyImmediate(GameObject::Find(name));
  }
}

TEST_F(GameStateTest, TheSettingsAreLoadedBeforeGameStatesFirstFrameWhateverTheSceneOrder) {
  MakeDebugBuild();
  PlainStore::Instance().SetFloat("MouseSensitivity", 3.5f);
  test::LogCapture log(LogType::Log);
  // GameState comes first in the file, so it is the first to start.
  test::BuildSceneText("Level01", R"({ "objects": [
      { "name": "GameState", "components": [ { "type": "GameState" } ] },
      { "name": "GameSettings", "components": [ { "type": "GameSettings" } ] } ] })");
  Step();
  std::size_t loaded = log.Messages().size();
  std::size_t launched = loaded;
  for (std::size_t i = 0; i < log.Messages().size(); ++i) {
    if (log.Messages()[i].starts_with("Settings loaded") && loaded == log.Messages().size()) loaded = i;
    if (log.Messages()[i].find("\nLaunch #: ") != std::string::npos) launched = i;  // the launch summary
  }
  ASSERT_LT(launched, log.Messages().size()) << "the launch ran";
  EXPECT_LT(loaded, launched);
  EXPECT_EQ(GameSettings::MouseSensitivity(), 3.5f);
  EXPECT_EQ(GameSettings::Instance()->GetGameObject().Name(), "GameSettings");
  std::vector<GameSettings*> settings;
  GameObject::FindObjectsOfType<GameSettings>(settings, true);
  EXPECT_EQ(settings.size(), 1u) << "the scene's GameSettings is the one that loaded";
}

}  // namespace
