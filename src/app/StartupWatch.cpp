/*
 * Counts frames until one ends with the main menu current, then logs that count and starts the
 * requested game, if there is one.
 */
#include "StartupWatch.h"

#include "engine/core/Log.h"
#include "foundation/GameState.h"
#include "ui/Menus.h"

void StartupWatch::StartGame(e_GameMode mode) {
  GameSettings::GameMode = mode;
  GameState::State(e_GameState::GameStarting);
}

std::optional<e_GameMode> StartupWatch::ParseMode(const std::string& name) {
  if (name == "arcade") return e_GameMode::Arcade;
  if (name == "campaign") return e_GameMode::Campaign;
  return std::nullopt;
}

void StartupWatch::EndFrame() {
  ++m_frames;
  // The stored count doubles as a latch, so coming back to the main menu later starts nothing.
  if (m_framesToMainMenu >= 0 || Menus::CurrentMenu != Menus::e_Menu::Main) return;
  m_framesToMainMenu = m_frames;
  engine::Log::Infof("{} after {} frames", c_MainMenuLine, m_frames);
  if (m_startMode) StartGame(*m_startMode);
}
