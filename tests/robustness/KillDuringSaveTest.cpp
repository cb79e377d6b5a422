// kill -9 at random moments while the game saves: the saved game, the settings and the best
// score must each read back, in a fresh process, as the last version written whole or the one
// being written — never damaged, never lost, and the settings never half old and half new.
//
// The driver (save_loop_driver) saves generation after generation with the game's own routines
// and reports each generation once all three files hold it. Set BRACKWING_KILL_SEED to replay
// a run; the seed of every run is in the test's output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace {

constexpr int c_Kills = 36;

// A child process with its stdout on a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child Start(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// The first line the child writes (without its newline); "" when it ends first.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (true) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') return line;
    line.push_back(c);
  }
}

// Everything the child wrote, once its end of the pipe has closed.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// "game 12\nsettings 12\nscore 11\n" → {game: 12, settings: 12, score: 11}.
std::map<std::string, long> Check(const std::string& dataDir, std::string& output) {
  Child child = Start({SAVE_LOOP_DRIVER, "check", dataDir});
  output = ReadAll(child.out);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  std::map<std::string, long> found;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return found;
  std::istringstream lines(output);
  std::string name;
  long n = 0;
  while (lines >> name >> n) found[name] = n;
  return found;
}

TEST(KillDuringSaveTest, EveryFileReadsAsTheOldOrTheNewVersion) {
  unsigned seed = std::random_device{}();
  if (const char* fixed = std::getenv("BRACKWING_KILL_SEED"))
    seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  std::cout << "kill seed " << seed << " (BRACKWING_KILL_SEED replays it)\n";
  std::mt19937 random(seed);

  test::TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string data = folder / "data";
  const char* files[] = {"game", "settings", "score"};
  std::map<std::string, long> last = {{"game", 0}, {"settings", 0}, {"score", 0}};  // 0: no file yet
  long next = 1;
  int killedMidRun = 0;
  for (int round = 0; round < c_Kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", first generation " + std::to_string(next));
    Child child = Start({SAVE_LOOP_DRIVER, "save", data, std::to_string(next)});
    ASSERT_GT(child.pid, 0);
    // Timed from the end of the driver's set-up, which a busy machine may slow down: from the
    // first generation's writes to a dozen generations in.
    ASSERT_EQ(ReadLine(child.out), "ready");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
    ::kill(child.pid, SIGKILL);
    const std::string reported = ReadAll(child.out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the driver stopped by itself: " << reported;

    // The last generation the driver finished; each file holds it or the one after it. With
    // none finished this round, a file holds what it held before or the round's first.
    long done = 0;
    std::istringstream lines(reported);
    for (long n; lines >> n;) done = n;
    if (done > 0) ++killedMidRun;

    std::string output;
    const std::map<std::string, long> found = Check(data, output);
    ASSERT_EQ(found.size(), 3u) << "the check did not run: " << output;
    for (const char* file : files) {
      const long n = found.at(file);
      const std::set<long> allowed = done > 0 ? std::set<long>{done, done + 1} : std::set<long>{last[file], next};
      EXPECT_TRUE(allowed.count(n)) << file << " holds generation " << n << " (-1: damaged or mixed); "
                                    << "finished: " << done << ", before: " << last[file];
      last[file] = n;
    }
    next = std::max(next, done + 1) + 1;
  }
  // Most kills must land after a whole generation, not all within the first one.
  EXPECT_GE(killedMidRun, c_Kills / 2);
}

}  // namespace
