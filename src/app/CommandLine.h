// CommandLine: the brackwing program's flags, parsed into options the app acts on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  bool headless = false;
  int frames = -1;
  double quitAfterSeconds = -1;
  double fixedFps = 0;
  std::string assetsDir;
  std::string dataDir;
  std::string logFile;
  std::string scene = "Loading";
  bool help = false;
  // Window (ignored when headless).
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  // Take a screenshot of the last frame before quitting.
  std::string screenshotFile;
  // Seeds the shared random generator, so timing runs build the same worlds (0: from the clock).
  std::uint32_t seed = 0;
  // Lets frames queue up in the GL driver instead of waiting for the one before (measuring).
  bool noFrameFence = false;
  // Debug build features: overlay, logging, test switches.
  bool debug = false;
  // Tournament edition: the match-rule table of the competitive match to play.
  std::string tournamentFile;
  // Debug builds: start a game of this mode ("arcade" or "campaign") once the main menu is open.
  std::string startGame;
  // Debug builds: after every frame, write where the enemy planes are on screen to this file.
  std::string targetFile;

  // On a bad flag or value: std::nullopt and `error` says what was wrong.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
  // $XDG_DATA_HOME/brackwing, else ~/.local/share/brackwing.
  static std::string DefaultDataDir();
};
