// KelpfallAd: the start-up panel for the makers' other game. So far only what the launch calls
// is declared; the online code fills the class in.
#pragma once

#include "engine/core/Routine.h"

class KelpfallAd {
 public:
  // Shows the panel when its rules say so (always when forced); ends when it is closed.
  static engine::Routine Show(bool force);
};
