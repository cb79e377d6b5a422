// The brackwing program run headless on a copy of the assets with one start-up file broken: a
// launch that cannot reach the main menu stops with a failing exit code and says why, on the
// console and in its log, instead of sitting on the loading screen until --frames runs out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Keeps the first half of a file, as an interrupted copy or a full disk would.
void Truncate(const fs::path& path) {
  const std::string text = ReadFile(path);
  WriteFile(path, text.substr(0, text.size() / 2));
}

struct Outcome {
  int exitCode = -1;
  std::string console;  // stdout and stderr
  std::string log;
};

// One headless launch on `assets`, long enough to reach the main menu many times over.
Outcome Launch(const test::TempFolder& folder, const std::string& name, const fs::path& assets) {
  const std::string data = folder / (name + "-data");
  const std::string log = folder / (name + ".log");
  const std::string console = folder / (name + ".console");
  const std::string command = std::string(BRACKWING_BINARY) + " --headless --frames 600 --fixed-fps 60 --assets '" +
                              assets.string() + "' --data-dir '" + data + "' --log-file '" + log + "' > '" + console +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.console = ReadFile(console);
  outcome.log = ReadFile(log);
  return outcome;
}

TEST(StartupFailureRunTest, ABrokenStartUpFileEndsTheLaunchWithAReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& assets)> breakIt;
    const char* reason;  // on the console and in the log
  };
  const Case cases[] = {
      {"no-level", [](const fs::path& a) { fs::remove(a / "Scenes/Level01.json"); }, "the level Level01 did not load"},
      {"truncated-level", [](const fs::path& a) { Truncate(a / "Scenes/Level01.json"); },
       "the level Level01 did not load"},
      {"truncated-main-menu", [](const fs::path& a) { Truncate(a / "Templates/UI/Menu_Main.json"); },
       "has no main menu screen"},
      {"no-planes",
       [](const fs::path& a) {
         const std::string table = ReadFile(a / "Data/AirplaneSpecs.csv");
         WriteFile(a / "Data/AirplaneSpecs.csv", table.substr(0, table.find('\n') + 1));  // the header only
       },
       "holds no plane"},
  };
  test::TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path assets = folder / (std::string(c.name) + "-assets");
    fs::copy(BRACKWING_GAME_ASSETS, assets, fs::copy_options::recursive);
    c.breakIt(assets);
    const Outcome outcome = Launch(folder, c.name, assets);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.console;
    EXPECT_NE(outcome.console.find(c.reason), std::string::npos) << outcome.console;
    EXPECT_NE(outcome.log.find("Start-up failed"), std::string::npos) << outcome.log;
    EXPECT_NE(outcome.log.find(c.reason), std::string::npos) << outcome.log;
    EXPECT_EQ(outcome.log.find("Start-up reached the main menu"), std::string::npos);
  }

  // The same copy unbroken is a launch that reaches the main menu and exits cleanly.
  const fs::path intact = folder / "intact-assets";
  fs::copy(BRACKWING_GAME_ASSETS, intact, fs::copy_options::recursive);
  const Outcome outcome = Launch(folder, "intact", intact);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.console;
  EXPECT_NE(outcome.log.find("Start-up reached the main menu"), std::string::npos) << outcome.log;
  EXPECT_EQ(outcome.log.find("Start-up failed"), std::string::npos) << outcome.log;
}

}  // namespace
