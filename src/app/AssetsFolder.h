// AssetsFolder: where the game reads its assets when no --assets flag names a folder. An
// installed game keeps them beside its program (share/brackwing/assets next to bin/); a game
// run from its build folder reads the source tree's.
#pragma once

#include <string>

namespace AssetsFolder {

// `installedRelative` (the assets as seen from the program's folder) when that folder holds
// assets, else `sourceTree`.
std::string Default(const std::string& installedRelative, const std::string& sourceTree);

}  // namespace AssetsFolder
