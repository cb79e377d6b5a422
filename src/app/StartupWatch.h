// StartupWatch: follows the start-up from the first scene to the main menu. It writes one log
// line, in every build, when the launch has opened the main menu (the smoke run and the
// end-to-end tests look for it), and for --start-game it then starts a game of that mode, as the
// mode screen would.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "foundation/GameSettings.h"

class StartupWatch : public engine::EngineSystem {
 public:
  static constexpr const char* c_MainMenuLine = "Start-up reached the main menu";

  explicit StartupWatch(std::optional<e_GameMode> startMode = std::nullopt) : m_startMode(startMode) {}
  const char* SystemName() const override { return "StartupWatch"; }
  void EndFrame() override;

  // Starts a new game of `mode`: the mode is set first, then GameStarting, whose entry action
  // runs the start-game routine (the routine on its own would launch no wave).
  static void StartGame(e_GameMode mode);
  // "arcade" or "campaign" (the modes a game can be started in from the command line).
  static std::optional<e_GameMode> ParseMode(const std::string& name);

  // Frames run until the main menu opened; -1 until it has.
  int FramesToMainMenu() const { return m_framesToMainMenu; }

 private:
  std::optional<e_GameMode> m_startMode;
  int m_frames = 0;
  int m_framesToMainMenu = -1;
};
