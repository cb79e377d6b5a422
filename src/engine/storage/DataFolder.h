// DataFolder: where saves and settings live — the --data-dir of the running engine
// (~/.local/share/brackwing by default), or a folder a test sets.
#pragma once

#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  // The override if one is set, else the running engine's data folder, else "" (none).
  static std::string Path();
  // Whether Path() is a folder or could be made now. Logged once per path when it cannot.
  static bool IsAvailable();
  static bool IsAvailable(const std::string& folder);
  // For tests and tools: use this folder instead of the engine's (nullopt goes back).
  static void SetOverride(std::optional<std::string> folder);

  // Start-up: makes the folder if need be and removes the temporary files that writes cut short
  // (a crash, kill -9, a power cut) left in it. False when there is no folder to save into: then
  // nothing saved outlives the run, and `problem` says why, in words for the player.
  static bool PrepareAtStartUp(const std::string& folder, std::string* problem = nullptr);
  // Deletes AtomicFile's temporary files in the folder and the folders below it; nothing else.
  // Answers how many went.
  static int RemoveStaleTempFiles(const std::string& folder);
};

}  // namespace engine
