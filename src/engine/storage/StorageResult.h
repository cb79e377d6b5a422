// StorageResult: how a write (or delete) of saved data went. A failure carries a message that
// names the file and the step that failed, for the caller to log or show.
#pragma once

#include <string>
#include <utility>

namespace engine {

struct StorageResult {
  bool ok = true;
  std::string message;

  static StorageResult Success() { return {}; }
  static StorageResult Failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace engine
