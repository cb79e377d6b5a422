/*
 * Chooses the folder for stored data and creates it on demand. Path only picks a name, while
 * IsAvailable touches the disk and may make the folder.
 */
#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A local static is built on first use, so an override can be set even during static
// initialisation.
std::optional<std::string>& Override() {
  static std::optional<std::string> folder;
  return folder;
}

}  // namespace

std::string DataFolder::Path() {
  // An override of "" still wins over the engine, and IsAvailable then answers false.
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
  // insert reports true only for a new path, which limits the warning to one per folder; creation
  // is still tried on each call.
  if (s_reported.insert(folder).second) {
    Log::Warningf("The data folder '{}' cannot be made ({}); saves go to the preference store", folder,
                  ec ? ec.message() : std::string("not a folder"));
  }
  return false;
}

void DataFolder::SetOverride(std::optional<std::string> folder) { Override() = std::move(folder); }

}  // namespace engine
