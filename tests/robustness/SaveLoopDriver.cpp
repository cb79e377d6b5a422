// save_loop_driver: the game's own save routines in a loop, to be killed (kill -9) at any moment.
//
//   save_loop_driver save <data-dir> <first>   saves generation first, first+1, ... for ever:
//       the saved game (SaveGame::Save), the settings (GameSettings::SaveSettings) and the best
//       score (Scorecard::SaveScore), every value made from the generation's number. It prints
//       "ready" once set up, and "<n>" after the three writes of each generation (a line is one
//       write, so a kill leaves whole lines).
//   save_loop_driver check <data-dir>          loads the three as a fresh launch does and prints
//       "game <n>", "settings <n>" and "score <n>": 0 when the file is not there, -1 when it is
//       there but unreadable, or holds values of more than one generation.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StorageResult.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/SaveGame.h"

namespace {

constexpr int c_Difficulty = 2;

// --- One generation's values -----------------------------------------------------------------

int Wave(long n) { return static_cast<int>(1 + n % 7); }
int Hits(long n) { return static_cast<int>(n * 3 + 1); }
float Volume(long n) { return static_cast<float>(n % 1000) / 1000.0f; }
float MouseSensitivity(long n) { return 1.0f + static_cast<float>(n / 1000 % 1000) / 1000.0f; }
float TouchSensitivity(long n) { return 0.5f + static_cast<float>(n * 7 % 1000) / 1000.0f; }
bool InvertHor(long n) { return (n & 1) != 0; }
bool InvertVer(long n) { return (n & 2) != 0; }
bool MouseButtonFires(long n) { return (n & 4) != 0; }

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

void Say(const std::string& line) {
  const std::string text = line + "\n";
  // One write: a kill between two lines never leaves half of one.
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

void Require(const engine::StorageResult& result, const char* what) {
  if (result) return;
  std::fprintf(stderr, "save_loop_driver: %s failed: %s\n", what, result.message.c_str());
  std::_Exit(4);
}

int SaveForEver(long first) {
  for (long n = first;; ++n) {
    Player::LastCompletedWave(Wave(n));
    Scorecard::TotalScore(static_cast<int>(n));
    Scorecard::TotalHits(Hits(n));
    Require(SaveGame::Save(), "SaveGame::Save");

    GameSettings::SetVolume(Volume(n));
    GameSettings::MouseSensitivity(MouseSensitivity(n));
    GameSettings::TouchSensitivity(TouchSensitivity(n));
    GameSettings::InvertHor(InvertHor(n));
    GameSettings::InvertVer(InvertVer(n));
    GameSettings::MouseButtonFires(MouseButtonFires(n));
    Require(GameSettings::SaveSettings(), "GameSettings::SaveSettings");

    engine::StorageResult scoreError;
    if (!Scorecard::SaveScore(&scoreError)) {
      // Generations only grow, so every score beats the stored one: false is a failure.
      std::fprintf(stderr, "save_loop_driver: best score %ld not saved: %s\n", n, scoreError.message.c_str());
      return 4;
    }
    Say(std::to_string(n));
  }
}

// --- Reading back --------------------------------------------------------------------------------

long CheckGame() {
  if (!SaveGame::Exists()) return 0;
  if (!SaveGame::Load()) return -1;
  const long n = Scorecard::TotalScore();
  return Player::LastCompletedWave() == Wave(n) && Scorecard::TotalHits() == Hits(n) ? n : -1;
}

long CheckSettings(const std::string& dataDir) {
  if (!std::ifstream(dataDir + "/Preferences.json")) return 0;
  GameSettings::LoadSettings();
  const long n = std::lround(GameSettings::Instance()->m_volume * 1000.0f) +
                 1000 * std::lround((GameSettings::MouseSensitivity() - 1.0f) * 1000.0f);
  const bool whole = Near(GameSettings::TouchSensitivity(), TouchSensitivity(n)) &&
                     GameSettings::InvertHor() == InvertHor(n) && GameSettings::InvertVer() == InvertVer(n) &&
                     GameSettings::MouseButtonFires() == MouseButtonFires(n);
  return whole ? n : -1;
}

long CheckScore() {
  engine::StorageResult error;
  const std::optional<Scorecard::BestScore> best = Scorecard::LoadScore(e_GameMode::Arcade, c_Difficulty, &error);
  if (!error) return -1;
  return best ? best->score : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  if (!((mode == "save" && argc == 4) || (mode == "check" && argc == 3))) {
    std::fprintf(stderr, "usage: save_loop_driver save <data-dir> <first> | check <data-dir>\n");
    return 2;
  }
  const std::string dataDir = argv[2];
  engine::Log::SetConsoleLevel(engine::LogType::Error);
  engine::EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_GAME_ASSETS;
  options.dataDir = dataDir;
  // As the game starts: the folder made, and what cut-short writes left behind cleared away.
  std::string problem;
  if (!engine::DataFolder::PrepareAtStartUp(dataDir, &problem)) {
    std::fprintf(stderr, "save_loop_driver: %s\n", problem.c_str());
    return 2;
  }
  auto engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  RegisterGameTypes();
  GameSettings::Instance();  // wakes with the storage settings every save is written with
  GameSettings::GameMode = e_GameMode::Arcade;
  GameSettings::Difficulty(c_Difficulty);

  if (mode == "save") {
    Say("ready");
    return SaveForEver(std::strtol(argv[3], nullptr, 10));
  }
  Say("game " + std::to_string(CheckGame()));
  Say("settings " + std::to_string(CheckSettings(dataDir)));
  Say("score " + std::to_string(CheckScore()));
  return 0;
}
