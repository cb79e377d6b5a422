// StartupWatch: follows the start-up from the first scene to the main menu. It writes one log
// line, in every build, when the launch has opened the main menu (the smoke run and the
// end-to-end tests look for it), and for --start-game it then starts a game of that mode, as the
// mode screen would. A start-up that cannot get there (the level did not load, or it has no
// main menu screen) would otherwise sit on the loading screen for ever: the watch logs why,
// ends the run, and main turns that into a failing exit code.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "foundation/GameSettings.h"

class StartupWatch : public engine::EngineSystem {
 public:
  static constexpr const char* c_MainMenuLine = "Start-up reached the main menu";
  static constexpr const char* c_FailedLine = "Start-up failed";

  // `failureOut`, when given, receives the failure too: it outlives the watch, which the engine
  // drops as it shuts down.
  explicit StartupWatch(std::optional<e_GameMode> startMode = std::nullopt, std::string* failureOut = nullptr)
      : m_startMode(startMode), m_failureOut(failureOut) {}
  const char* SystemName() const override { return "StartupWatch"; }
  void EndFrame() override;

  // Starts a new game of `mode`: the mode is set first, then GameStarting, whose entry action
  // runs the start-game routine (the routine on its own would launch no wave).
  static void StartGame(e_GameMode mode);
  // "arcade" or "campaign" (the modes a game can be started in from the command line).
  static std::optional<e_GameMode> ParseMode(const std::string& name);

  // Frames run until the main menu opened; -1 until it has.
  int FramesToMainMenu() const { return m_framesToMainMenu; }
  // Why the start-up cannot reach the main menu; empty while it can.
  const std::string& Failure() const { return m_failure; }

 private:
  void Fail(std::string reason);

  std::optional<e_GameMode> m_startMode;
  std::string* m_failureOut;
  int m_frames = 0;
  int m_framesToMainMenu = -1;
  std::string m_failure;
  int m_framesWithLevel = 0;
  // Frames the level has to register its main menu screen (it does so on its first).
  static constexpr int c_FramesToFindMainMenu = 10;
};
