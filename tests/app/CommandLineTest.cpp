/*
 * Checks how CommandLine::Parse turns a list of arguments into settings, and how
 * CommandLine::DefaultDataDir picks a folder from the environment. A good list gives a result
 * whose fields are compared; a bad one gives an empty result and a reason in the error string
 * passed in. The refusal tests run tables of cases through one loop, so a new bad value needs only
 * a new row.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace {

TEST(CommandLineTest, GoodFlagsAreRead) {
  std::string error;
  auto cl = CommandLine::Parse(
      {"--headless", "--frames", "120", "--quit-after", "2.5", "--fixed-fps", "60", "--assets", "/a", "--data-dir",
       "/d", "--log-file", "/l", "--resolution", "1920x1080", "--fullscreen", "--screenshot", "/s.png", "--debug"},
      error);
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(cl->frames, 120);
  EXPECT_DOUBLE_EQ(cl->quitAfterSeconds, 2.5);
  EXPECT_DOUBLE_EQ(cl->fixedFps, 60);
  EXPECT_EQ(cl->assetsDir, "/a");
  EXPECT_EQ(cl->dataDir, "/d");
  EXPECT_EQ(cl->logFile, "/l");
  EXPECT_EQ(cl->width, 1920);
  EXPECT_EQ(cl->height, 1080);
  EXPECT_TRUE(cl->fullscreen);
  EXPECT_EQ(cl->screenshotFile, "/s.png");
  EXPECT_TRUE(cl->debug);
  auto start = CommandLine::Parse({"--start-game", "campaign"}, error);
  ASSERT_TRUE(start) << error;
  EXPECT_EQ(start->startGame, "campaign");
  auto timing = CommandLine::Parse({"--seed", "42", "--no-frame-fence"}, error);
  ASSERT_TRUE(timing) << error;
  EXPECT_EQ(timing->seed, 42u);
  EXPECT_TRUE(timing->noFrameFence);
  // The second parse had neither flag, so it shows the defaults. Seed 0 means that none was given,
  // which is why an explicit "--seed 0" is refused in the next test.
  EXPECT_FALSE(start->noFrameFence);
  EXPECT_EQ(start->seed, 0u);
}

TEST(CommandLineTest, BadFlagsAndValuesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "whole number"},
      {{"--frames", "-3"}, "whole number"},
      {{"--fixed-fps", "0"}, "positive"},
      {{"--quit-after", "soon"}, "seconds"},
      {{"--resolution", "1920"}, "WIDTHxHEIGHT"},
      {{"--resolution", "10x10"}, "at least"},
      {{"--start-game", "practice"}, "arcade, campaign or blitz"},
      {{"--start-game"}, "--start-game needs a value"},
      {{"--seed", "0"}, "positive whole number"},
      {{"--seed", "-1"}, "positive whole number"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so that a message left by an earlier one cannot satisfy the
    // search below.
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(CommandLineTest, NumbersMustBeFiniteAndInRange) {
  // "--fixed-fps inf --quit-after 5" once froze the clock and never quit.
  struct Case {
    const char* flag;
    const char* value;
  };
  // Several values sit just past a limit: 1001 against 1000 frames per second, 604801 against
  // 604800 seconds (seven days), and 4294967296, which is 2^32 and one more than 32 unsigned bits
  // hold. Others, such as "60fps" and "1e3", start with a good number, so a parser that stopped at
  // the first odd character would wrongly take 60 or 1.
  const Case refused[] = {
      {"--fixed-fps", "inf"},        {"--fixed-fps", "-inf"},
      {"--fixed-fps", "nan"},        {"--fixed-fps", "1e300"},
      {"--fixed-fps", "1001"},       {"--fixed-fps", "0.5"},
      {"--fixed-fps", "60fps"},      {"--fixed-fps", ""},
      {"--quit-after", "inf"},       {"--quit-after", "nan"},
      {"--quit-after", "1e300"},     {"--quit-after", "604801"},
      {"--quit-after", "-0.5"},      {"--frames", "99999999999"},
      {"--frames", "1e3"},           {"--frames", "nan"},
      {"--seed", "4294967296"},      {"--seed", "inf"},
      {"--resolution", "1e3x720"},   {"--resolution", "99999999999x720"},
      {"--resolution", "1280x-720"},
  };
  for (const Case& c : refused) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({c.flag, c.value, "--headless"}, error)) << c.flag << " " << c.value;
    EXPECT_NE(error.find(c.flag), std::string::npos) << error;
    // The message has to quote the value as typed. An empty value is therefore reported as '' and
    // not as a missing one.
    EXPECT_NE(error.find(std::string("'") + c.value + "'"), std::string::npos) << error;
  }
  std::string error;
  // The limits themselves are allowed, and zero is a valid frame count and a valid quit time.
  auto edges = CommandLine::Parse({"--fixed-fps", "1000", "--quit-after", "604800", "--frames", "0"}, error);
  ASSERT_TRUE(edges) << error;
  EXPECT_DOUBLE_EQ(edges->fixedFps, 1000);
  EXPECT_DOUBLE_EQ(edges->quitAfterSeconds, 604800);
  auto low = CommandLine::Parse({"--fixed-fps", "1", "--quit-after", "0"}, error);
  ASSERT_TRUE(low) << error;
  EXPECT_DOUBLE_EQ(low->fixedFps, 1);
}

TEST(CommandLineTest, DataDirFollowsXdg) {
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(CommandLine::DefaultDataDir(), "/tmp/xdg/brackwing");
  // With the variable gone, the folder is built from HOME and .local/share.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/pilot", 1);
  EXPECT_EQ(CommandLine::DefaultDataDir(), "/home/pilot/.local/share/brackwing");
}

}  // namespace
