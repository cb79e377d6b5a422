#include "StartupWatch.h"

#include <utility>

#include "combat/Competitive.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/TournamentPlatform.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/LoadScreen.h"
#include "ui/Menus.h"

void StartupWatch::StartGame(e_GameMode mode) {
  GameSettings::GameMode = mode;
  // A match is launched as its button launches it: its values come with a scene of their own,
  // and blitz pays its bonds as it starts.
  if (GameSettings::CompetitiveOrBlitzMode()) {
    if (mode == e_GameMode::Blitz) GameSettings::Difficulty(0);
    Competitive::LaunchGame();
    return;
  }
  GameState::State(e_GameState::GameStarting);
}

std::optional<e_GameMode> StartupWatch::ParseMode(const std::string& name) {
  if (name == "arcade") return e_GameMode::Arcade;
  if (name == "campaign") return e_GameMode::Campaign;
  if (name == "blitz") return e_GameMode::Blitz;
  return std::nullopt;
}

void StartupWatch::EndFrame() {
  ++m_frames;
  if (m_framesToMainMenu >= 0 || !m_failure.empty()) return;
  if (Menus::CurrentMenu == Menus::e_Menu::Main) {
    m_framesToMainMenu = m_frames;
    engine::Log::Infof("{} after {} frames", c_MainMenuLine, m_frames);
    if (m_startMode) {
      StartGame(*m_startMode);
    } else if (BuildInfo::VazuvaSKU() && engine::TournamentPlatform::Instance().HasMatch()) {
      // The tournament edition given a match file plays it at once, as the platform would.
      StartGame(e_GameMode::Competitive);
    }
    return;
  }
  if (LoadScreen::LevelFailed()) {
    Fail(std::string("the level ") + LoadScreen::c_LevelScene + " did not load");
  } else if (engine::SceneManager::Current().GetSceneByName(LoadScreen::c_LevelScene)) {
    // The level is in, and its screens have had their first frames to register: without a main
    // menu screen among them (its template missing or unreadable) nothing will ever open it.
    if (++m_framesWithLevel > c_FramesToFindMainMenu && !Menus::GetMenuObj(Menus::e_Menu::Main)) {
      Fail(std::string("the level ") + LoadScreen::c_LevelScene + " has no main menu screen");
    }
  }
}

void StartupWatch::Fail(std::string reason) {
  m_failure = std::move(reason);
  if (m_failureOut) *m_failureOut = m_failure;
  engine::Log::Errorf("{}: {} (the errors above say why)", c_FailedLine, m_failure);
  if (engine::Engine::HasCurrent()) engine::Engine::Current().RequestQuit();
}
