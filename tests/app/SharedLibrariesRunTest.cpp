// The shared libraries the program loads: a headless game (start-up, menu, level load, combat)
// never loads SDL2, whose fifty dependencies were a third of a headless start, nor libcurl (no
// request goes out); a windowed start loads SDL2 at its first SDL call and opens its window. The
// dynamic loader's own report (LD_DEBUG=files) names every library, linked or opened later.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace {

struct Launch {
  int exitCode = -1;
  std::string loaderReport;  // with the game's own output: both go to stderr
};

Launch Start(const test::TempFolder& folder, const std::string& name, const std::string& environment,
           const std::string& flags) {
  const std::string report = folder / (name + ".txt");
  const std::string command = environment + " LD_DEBUG=files '" + BRACKWING_BINARY + "' " + flags + " --data-dir '" +
                              (folder / (name + "-data")) + "' > /dev/null 2> '" + report + "'";
  Launch launch;
  const int status = std::system(command.c_str());
  launch.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(report, std::ios::binary);
  launch.loaderReport.assign(std::istreambuf_iterator<char>(in), {});
  return launch;
}

TEST(SharedLibrariesRunTest, AHeadlessGameNeverLoadsSdlAndAWindowedStartDoes) {
  test::TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const Launch headless =
      Start(folder, "headless", "", "--headless --frames 240 --fixed-fps 60 --debug --start-game arcade --seed 7");
  EXPECT_EQ(headless.exitCode, 0) << headless.loaderReport;
  EXPECT_NE(headless.loaderReport.find("libstdc++"), std::string::npos) << "the loader reported its libraries";
  EXPECT_EQ(headless.loaderReport.find("libSDL2"), std::string::npos) << headless.loaderReport;
  // Nor libcurl and its TLS libraries: opened by the first request, and this game sends none.
  EXPECT_EQ(headless.loaderReport.find("libcurl"), std::string::npos) << headless.loaderReport;

  // The GL driver's own allocations outlive the window, as in every GL test.
  const Launch windowed = Start(folder, "windowed", "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
                                "--windowed --frames 3 --fixed-fps 60");
  EXPECT_EQ(windowed.exitCode, 0) << windowed.loaderReport;
  EXPECT_NE(windowed.loaderReport.find("libSDL2"), std::string::npos);
}

}  // namespace
