// soak_play: arcade games one after another in one process, headless, with a scripted gunner,
// reporting the peak resident memory of each game. Memory that a game leaves behind shows as a
// peak that climbs from game to game; scripts/soak runs this in Release and judges the climb.
//
//   soak_play [--games N] [--waves W] [--data-dir DIR]
//
// Set up as `brackwing --headless --debug --start-game arcade --seed 1944` is (the program's own
// systems, null renderer, scripted input, silent audio, the real assets), on a manual clock at
// 50 frames a second. A game is played to its game over or through W waves (4 by default), then
// quit to the main menu, as the pause screen's Quit does, and the next one is started there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "support/ScriptedGunner.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"

namespace {

constexpr double c_Step = 0.02;           // seconds per frame: one physics step a frame
constexpr float c_FiringRange = 2000.0f;  // units: beyond it the rounds spread too wide to hit

// --- Memory ---------------------------------------------------------------------------------------

// A field of /proc/self/status in MB ("VmHWM", "VmRSS"); -1 when it cannot be read.
double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
  }
  return -1.0;
}

// Starts the kernel's peak (VmHWM) again from the current size; false where it is not allowed.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// --- The game and its gunner -------------------------------------------------------------------

class Soak {
 public:
  bool SetUp(const std::string& dataDir) {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    CommandLine commandLine;
    commandLine.headless = true;
    commandLine.debug = true;
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = dataDir;
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::Random::InitState(1944);
    if (!InstallSystems(*m_engine, commandLine)) return false;
    RegisterGameTypes();
    BuildInfo::SetDebugBuildSetting(true);
    StandIns::Clear();
    Menus::CurrentMenu = Menus::e_Menu::none;
    GameSettings::GameMode = e_GameMode::Arcade;
    auto watch = std::make_unique<StartupWatch>();
    m_watch = watch.get();
    m_engine->AddSystem(std::move(watch));
    if (!m_engine->Scenes().LoadScene("Loading")) return false;
    if (!StepUntil([this] { return m_watch->FramesToMainMenu() >= 0; }, 2000)) return false;
    // Not before: asking the game state during the loading scene would make a state object there.
    m_gunner = true;
    return true;
  }

  // One game from the main menu back to it; the waves it ended (a game over counts its wave).
  int PlayGame(int maxWaves) {
    StartupWatch::StartGame(e_GameMode::Arcade);
    int waves = 0;
    for (int number = 1; number <= maxWaves; ++number) {
      if (!StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 3000)) break;
      if (!StepUntil([] { return World::State == World::e_State::Ready; }, 3000)) break;
      if (!StepUntil(
              [] {
                const e_GameState state = GameState::State();
                return state == e_GameState::BetweenWaves || state == e_GameState::GameOver;
              },
              30000)) {
        break;
      }
      ++waves;
      if (GameState::State() == e_GameState::GameOver || number == maxWaves) break;
      ContinueFromWaveResults();
    }
    // Let the results settle, then back to the main menu as the pause screen's Quit does.
    StepUntil([] { return false; }, 100);
    m_kills = Scorecard::TotalKills();
    m_shieldsLeft = Player::Health();
    m_gun.Trigger(Input(), false);
    GameState::QuitGame();
    StepUntil([] { return false; }, 200);
    return waves;
  }

  int Frames() const { return m_frames; }
  // Of the last game, before it was quit.
  int Kills() const { return m_kills; }
  int ShieldsLeft() const { return m_shieldsLeft; }
  void ShutDown() { m_engine.reset(); }

 private:
  template <typename Done>
  bool StepUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      BeforeFrame();
      m_engine->StepFrame(c_Step);
      ++m_frames;
    }
    return done();
  }

  // The results screen's Continue, twice: the first hurries its count-ups, the second loads the
  // next wave's world. Without the screen its part is played here.
  void ContinueFromWaveResults() {
    MenuWaveResults* results = MenuWaveResults::Instance();
    if (!results || Menus::CurrentMenu != Menus::e_Menu::WaveResults) {
      EnemyPlaneMgr::WaveNumber(EnemyPlaneMgr::WaveNumber() + 1);
      World::LoadNext();
      return;
    }
    results->Button_Continue();
    StepUntil([] { return MenuWaveResults::Finished; }, 1500);
    results->Button_Continue();
  }

  void BeforeFrame() {
    if (m_gunner) m_gun.Frame(Input());
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

  std::unique_ptr<engine::Engine> m_engine;
  StartupWatch* m_watch = nullptr;
  bool m_gunner = false;
  test::ScriptedGunner m_gun{c_Step, c_FiringRange};
  int m_frames = 0;
  int m_kills = 0;
  int m_shieldsLeft = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int games = 20;
  int waves = 4;
  std::string dataDir = (std::filesystem::temp_directory_path() / "brackwing-soak-data").string();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--games")
      games = std::max(1, std::atoi(argv[i + 1]));
    else if (flag == "--waves")
      waves = std::max(1, std::atoi(argv[i + 1]));
    else if (flag == "--data-dir")
      dataDir = argv[i + 1];
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);  // a first launch's saves and counters every time
  std::filesystem::create_directories(dataDir, ec);

  Soak soak;
  if (!soak.SetUp(dataDir)) {
    std::fprintf(stderr, "soak_play: the start-up did not reach the main menu\n");
    return 1;
  }
  std::printf("start-up: RSS %.1f MB, peak %.1f MB\n", StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"));
  const bool peakResets = ResetPeak();
  if (!peakResets) std::printf("(the peak cannot be reset here: each game's peak is the run's peak so far)\n");
  for (int game = 1; game <= games; ++game) {
    if (peakResets) ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    const int framesBefore = soak.Frames();
    const int played = soak.PlayGame(waves);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "game %2d: %d waves, %3d kills, %d shields left, %6d frames, %5.1f s, peak RSS %.1f MB, RSS after %.1f MB\n",
        game, played, soak.Kills(), soak.ShieldsLeft(), soak.Frames() - framesBefore, seconds, StatusMegabytes("VmHWM"),
        StatusMegabytes("VmRSS"));
    std::fflush(stdout);
  }
  soak.ShutDown();
  return 0;
}
