// The brackwing program started over damaged or hostile files and flags: it must reach the main
// menu with the defaults, or stop with a message and an exit code, never crash.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Deep(3) gives "[[[]]]": well-formed JSON of twice as many bytes as levels, so only its size or
// its depth can be the reason to refuse it.
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Makes the parent folders first, so a test can write into the data folder before any run has
// created it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives each test its own temporary folder and runs the real program there as a separate process,
// so that a crash ends that process and not the test.
class HostileStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "brackwing-hostile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    // Only the path is set here. Each test decides whether a folder, a plain file or nothing is
    // there when the program starts.
    m_data = m_folder / "data";
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }

  struct Outcome {
    bool crashed = false;
    int exitCode = -1;
    std::string log;
    std::string stderrText;
  };

  Outcome Run(const std::string& flags) {
    const fs::path log = m_folder / "run.log";
    const fs::path err = m_folder / "run.err";
    // A log left by an earlier Run in the same test could otherwise supply the line that a later
    // check looks for. The error file needs no such step, as the shell's redirection empties it.
    fs::remove(log);
    // The flags go into the shell command as they are, so that several can be passed in one
    // string; a path inside them has to bring its own quotes.
    const std::string command = std::string(BRACKWING_BINARY) + " --headless --frames 120 --fixed-fps 60 --data-dir '" +
                                m_data.string() + "' --log-file '" + log.string() + "' " + flags + " > /dev/null 2> '" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome;
    // std::system returns a wait status, not an exit code, so the macros have to unpack it.
    // Without a normal exit the code stays -1, which matches no expected value.
    outcome.crashed = !WIFEXITED(status);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.log = Read(log);
    outcome.stderrText = Read(err);
    return outcome;
  }

  // A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
  // text check.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
  }

  fs::path m_folder;
  fs::path m_data;
};

TEST_F(HostileStartTest, DamagedFilesInTheDataFolderStillReachTheMainMenu) {
  // 200 KB of brackets in the preferences and the settings once crashed every launch; a crash in
  // the middle of a save leaves its temporary file behind.
  WriteFile(m_data / "Preferences.json", Deep(100'000));
  WriteFile(m_data / "Settings.json", Deep(100'000));
  // Two leftovers, one directly in the data folder and one in a subfolder, so the clean-up has to
  // search below the top level to reach the count of 2 in the log.
  WriteFile(m_data / "Preferences.json.tmp.Ab12Cd", "{\"format\":1,\"entr");
  WriteFile(m_data / "BestScores/Arcade_1.sav.tmp.Zz09Yy", "BWTF");
  const Outcome run = Run("");
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.log, "Start-up reached the main menu"));
  EXPECT_TRUE(Has(run.log, "Preferences.json.damaged")) << "the damaged preferences are set aside";
  EXPECT_TRUE(fs::exists(m_data / "Preferences.json.damaged"));
  EXPECT_TRUE(Has(run.log, "Settings.json' is malformed"));
  EXPECT_FALSE(fs::exists(m_data / "Preferences.json.tmp.Ab12Cd"));
  EXPECT_FALSE(fs::exists(m_data / "BestScores/Arcade_1.sav.tmp.Zz09Yy"));
  EXPECT_TRUE(Has(run.log, "Removed 2 unfinished save files"));
}

TEST_F(HostileStartTest, ADataFolderThatCannotBeMadeIsToldToThePlayer) {
  // m_data itself becomes a plain file, so no folder can be made at that path.
  WriteFile(m_data, "a file where the folder should be");
  const Outcome run = Run("");
  EXPECT_FALSE(run.crashed);
  // Being unable to save is not a failed start: the run still ends with exit code 0.
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(Has(run.log, "Start-up reached the main menu"));
  // The notice at the main menu, as the log records it.
  EXPECT_TRUE(Has(run.log, "Told the player: The folder for saved games and settings, '" + m_data.string() +
                               "', cannot be made: nothing you save now is kept after the game ends."))
      << run.log;
}

TEST_F(HostileStartTest, BadFlagsAndMatchFilesStopWithAMessage) {
  WriteFile(m_folder / "match.json", Deep(150'000));       // 300 KB: refused for its size
  WriteFile(m_folder / "deep-match.json", Deep(20'000));   // 40 KB, 20,000 levels: refused for its depth
  struct Case {
    std::string flags;
    int exitCode;
    std::string message;  // in the standard error or the log
  };
  // A refused flag ends the program with exit code 2, a refused match file with 1. The two match
  // files are the same kind of text and differ in size, so each one meets a different limit.
  const Case cases[] = {
      {"--fixed-fps inf --quit-after 5", 2, "--fixed-fps needs a positive frame rate"},
      {"--fixed-fps nan", 2, "--fixed-fps needs a positive frame rate"},
      {"--quit-after 1e300", 2, "--quit-after needs a number of seconds"},
      {"--tournament '" + (m_folder / "match.json").string() + "'", 1, "is larger than"},
      {"--tournament '" + (m_folder / "deep-match.json").string() + "'", 1, "nest deeper than"},
  };
  for (const Case& c : cases) {
    const Outcome run = Run(c.flags);
    EXPECT_FALSE(run.crashed) << c.flags;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.flags << "\n" << run.stderrText;
    EXPECT_TRUE(Has(run.stderrText + run.log, c.message)) << c.flags << "\n" << run.stderrText << run.log;
  }
}

}  // namespace
