// The brackwing program run headless for two seconds: a debug run (--debug) writes the debug log
// of the start-up that is there so far (settings, debug overlay, the parts not built yet); a
// release run writes none of it. Both reach the main menu.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class DebugLogRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "brackwing-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }

  // The log lines of one run with its own data folder.
  std::vector<std::string> Run(const std::string& name, const std::string& flags) {
    const std::filesystem::path data = m_folder / (name + "-data");
    const std::filesystem::path log = m_folder / (name + ".log");
    const std::string command = std::string(BRACKWING_BINARY) + " --headless --frames 120 --fixed-fps 60 " + flags +
                                " --data-dir '" + data.string() + "' --log-file '" + log.string() +
                                "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& line : lines) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path m_folder;
};

TEST_F(DebugLogRunTest, ADebugRunWritesTheDebugLogAndAReleaseRunNone) {
  const std::vector<std::string> debug = Run("debug", "--debug");
  const std::vector<std::string> release = Run("release", "");
  const char* debugLines[] = {"Settings loaded: 0 stored, 0 unreadable", "Debug overlay ready"};
  for (const char* line : debugLines) {
    EXPECT_TRUE(Has(debug, line)) << line;
    EXPECT_FALSE(Has(release, line)) << line;
  }
  EXPECT_FALSE(Has(release, "not part of this build yet")) << "the notes on missing parts are debug log too";
  EXPECT_FALSE(Has(debug, "format error"));
  EXPECT_TRUE(Has(release, "starting")) << "the release run did write its log";
  // Both launches reached their end, the main menu.
  EXPECT_TRUE(Has(debug, "Start-up reached the main menu"));
  EXPECT_TRUE(Has(release, "Start-up reached the main menu"));
}

}  // namespace
