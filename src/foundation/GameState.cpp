#include "foundation/GameState.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/Music.h"
#include "foundation/SingleInstance.h"
#include "foundation/SoundManager.h"
#include "input/Tutorial.h"
#include "ui/CovertArt.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuWaveResults.h"

namespace {

constexpr std::array<std::string_view, 9> c_StateNames = {
    "Loading",      "MainMenu",     "GameStarting", "GameContinuing", "InCombat",
    "WaveComplete", "BetweenWaves", "GameOver",     "Tutorial",
};

// Objects the game-state machine looks up by name; the names are part of the scene data.
constexpr std::string_view c_ObjectName = "GameState";
constexpr std::string_view c_AudioListenerName = "AudioListener";
constexpr std::string_view c_EnemyManagerName = "EnemyPlaneManager";

void StopRoutinesOn(engine::GameObject& object) {
  for (auto& component : object.Components()) component->StopAllRoutines();
}

}  // namespace

// --- State ------------------------------------------------------------------------------------

GameState* GameState::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, true); }

e_GameState GameState::State() {
  GameState* state = Instance();
  return state ? state->m_gameState : e_GameState::Loading;
}

void GameState::State(e_GameState newState) {
  if (GameState* state = Instance()) state->SetState(newState);
}

bool GameState::IsGameInProgress(e_GameState state) {
  switch (state) {
    case e_GameState::GameStarting:
    case e_GameState::GameContinuing:
    case e_GameState::InCombat:
    case e_GameState::WaveComplete:
    case e_GameState::Tutorial:
      return true;
    default:
      return false;
  }
}

bool GameState::InGame() { return IsGameInProgress(State()); }

std::string GameState::StateName(e_GameState state) {
  const auto index = static_cast<std::size_t>(state);
  if (index < c_StateNames.size()) return std::string(c_StateNames[index]);
  return std::to_string(static_cast<int>(state));
}

void GameState::SetState(e_GameState newState) {
  // The old state is this component's; the new one goes to the single instance (they are the
  // same object unless a stale copy is asked to change state).
  const e_GameState oldState = m_gameState;
  GameState* target = Instance();
  if (!target) target = this;
  target->m_gameState = newState;

  if (newState != oldState) {
    GUIDebug::Log("State changed from {0} to {1}", {StateName(oldState), StateName(newState)});
    OnStateChanged.Raise(newState, oldState);
    if (newState == e_GameState::WaveComplete || newState == e_GameState::BetweenWaves ||
        newState == e_GameState::GameOver) {
      OnWaveEnded.Raise();
    }
    SetScreenNeverSleeps(IsGameInProgress(newState));
  }

  SetCursorVisible(true);

  switch (newState) {
    case e_GameState::MainMenu:
      MenuMain::Show();
      break;
    case e_GameState::GameStarting:
      StartGame(true);
      break;
    case e_GameState::GameContinuing:
      StartGame(false);
      break;
    case e_GameState::InCombat:
      SetCursorVisible(false);
      break;
    case e_GameState::WaveComplete:
      if (oldState == e_GameState::InCombat) StartRoutine(iWaveSurvived());
      break;
    case e_GameState::BetweenWaves:
      // From GameOver this is a campaign retry from the results screen, which is already up.
      if (oldState != e_GameState::GameOver) MenuWaveResults::Show();
      break;
    case e_GameState::GameOver:
      if (oldState != e_GameState::GameOver) EndGame();
      break;
    case e_GameState::Loading:
    case e_GameState::Tutorial:
      break;
  }
}

// --- Pause ------------------------------------------------------------------------------------

bool GameState::Paused() {
  GameState* state = Instance();
  return state && state->m_paused;
}

void GameState::Pause() {
  GameState* state = Instance();
  if (!state) return;
  // Pausing twice must not remember the already paused sources as the ones to resume.
  if (!state->m_paused) SoundManager::PauseAllSounds();
  engine::Time::SetTimeScale(0.0f);
  state->m_paused = true;
  SetScreenNeverSleeps(false);
  SetCursorVisible(true);
}

void GameState::Unpause() {
  GameState* state = Instance();
  if (!state) return;
  engine::Time::SetTimeScale(1.0f);
  SoundManager::UnpauseAllSounds();
  state->m_paused = false;
  SetScreenNeverSleeps(true);
  if (state->m_gameState != e_GameState::Loading) SetCursorVisible(false);
}

// --- Game flows -------------------------------------------------------------------------------

void GameState::StartGame(bool newGame) {
  if (GameState* state = Instance()) state->StartRoutine(state->iStartGame(newGame));
}

void GameState::QuitGame() {
  OnGameEnded.Raise();
  Player::StopEngines(1.5f);
  Tutorial::Quit();
  CovertArt::Show();
  State(e_GameState::MainMenu);
  if (GameState* state = Instance()) StopRoutinesOn(state->GetGameObject());
  if (engine::GameObject* enemyManager = engine::GameObject::Find(c_EnemyManagerName)) StopRoutinesOn(*enemyManager);
  Music::Play();
}

// --- Component --------------------------------------------------------------------------------

void GameState::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&GameState::ClearStatics);
  }
  // The newest GameState stays and every other one goes (unlike the other single instances,
  // where a second copy removes itself).
  try {
    SingleInstance::KeepNewest(*this, instance);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameState delete error: ") + e.what());
    instance.Reset(this);
  }
  // Sounds need a listener, and a level may come without one. The level's own (on the player's
  // camera) counts whatever its object is called: a second listener beside it would take the
  // hearing away from the camera whenever it was enabled last.
  if (!engine::GameObject::FindIncludingInactive(c_AudioListenerName) &&
      !engine::GameObject::FindObjectOfType<engine::AudioListener>()) {
    engine::GameObject::Create(std::string(c_AudioListenerName))->AddComponent<engine::AudioListener>();
  }
}

void GameState::Start() {
  // The launch reads the user settings, so they are loaded first whatever order the scene
  // woke its objects in.
  GameSettings::EnsureSettingsLoaded();
  RunLaunchSequence();
}

void GameState::Update() {
  if (instance.Get() != this || !IsGameInProgress(m_gameState)) return;
  // Scaled time: the game time stands still while paused.
  Scorecard::GameTime(Scorecard::GameTime() + engine::Time::DeltaTime());
}

void GameState::OnApplicationPause(bool paused) {
  if (instance.Get() != this) return;
  // Back from the background the player resumes from the pause screen, so nothing happens then.
  if (paused && !m_paused && IsGameInProgress(m_gameState)) MenuGame::Show();
}

void GameState::RegisterType() {
  engine::TypeRegistry::RegisterEnum<e_GameState>("e_GameState", {{"Loading", 0},
                                                                  {"MainMenu", 1},
                                                                  {"GameStarting", 2},
                                                                  {"GameContinuing", 3},
                                                                  {"InCombat", 4},
                                                                  {"WaveComplete", 5},
                                                                  {"BetweenWaves", 6},
                                                                  {"GameOver", 7},
                                                                  {"Tutorial", 8}});
  // No data-file fields: the state only ever changes through SetState.
  engine::TypeRegistry::Register<GameState>("GameState").Base<engine::Component>();
}

void GameState::ClearStatics() {
  instance.Reset();
  OnStateChanged.Clear();
  OnWaveEnded.Clear();
  OnGameStarted.Clear();
  OnGameEnded.Clear();
  s_clearRegistered = false;
}

void GameState::SetCursorVisible(bool visible) { engine::Input::SetCursorVisible(visible); }

void GameState::SetScreenNeverSleeps(bool neverSleeps) { engine::Input::SetScreenNeverSleeps(neverSleeps); }
