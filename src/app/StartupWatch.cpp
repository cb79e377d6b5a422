#include "StartupWatch.h"

#include <string_view>

#include "engine/core/Log.h"
#include "foundation/GameState.h"
#include "ui/Menus.h"

namespace {

// What the screen manager logs when the launch opens the main menu in a level without screens.
constexpr std::string_view c_NoMainMenuScreen = "Menus.ShowMenu: No obj found for menu Main";

}  // namespace

StartupWatch::StartupWatch(std::optional<e_GameMode> startMode) : m_startMode(startMode) {
  m_logListener = engine::Log::AddListener([this](engine::LogType type, std::string_view message) {
    if (type == engine::LogType::Error && message.find(c_NoMainMenuScreen) != std::string_view::npos) {
      m_screenMissing = true;
    }
  });
}

StartupWatch::~StartupWatch() { engine::Log::RemoveListener(m_logListener); }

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
  if (m_framesToMainMenu >= 0) return;
  const bool open = Menus::CurrentMenu == Menus::e_Menu::Main;
  if (!open && !m_screenMissing.load()) return;
  m_framesToMainMenu = m_frames;
  if (open) {
    engine::Log::Infof("{} after {} frames", c_MainMenuLine, m_frames);
  } else {
    engine::Log::Infof("{} after {} frames (the level has no main menu screen)", c_MainMenuLine, m_frames);
  }
  if (m_startMode) StartGame(*m_startMode);
}
