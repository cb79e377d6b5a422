// brackwing: parses the flags, sets up the engine and runs the game loop.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssetsFolder.h"
#include "CommandLine.h"
#include "DataFolderNotice.h"
#include "DemoComponents.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "TargetReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameTypes.h"

int main(int argc, char** argv) {
  // Big blocks (a world's forest arrays, sounds and pictures made at start, file buffers) come
  // straight from the system and go back to it when freed. Left to itself glibc raises this
  // threshold after the first such free and keeps later ones in the heaps of the threads that
  // made them: some 5 MB more at the peak, never given back. Nothing that big is made every
  // frame. The heap's free top is kept up to 16 MB, so frames do not give pages back and fault
  // them in again.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = CommandLine::Parse(args, error);
  if (!parsed) {
    std::fprintf(stderr, "brackwing: %s\n\n%s", error.c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  CommandLine cl = *parsed;
  if (cl.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!cl.logFile.empty() && !engine::Log::SetLogFile(cl.logFile)) {
    std::fprintf(stderr, "brackwing: cannot open log file '%s'\n", cl.logFile.c_str());
    return 2;
  }

  engine::EngineOptions options;
  options.headless = cl.headless;
  options.frames = cl.frames;
  options.quitAfterSeconds = cl.quitAfterSeconds;
  options.fixedFps = cl.fixedFps;
  options.assetsDir =
      cl.assetsDir.empty() ? AssetsFolder::Default(BRACKWING_INSTALLED_ASSETS, BRACKWING_DEFAULT_ASSETS) : cl.assetsDir;
  options.dataDir = cl.dataDir.empty() ? CommandLine::DefaultDataDir() : cl.dataDir;

  // Also clears the temporary files of saves a crash cut short. Without a folder the game still
  // runs, but nothing saved lasts: the log says so now and the player hears it at the main menu.
  std::string dataFolderProblem;
  if (!engine::DataFolder::PrepareAtStartUp(options.dataDir, &dataFolderProblem)) {
    engine::Log::Warning(dataFolderProblem);
  }
  if (!std::filesystem::is_directory(options.assetsDir)) {
    std::fprintf(stderr, "brackwing: no assets folder at '%s'\n", options.assetsDir.c_str());
    return 2;
  }
  engine::Engine engine(options);
  if (cl.seed != 0) engine::Random::InitState(cl.seed);
  if (!InstallSystems(engine, cl)) return 1;
  // Every game type, and the small components of the demo scene.
  RegisterGameTypes();
  RegisterDemoTypes();
  // The debug build is a build setting: the CMake default, or --debug.
  if (cl.debug) BuildInfo::SetDebugBuildSetting(true);
  // Starting a game from the command line skips the menus: a test switch of debug builds.
  std::optional<e_GameMode> startMode;
  if (!cl.startGame.empty()) {
    if (!BuildInfo::DebugBuildSetting()) {
      std::fprintf(stderr, "brackwing: --start-game works in debug builds only (add --debug)\n");
      return 2;
    }
    startMode = StartupWatch::ParseMode(cl.startGame);
  }
  std::string startupFailure;
  engine.AddSystem(std::make_unique<StartupWatch>(startMode, &startupFailure));
  if (!dataFolderProblem.empty()) engine.AddSystem(std::make_unique<DataFolderNotice>(dataFolderProblem));
  // A script that plays through the window reads where the targets are (a test switch too).
  if (!cl.targetFile.empty()) {
    if (!BuildInfo::DebugBuildSetting()) {
      std::fprintf(stderr, "brackwing: --target-file works in debug builds only (add --debug)\n");
      return 2;
    }
    engine.AddSystem(std::make_unique<TargetReport>(cl.targetFile));
  }
  engine::Log::Infof("Brackwing {} starting (assets: {}, data: {})", BRACKWING_VERSION, options.assetsDir,
                     options.dataDir);
  // A table without a plane leaves nothing to fly against: better a clear stop now than a game
  // whose waves launch nobody.
  if (!AirplaneSpec::HasPlanes()) {
    engine::Log::Errorf("{}: the aircraft table {} holds no plane", StartupWatch::c_FailedLine,
                        AirplaneSpec::c_dataFilename);
    std::fprintf(stderr, "brackwing: the aircraft table %s holds no plane\n", AirplaneSpec::c_dataFilename);
    return 1;
  }
  if (!engine.Scenes().LoadScene(cl.scene)) {
    engine::Log::Errorf("The first scene '{}' could not be loaded", cl.scene);
    return 1;
  }
  const int exitCode = engine.Run();
  if (!startupFailure.empty()) {
    std::fprintf(stderr, "brackwing: start-up failed: %s\n", startupFailure.c_str());
    return 1;
  }
  return exitCode;
}
