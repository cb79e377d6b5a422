/*
 * Decides which folder saved data goes into, makes it on demand and clears out temporary files
 * from interrupted writes. Path picks the folder, IsAvailable checks or creates it, and
 * PrepareAtStartUp runs that check before it starts the cleanup. An empty path means "no folder"
 * throughout. The override and the set of folders already warned about last for the whole process.
 */
#include "engine/storage/DataFolder.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {
namespace {

std::optional<std::string>& Override() {
  // A local static is built on first use, so the override works even when called during the
  // start-up of other static objects.
  static std::optional<std::string> folder;
  return folder;
}

}  // namespace

std::string DataFolder::Path() {
  // An override holding "" still wins over the engine, which gives a caller the case of having no
  // folder.
  if (Override()) return *Override();
  if (Engine::HasCurrent()) return Application::PersistentDataPath();
  return {};
}

bool DataFolder::IsAvailable() { return IsAvailable(Path()); }

bool DataFolder::IsAvailable(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::create_directories(folder, ec);
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  static std::set<std::string> s_reported;
  // insert reports true only the first time a path is added, which limits the warning to one per
  // path.
  if (s_reported.insert(folder).second) {
    Log::Warningf("The data folder '{}' cannot be made ({}); nothing saved is kept after the game ends", folder,
                  ec ? ec.message() : std::string("not a folder"));
  }
  return false;
}

bool DataFolder::PrepareAtStartUp(const std::string& folder, std::string* problem) {
  if (!IsAvailable(folder)) {
    if (problem) {
      *problem = folder.empty() ? std::string("There is no folder for saved games and settings")
                                : fmt::format("The folder for saved games and settings, '{}', cannot be made", folder);
      *problem += ": nothing you save now is kept after the game ends.";
    }
    return false;
  }
  if (const int removed = RemoveStaleTempFiles(folder); removed > 0) {
    Log::Infof("Removed {} unfinished save file{} left in '{}' by an earlier run", removed, removed == 1 ? "" : "s",
               folder);
  }
  return true;
}

int DataFolder::RemoveStaleTempFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Saves sit at most a folder or two down ("BestScores/Arcade_2"); linked folders are not
  // followed, so the walk stays inside the data folder.
  constexpr int c_MaxDepth = 4;
  int removed = 0;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    // Entries directly in the folder have depth 0. Files at depths 0 to 4 are examined, while a
    // folder found at depth 4 is not entered.
    if (it.depth() >= c_MaxDepth) it.disable_recursion_pending();
    std::error_code statError;
    // is_regular_file looks through a link to its target, so links need the second test to be left
    // alone.
    if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
    if (!AtomicFile::IsTempFileName(it->path().filename().string())) continue;
    if (AtomicFile::Remove(it->path().string())) {
      ++removed;
    } else {
      Log::Warningf("Cannot remove the unfinished save file '{}'", it->path().string());
    }
  }
  // A failed step ends the walk early; files removed before that are still counted in the answer.
  if (ec) Log::Warningf("Cannot look through the data folder '{}' for unfinished saves: {}", folder, ec.message());
  return removed;
}

void DataFolder::SetOverride(std::optional<std::string> folder) { Override() = std::move(folder); }

}  // namespace engine
