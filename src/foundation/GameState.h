// GameState: the one place that knows what the game is doing (loading, in the menus, in one of
// the phases of a game) and whether it is paused. Every change of state goes through SetState,
// which raises the state events and runs the new state's entry action.
//
// Its object hosts the routines of the game flows, world loading and the wave launch, so
// stopping every routine on it (QuitGame) stops all of them at once.
//
// Contents: e_GameState · state · pause · game flows · events · component.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// What the game is doing. Stored as an integer. A game is in progress (GameState::InGame) in
// GameStarting, GameContinuing, InCombat, WaveComplete and Tutorial.
enum class e_GameState {
  Loading = 0,
  MainMenu = 1,
  GameStarting = 2,
  GameContinuing = 3,
  InCombat = 4,
  WaveComplete = 5,
  BetweenWaves = 6,
  GameOver = 7,
  Tutorial = 8,
};

class GameState : public engine::Component {
 public:
  // --- State --------------------------------------------------------------------------------
  // The cached instance; else the GameState of the object named "GameState"; else a new
  // object "GameState" with one. Not kept across scene loads.
  static GameState* Instance();

  static e_GameState State();
  // SetState on the instance.
  static void State(e_GameState newState);

  // The change of state with its entry action. Any state may follow any other. Only a real
  // change logs, raises the events and sets screen sleep; the cursor is shown and the entry
  // action runs also when the state stays the same (the entry actions guard themselves by the
  // state before the call).
  void SetState(e_GameState newState);

  // Whether `state` is one in which a game is in progress.
  static bool IsGameInProgress(e_GameState state);
  static bool InGame();

  // The enumeration value's name ("WaveComplete"), or its number for a value outside it.
  static std::string StateName(e_GameState state);

  // --- Pause --------------------------------------------------------------------------------
  static bool Paused();
  // Pauses every sound (once, however often it is called) and stops game time.
  static void Pause();
  static void Unpause();

  // --- Game flows ---------------------------------------------------------------------------
  // Starts the start-game routine for a new or a continued game (not waited for).
  static void StartGame(bool newGame);
  // Ends the game (score screens, back to the main menu).
  static void EndGame();
  // Abandons the game in progress and returns to the main menu.
  static void QuitGame();

  // --- Events -------------------------------------------------------------------------------
  // (new state, old state) on every real change.
  static inline engine::Event<e_GameState, e_GameState> OnStateChanged;
  // On a change to WaveComplete, BetweenWaves or GameOver.
  static inline engine::Event<> OnWaveEnded;
  // First thing of the start-game routine, for new and continued games.
  static inline engine::Event<> OnGameStarted;
  // By EndGame and QuitGame.
  static inline engine::Event<> OnGameEnded;

  // --- Component ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  static void RegisterType();

  e_GameState m_gameState = e_GameState::Loading;
  bool m_paused = false;

 private:
  static void ClearStatics();
  static void SetCursorVisible(bool visible);
  static void SetScreenNeverSleeps(bool neverSleeps);

  // The game flows (GameStateFlows.cpp): the launch sequence of the first frame with the
  // first-run set-up and the launch routine; the start-game routine for a new or continued
  // game and the world-and-launch routine it begins (pass a std::string: a string literal
  // would pick the bool overload); the wave-survived and the end-of-game routines.
  void RunLaunchSequence();
  static void FirstRun();
  engine::Routine Startup();
  engine::Routine iStartGame(bool newGame);
  engine::Routine iStartGame(std::string worldName);
  engine::Routine iWaveSurvived();
  engine::Routine iEndGame();

  static inline engine::Ref<GameState> instance;
  static inline bool s_clearRegistered = false;
};
