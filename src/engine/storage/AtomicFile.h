// AtomicFile: whole-file reads and crash-safe writes. A write goes to a temporary file in the
// same folder, is flushed to disk, then renamed over the old file and the folder is flushed, so
// a reader sees either the old contents or the new, never a half-written file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageResult.h"

namespace engine {

class AtomicFile {
 public:
  // Makes missing parent folders. On failure the old file (if any) is untouched and the
  // message says which step failed and why.
  static StorageResult Write(const std::string& path, std::string_view bytes);
  // The whole file, or nullopt with `error` set (a missing file is an error too, and so is one
  // larger than `maxBytes`: saved data is read whole, and a damaged size must not take the memory).
  static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr,
                                         std::size_t maxBytes = static_cast<std::size_t>(-1));
  // Deleting a file that does not exist succeeds.
  static StorageResult Remove(const std::string& path);
  static bool Exists(const std::string& path);

  // Whether a file name (no folder) is one of Write's temporary files: "<name>.tmp." and six
  // letters or digits. One that outlives its write was left by a crash or a power cut.
  static bool IsTempFileName(std::string_view fileName);

  // Tests stop a write at a chosen step, as a crash or a full disk would: every write from the
  // one after `writesFirst` more successful writes on.
  enum class FailPoint { None, BeforeRename };
  static void SetFailPointForTests(FailPoint point, int writesFirst = 0);
};

}  // namespace engine
