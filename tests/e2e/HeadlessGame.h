// The game booted headless as `brackwing --headless --debug [--start-game MODE] [--tournament FILE]`
// sets itself up, over a data folder of the test's own: the program's systems, every game type,
// the start-up watch, the shared seed and the statics a whole-game test starts from.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"
#include "support/ScriptedGunner.h"
#include "ui/Menus.h"

namespace e2e {

// Null when the program's systems could not be installed. `watch` is the start-up watch the
// engine now owns.
inline std::unique_ptr<engine::Engine> BootHeadlessGame(const std::filesystem::path& dataDir,
                                                        std::optional<e_GameMode> startMode, StartupWatch*& watch,
                                                        const std::string& tournamentFile = {}) {
  CommandLine commandLine;
  commandLine.headless = true;
  commandLine.debug = true;
  commandLine.tournamentFile = tournamentFile;
  engine::EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_GAME_ASSETS;
  options.dataDir = dataDir.string();
  auto game = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  if (!InstallSystems(*game, commandLine)) return nullptr;
  RegisterGameTypes();
  BuildInfo::SetDebugBuildSetting(true);
  auto startupWatch = std::make_unique<StartupWatch>(startMode);
  watch = startupWatch.get();
  game->AddSystem(std::move(startupWatch));
  engine::Random::InitState(1944);
  StandIns::Clear();
  Menus::CurrentMenu = Menus::e_Menu::none;
  GameSettings::GameMode = e_GameMode::Arcade;
  return game;
}

// The whole-game tests' frame: 0.02 s, one physics step.
inline constexpr double c_GameStep = 0.02;

inline void StepGame(engine::Engine& game, int frames = 1) {
  for (int i = 0; i < frames; ++i) game.StepFrame(c_GameStep);
}

// Steps frames until `done` holds, at most `maxFrames`; whether it came to hold.
template <typename Done>
bool StepGameUntil(engine::Engine& game, Done done, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    game.StepFrame(c_GameStep);
  }
  return done();
}

// A whole-game test over a data folder of its own, removed afterwards. `Boot` makes the folder
// (unless MakeDataDir made it first, for files the game is to find there) and the game; a fixture
// that needs more set-up or clean-up extends SetUp/TearDown around it.
class HeadlessGameTest : public ::testing::Test {
 protected:
  void MakeDataDir() {
    if (!m_dataDir.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "brackwing-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dataDir = pattern;
  }
  void Boot(std::optional<e_GameMode> startMode, const std::string& tournamentFile = {}) {
    ASSERT_NO_FATAL_FAILURE(MakeDataDir());
    m_engine = BootHeadlessGame(m_dataDir, startMode, m_watch, tournamentFile);
    ASSERT_NE(m_engine, nullptr);
  }
  void TearDown() override {
    m_engine.reset();
    std::error_code ec;
    if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir, ec);
  }

  template <typename Done>
  bool StepUntil(Done done, int maxFrames) {
    return StepGameUntil(*m_engine, done, maxFrames);
  }
  void Step(int frames = 1) { StepGame(*m_engine, frames); }

  // Presses the debug overlay's test button with this caption (showing the buttons first, as a
  // tester does); a failure when there is none.
  static void PressDebugButton(const std::string& caption) {
    GUIDebug* debug = GUIDebug::Instance();
    ASSERT_NE(debug, nullptr);
    if (!debug->m_showButtons) debug->OverlayRows().at(0).press();
    for (const GUIDebug::Row& row : debug->OverlayRows()) {
      if (row.caption == caption) {
        row.press();
        return;
      }
    }
    FAIL() << "no debug button \"" << caption << "\"";
  }

  std::filesystem::path m_dataDir;
  std::unique_ptr<engine::Engine> m_engine;
  StartupWatch* m_watch = nullptr;
};

// A whole game the scripted gunner plays: while `m_gunner` is set it takes its turn before each
// frame StepUntil steps, and those frames are counted in `m_frames`. AfterFrame runs after each.
class GunnerGameTest : public HeadlessGameTest {
 protected:
  template <typename Done>
  bool StepUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      if (m_gunner) m_gun.Frame(Input());
      m_engine->StepFrame(c_GameStep);
      ++m_frames;
      AfterFrame();
    }
    return done();
  }
  virtual void AfterFrame() {}

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

  bool m_gunner = false;
  test::ScriptedGunner m_gun{c_GameStep};
  int m_frames = 0;
};

}  // namespace e2e
