#pragma once

#include <string_view>

#include "foundation/GameSettings.h"

// The mode's name as the files on players' disks use it (save games, best scores, wave tables).
// Fixed here rather than read from the type registry, so a file name never follows a renamed
// enumeration value nor depends on registration having run. Empty for a value outside the
// enumeration; each caller chooses its own stand-in.
std::string_view GameModeFileName(e_GameMode mode);
