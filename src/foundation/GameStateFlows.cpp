// The game flows of GameState: the launch sequence of its first frame (with the first-run
// set-up and the launch routine), the start-game routine for new and continued games, the
// world-and-launch routine, the wave-survived routine and the end of a game.
//
// Every routine here runs on the GameState object, so QuitGame stops them all at once. They
// wait on the routines of other parts by running them to their end, and coordinate with the
// screens and the enemy manager only through the game state, the open screen and the world's
// state. All waits are in game time: a pause holds them.
#include <string>
#include <utility>
#include <vector>

#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Practice.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Hardware.h"
#include "foundation/Music.h"
#include "foundation/QualitySwitch.h"
#include "foundation/SaveGame.h"
#include "foundation/Stats.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/ZuveZazInput.h"
#include "online/Adverts.h"
#include "online/Device.h"
#include "online/Italy01Ad.h"
#include "online/KelpfallAd.h"
#include "online/Leaderboard.h"
#include "online/WarBonds.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/HUDMessage.h"
#include "ui/HealthBar.h"
#include "ui/MenuCompetitiveResults.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuMain.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"
#include "ui/ToastMessage.h"

namespace {

constexpr const char* c_HasRunKey = "HasRun";
constexpr float c_GetReadySeconds = 3.0f;
constexpr float c_GameOverSeconds = 3.0f;
constexpr float c_WaveSurvivedSeconds = 4.0f;

using e_Menu = Menus::e_Menu;

std::vector<int> NoPowerups() { return std::vector<int>(Player::c_PowerupSlots, 0); }

// Waits by frames while `first` or `second` is the open screen. (No list parameter: a braced
// list inside a co_await expression is miscompiled by g++ 12.)
engine::Routine WaitWhileMenu(e_Menu first, e_Menu second) {
  while (Menus::CurrentMenu == first || Menus::CurrentMenu == second) co_await engine::NextFrame();
}
engine::Routine WaitWhileMenu(e_Menu menu) { return WaitWhileMenu(menu, menu); }

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// --- Launch -------------------------------------------------------------------------------------

void GameState::RunLaunchSequence() {
  const int launches = Stats::GamesLaunches() + 1;
  Stats::GamesLaunches(launches);

  // The launch summary goes to the log in every build: it heads every error report.
  const std::string summary =
      engine::DeviceInfo::ProductName() + " v" + BuildInfo::VersionString() +
      (BuildInfo::Debug() ? " Debug" : " Release") + "\nPlatform: " + engine::DeviceInfo::PlatformName() +
      "\nDevice: " + engine::DeviceInfo::Model() + "\nLanguage: " + engine::DeviceInfo::SystemLanguageName() +
      "\nData path: " + engine::DeviceInfo::DataFolder() +
      "\nGyro detected: " + TrueFalse(engine::DeviceInfo::SupportsGyroscope()) +
      "\nBlaster Support: " + TrueFalse(BuildInfo::BlasterSupport()) + "\nLaunch #: " + std::to_string(launches);
  engine::Log::Info(summary);

  Device::SaveToDB();
  if (!engine::PlainStore::Instance().Has(c_HasRunKey)) FirstRun();
  StartRoutine(Startup());
}

void GameState::FirstRun() {
  WarBonds::GrantStartingBonds();
  engine::PlainStore::Instance().SetBool(c_HasRunKey, true);
  GameSettings* settings = GameSettings::Instance();
  settings->m_inputMode = InputMode::DefaultInputMode();
  settings->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Bottom;
  // The home button of these phones sits under the right-hand fire button.
  settings->m_fireButtons = Hardware::SamsungHomeButton() ? HUD::e_FireButtons::Left : HUD::e_FireButtons::Both;
  if (engine::StorageResult saved = GameSettings::SaveSettings(); !saved) {
    engine::Log::Error("First run: the settings were not saved: " + saved.message);
  }
}

engine::Routine GameState::Startup() {
  const bool force = GUIDebug::TestStartupNotes();
  if (BuildInfo* buildInfo = BuildInfo::Instance())
    buildInfo->StartRoutine(Leaderboard::iGetOverrideLeaderboardVersion());
  if (BuildInfo::StandardSKU()) {
    co_await KelpfallAd::Show(force);
    co_await Italy01Ad::Show(force);
  }
  BuildInfo::SetLastVersionRun(BuildInfo::Version());
  if (InputMode::BlasterMode()) {
    co_await ZuveZazInput::iGetAndroidPermissions();
    ZuveZazInput::Init();
  }
  MenuMain::Show();
  co_await engine::NextFrame();
}

// --- Starting a game ------------------------------------------------------------------------------

engine::Routine GameState::iStartGame(bool newGame) {
  OnGameStarted.Raise();
  if (newGame) Player::PowerupLevels(NoPowerups());

  int startWave = 1;
  Powerups::RemoveAll();
  HUD::Init();
  Adverts::AdsWatched(0);

  if (InputMode::BlasterMode()) {
    co_await ZuveZazInput::iGetAndroidPermissions();
    ZuveZazInput::Init();
  }

  if (GameSettings::CompetitiveOrBlitzMode() || Hardware::Quality() == Hardware::e_quality::low) {
    QualitySwitch::HalfTextureRes();
  } else {
    QualitySwitch::FullTextureRes();
  }

  std::string worldName;
  if (GameSettings::CompetitiveOrBlitzMode()) {
    Scorecard::GameTime(0.0f);
    Player::Health(GameSettings::PlayerHP);
    Player::PowerupCounts(NoPowerups());
    for (Powerup* powerup : Powerups::powerups()) {
      if (powerup) Player::AddPowerup(powerup->m_type, powerup->m_intialCount, false);
    }
    worldName = Competitive::GetWorldName();
  } else if (GameSettings::PracticeMode()) {
    Player::Health(GameSettings::PlayerHP);
    Player::PowerupCounts(NoPowerups());
    SaveGame::LoadPowerups();
    worldName = World::GetRandomPrefabName();
    Scorecard::Reset();
  } else {
    if (newGame) {
      startWave = Wave::GetStartWave();
      Scorecard::GameTime(0.0f);
      Player::Health(GameSettings::PlayerHP);
      Scorecard::Reset();
    } else {
      // The continuing screen has set the wave from the save file; an arcade game keeps the
      // shields it was saved with.
      startWave = EnemyPlaneMgr::WaveNumber();
    }
    if (GameSettings::CampaignMode()) Player::Health(GameSettings::PlayerHP);
    worldName = Wave::GetWorldName(startWave);
  }

  Unpause();
  InputMode::Init();
  ZuveZazInput::StartGame();
  Player::Rank(Ranks::RankAtWave(startWave - 1));
  HUD::Show();
  HealthBar::Set();
  EnemyPlaneMgr::WaveNumber(startWave);
  Player::EquipPowerups();
  HUD::SetWave(startWave, false);

  if (GameState* state = Instance()) state->StartRoutine(state->iStartGame(std::string(worldName)));
  Music::FadeOut();
}

engine::Routine GameState::iStartGame(std::string worldName) {
  co_await World::iLoadAndPlay(std::move(worldName), true, true);

  Player::StartEngines(3.0f);
  co_await engine::WaitForSeconds(0.25f);

  HUDMessage::Show(TermCatalog::Translate("HUD/GetReady"), c_GetReadySeconds);
  ToastMessage::ShowTip();
  co_await engine::WaitForSeconds(c_GetReadySeconds);

  // Quit, or anything else that moved the game on during the get-ready time: launch nothing.
  if (State() != e_GameState::GameStarting && State() != e_GameState::GameContinuing) co_return;

  EnemyPlaneMgr::Init();
  if (GameSettings::PracticeMode()) Practice::Init();
  if (State() == e_GameState::GameOver) co_return;

  State(e_GameState::InCombat);
  if (EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance()) StartRoutine(manager->iLaunchWave());
  co_await engine::NextFrame();
}

// --- Between waves --------------------------------------------------------------------------------

engine::Routine GameState::iWaveSurvived() {
  co_await engine::WaitForSeconds(c_WaveSurvivedSeconds);

  if (GameSettings::CompetitiveOrBlitzMode()) {
    State(e_GameState::GameOver);
    co_return;
  }

  HUD::HideWave();
  // Shot down during the wait: the end of the game has taken over.
  if (State() == e_GameState::GameOver) co_return;

  State(e_GameState::BetweenWaves);

  // The results screen may hand over to another screen (the pre-wave shop, a dialog): the way
  // is clear only once no screen has been open for 0.1 s.
  while (true) {
    while (Menus::CurrentMenu != e_Menu::none) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(0.1f);
    if (Menus::CurrentMenu == e_Menu::none) break;
  }

  co_await engine::WaitForSeconds(0.25f);
  if (Player::Health() < GameSettings::PlayerHP) Adverts::ShowRewardAd();

  co_await engine::WaitForSeconds(0.25f);
  Player::FailedAttempts(0);
  Powerups::RemoveAll();
  Player::EquipPowerups();
  State(e_GameState::InCombat);
  EnemyPlaneMgr::LaunchWave();
  co_await engine::NextFrame();
}

// --- The end of a game ----------------------------------------------------------------------------

void GameState::EndGame() {
  OnGameEnded.Raise();
  HUD::HideMenuButton();
  Stats::EndGame();
  EnemyPlaneMgr::EndGame();
  if (GameState* state = Instance()) state->StartRoutine(state->iEndGame());
}

engine::Routine GameState::iEndGame() {
  const bool competitive = GameSettings::CompetitiveMode();
  const bool blitz = GameSettings::BlitzMode();

  if (!competitive && !blitz) {
    HUDMessage::Show(TermCatalog::Translate("HUD/GameOver"), c_GameOverSeconds);
    co_await engine::WaitForSeconds(c_GameOverSeconds);
  }

  // A game that ended before its first wave existed has no wave to show results of.
  if (EnemyPlaneMgr::CurrentWave()) {
    if (competitive || blitz) {
      MenuCompetitiveResults::Show();
    } else {
      MenuWaveResults::Show();
    }
    co_await WaitWhileMenu(e_Menu::WaveResults, e_Menu::CompetitiveResults);
    // A campaign retry from the results screen resumes the game instead.
    if (GameSettings::CampaignMode() && State() != e_GameState::GameOver) co_return;
  }

  if (!competitive) {
    if (!blitz) {
      MenuGameResults::Show();
      co_await WaitWhileMenu(e_Menu::GameResults);
    }
    if (GameSettings::ArcadeMode() || blitz) {
      co_await Leaderboard::SaveScoreToNetwork();
      if (Leaderboard::s_newHighScore) co_await WaitWhileMenu(e_Menu::HighScores);
    }
  }

  Player::StopEngines(1.5f);
  CovertArt::Show();

  if (BuildInfo::StandardSKU()) co_await Stats::RateGame();

  // A competitive game stays on its results screen, which returns to the menu itself.
  if (!competitive) {
    State(e_GameState::MainMenu);
    Music::Play();
  }
}
