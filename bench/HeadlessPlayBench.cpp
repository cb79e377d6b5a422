// Headless play, the whole game: the program's own systems (null renderer, scripted input, silent
// audio) and start-up watch, the real assets, a manual clock at 60 frames a second, an arcade
// game started at the main menu as `brackwing --headless --debug --start-game arcade` does.
// The game's statics hold one game per process, so the cases share one game, in this order:
//   HeadlessStartToCombat engine made to the first frame in combat
//   HeadlessArcadeCombat  the next 1,500 frames (25 game seconds of wave 1, planes coming in)
//   ArcadeFrameWithLists  one frame of the same game and the draw lists of every canvas, as a
//                         window has them made (the renderer's own work not counted)
//   HeadlessArcadeToEnd   the next 1,500 frames: the rest of wave 1, its end and results screen
// x_real_time is game seconds per wall second. Each case runs once: take the median of a few
// runs. Run: build/<type>-rel/bench/bench_headless_play
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "ui/Menus.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double c_Step = 1.0 / 60.0;

// One data folder for every run of the bench, emptied of all but its caches at the start: the
// player's saves and counters are a first launch's, the sounds and glyphs made by an earlier run
// are read back (otherwise the worker threads making them would be timed with the frames).
std::string PrepareDataDir() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brackwing-bench-data";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().filename() != "cache") std::filesystem::remove_all(entry.path(), ec);
  }
  return dir.string();
}

struct Game {
  std::unique_ptr<engine::Engine> engine;
  StartupWatch* watch = nullptr;
};

// As main sets up `brackwing --headless --debug --start-game arcade --seed 1944`.
Game MakeGame() {
  engine::Log::SetConsoleLevel(engine::LogType::Error);
  CommandLine commandLine;
  commandLine.headless = true;
  commandLine.debug = true;
  engine::EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  options.dataDir = PrepareDataDir();
  Game game;
  game.engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  engine::Random::InitState(1944);
  if (!InstallSystems(*game.engine, commandLine)) return {};
  RegisterGameTypes();
  BuildInfo::SetDebugBuildSetting(true);
  StandIns::Clear();
  Menus::CurrentMenu = Menus::e_Menu::none;
  GameSettings::GameMode = e_GameMode::Arcade;
  auto watch = std::make_unique<StartupWatch>(e_GameMode::Arcade);
  game.watch = watch.get();
  game.engine->AddSystem(std::move(watch));
  if (!game.engine->Scenes().LoadScene("Loading")) return {};
  return game;
}

// Steps to the first frame in combat; false after 2,000 frames without.
bool ReachCombat(Game& game) {
  for (int frame = 0; frame < 2000; ++frame) {
    if (GameState::State() == e_GameState::InCombat) return true;
    game.engine->StepFrame(c_Step);
  }
  return false;
}

// Made by the first case that runs; ended in main, before the statics its teardown uses.
std::unique_ptr<Game> s_game;
Game& SharedGame() {
  if (!s_game) s_game = std::make_unique<Game>(MakeGame());
  return *s_game;
}

// Steps the shared game `frames` frames, timed, once.
void StepTimed(benchmark::State& state, int frames) {
  Game& game = SharedGame();
  if (!game.engine || GameState::State() == e_GameState::Loading) {
    state.SkipWithError("the game did not reach combat");
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    game.engine->StepFrames(frames, c_Step);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    state.counters["x_real_time"] = frames * c_Step / seconds;
  }
}

void BM_HeadlessStartToCombat(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    Game& game = SharedGame();
    if (!game.engine || !ReachCombat(game)) {
      state.SkipWithError("no combat");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_HeadlessStartToCombat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessArcadeCombat(benchmark::State& state) { StepTimed(state, 1500); }
BENCHMARK(BM_HeadlessArcadeCombat)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ArcadeFrameWithLists(benchmark::State& state) {
  Game& game = SharedGame();
  if (!game.engine) {
    state.SkipWithError("no game");
    return;
  }
  std::vector<engine::Canvas*> canvases;
  std::size_t vertices = 0;
  // Headless, nothing has loaded the pictures the images draw: a few frames with lists first, so
  // the loads a window makes at its first frame are not timed.
  for (int i = 0; i < 10; ++i) {
    game.engine->StepFrame(c_Step);
    engine::Canvas::GetCanvasesInDrawOrder(canvases);
    for (engine::Canvas* canvas : canvases) vertices += canvas->DrawList().vertices.size();
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    game.engine->StepFrame(c_Step);
    engine::Canvas::GetCanvasesInDrawOrder(canvases);
    vertices = 0;
    for (engine::Canvas* canvas : canvases) vertices += canvas->DrawList().vertices.size();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["ui_vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ArcadeFrameWithLists)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_HeadlessArcadeToEnd(benchmark::State& state) { StepTimed(state, 1500); }
BENCHMARK(BM_HeadlessArcadeToEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  s_game.reset();
  benchmark::Shutdown();
  return 0;
}
