// Log: the engine's log. Messages go to stderr (and the --log-file) and to every listener;
// listeners may be called on whichever thread logged, so they must hand work over themselves.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

std::string_view LogTypeName(LogType type);

class Log {
 public:
  using Listener = std::function<void(LogType type, std::string_view message)>;

  static void Write(LogType type, std::string_view message);

  static void Info(std::string_view message) { Write(LogType::Log, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }
  static void Assert(std::string_view message) { Write(LogType::Assert, message); }
  static void Exception(std::string_view message) { Write(LogType::Exception, message); }

  // fmt-style helpers for the engine's own messages. Outside text (file contents, server
  // answers) goes in as an argument, never as the pattern.
  template <typename... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogType::Log, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogType::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogType::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Returns an id for RemoveListener. Safe to call from any thread.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Also write to this file (appending); empty closes it. Returns false if it cannot be opened.
  static bool SetLogFile(const std::string& path);
  // Messages below this level are not printed to stderr (listeners and the file get all).
  static void SetConsoleLevel(LogType minimum);
  static void SetConsoleEnabled(bool enabled);
};

}  // namespace engine
