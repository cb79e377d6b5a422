#include "AssetsFolder.h"

#include <filesystem>
#include <system_error>

namespace AssetsFolder {

std::string Default(const std::string& installedRelative, const std::string& sourceTree) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The program's own path, whatever folder it was started from or through which link.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return sourceTree;
  const fs::path installed = (program.parent_path() / installedRelative).lexically_normal();
  // A folder of that name alone is not enough: the first scene must be there.
  if (fs::is_regular_file(installed / "Scenes" / "Loading.json", error)) return installed.string();
  return sourceTree;
}

}  // namespace AssetsFolder
