// `cmake --install` into a fresh prefix: the program, its assets, the menu entry and the icon
// land in the usual places, and the installed program, started from elsewhere with no --assets,
// reads the installed assets (not the source tree's) and reaches the main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header; zero when the file is no PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto big = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return {big(16), big(20)};
}

TEST(InstallRunTest, TheInstalledGameFindsItsAssetsAndReachesTheMainMenu) {
  test::TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const fs::path prefix = folder / "prefix";
  ASSERT_EQ(Shell(std::string(BRACKWING_CMAKE) + " --install '" + BRACKWING_BUILD_DIR + "' --prefix '" +
                  prefix.string() + "' > '" + (folder / "install.log") + "' 2>&1"),
            0)
      << ReadFile(folder / "install.log");

  const fs::path program = prefix / "bin/brackwing";
  const fs::path assets = prefix / "share/brackwing/assets";
  EXPECT_TRUE(fs::is_regular_file(program));
  EXPECT_TRUE(fs::is_regular_file(assets / "Scenes/Loading.json"));
  EXPECT_TRUE(fs::is_regular_file(assets / "Scenes/Level01.json"));
  EXPECT_TRUE(fs::is_regular_file(assets / "Data/AirplaneSpecs.csv"));

  const std::string desktop = ReadFile(prefix / "share/applications/brackwing.desktop");
  for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nName=Brackwing\n", "\nExec=brackwing\n",
                           "\nIcon=brackwing\n", "\nCategories=Game;"}) {
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  }
  const auto [width, height] = PngSize(ReadFile(prefix / "share/icons/hicolor/256x256/apps/brackwing.png"));
  EXPECT_EQ(width, 256u);
  EXPECT_EQ(height, 256u);

  // Started from another folder, through the installed path only.
  const fs::path log = folder / "run.log";
  const int exitCode = Shell("cd '" + folder.Path() + "' && '" + program.string() +
                             "' --headless --frames 120 --fixed-fps 60 --data-dir '" + (folder / "data") +
                             "' --log-file '" + log.string() + "' > /dev/null 2>&1");
  EXPECT_EQ(exitCode, 0);
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("(assets: " + assets.string() + ","), std::string::npos) << text;
  EXPECT_NE(text.find("Start-up reached the main menu"), std::string::npos) << text;
}

}  // namespace
