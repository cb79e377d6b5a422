// The crypto library starts with its first use: it reads its configuration file and sets up its
// providers, about a millisecond. A start asks for the save files' keys ahead so that workers
// derive them while the level loads; that first use must be the workers', not the start's own
// thread's. Here the configuration file is a named pipe: the thread that starts the library
// waits in it until the test writes the (empty) configuration, and can be seen doing so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace {

std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The thread of `pid` that waits for a writer to a named pipe, if one does now.
std::optional<pid_t> ThreadWaitingForAWriter(pid_t pid) {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    if (FirstLine(task.path() / "wchan") == "wait_for_partner") {
      return static_cast<pid_t>(std::stol(task.path().filename().string()));
    }
  }
  return std::nullopt;
}

TEST(CryptoStartRunTest, TheLibraryStartsOnAKeyWorkerNotOnTheStartsThread) {
  test::TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string flags =
      " --headless --frames 240 --fixed-fps 60 --debug --start-game arcade --seed 7 --data-dir '" + (folder / "data") +
      "'";
  // A first launch writes the save files, whose keys every later start asks for ahead.
  const std::string first = std::string("'") + BRACKWING_BINARY + "'" + flags + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(first.c_str()), 0);

  const std::string pipe = folder / "openssl.cnf";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Made before the fork: the child only execs.
  const std::string command =
      "OPENSSL_CONF='" + pipe + "' exec '" + BRACKWING_BINARY + "'" + flags + " > /dev/null 2>&1";
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // Until the game has exited, a thread seen waiting in the pipe gets an empty configuration.
  std::optional<pid_t> starter;
  int status = 0;
  bool exited = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!exited && std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<pid_t> waiting = ThreadWaitingForAWriter(game)) {
      if (!starter) starter = waiting;
      const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    exited = ::waitpid(game, &status, WNOHANG) == game;
    if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!exited) {
    ::kill(game, SIGKILL);
    ::waitpid(game, &status, 0);
  }
  ASSERT_TRUE(exited) << "the game did not finish";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(starter.has_value()) << "no thread of the game read the crypto library's configuration";
  EXPECT_NE(*starter, game) << "the start's own thread started the crypto library";
}

}  // namespace
