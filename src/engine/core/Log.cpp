/*
 * Sends each message to the console, an optional file and the registered listeners, in that order.
 * One shared state, guarded by its mutex, holds all settings. The console level and switch affect
 * only stderr; the file and the listeners get every message.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  // Ordered by id, so listeners run in the order they were added.
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::FILE* file = nullptr;
  LogType consoleLevel = LogType::Log;
  bool consoleEnabled = true;
};

LogState& State() {
  // Created on first use, so logging works even during static initialisation.
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

void Log::Write(LogType type, std::string_view message) {
  auto& state = State();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(state.mutex);
    if (state.consoleEnabled && type >= state.consoleLevel) {
      // The precision bounds the text because a string_view need not end in a null character.
      std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type).data(), static_cast<int>(message.size()), message.data());
    }
    if (state.file) {
      std::fprintf(state.file, "[%s] %.*s\n", LogTypeName(type).data(), static_cast<int>(message.size()),
                   message.data());
      // Flushed per message so that the lines already written survive a crash.
      std::fflush(state.file);
    }
    listeners.reserve(state.listeners.size());
    // Copies are called, so a listener removed during this Write still gets the current message.
    for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
  }
  // Outside the lock: a listener may log, or add or remove listeners.
  for (auto& listener : listeners) listener(type, message);
}

int Log::AddListener(Listener listener) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.listeners.erase(id);
}

bool Log::SetLogFile(const std::string& path) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // The old file is closed first; if the new one can't be opened, file logging stays off.
  if (state.file) {
    std::fclose(state.file);
    state.file = nullptr;
  }
  if (path.empty()) return true;
  // Append mode keeps what earlier runs wrote.
  state.file = std::fopen(path.c_str(), "a");
  return state.file != nullptr;
}

void Log::SetConsoleLevel(LogType minimum) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleLevel = minimum;
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleEnabled = enabled;
}

}  // namespace engine
