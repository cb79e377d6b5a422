// Italy01Ad: the start-up panel for the expansion pack. So far only what the launch calls is
// declared; the online code fills the class in.
#pragma once

#include "engine/core/Routine.h"

class Italy01Ad {
 public:
  // Ends at once unless forced (the pack is part of the game).
  static engine::Routine Show(bool force);
};
