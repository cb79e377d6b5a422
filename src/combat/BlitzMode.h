// BlitzMode: the blitz rules' constants and the war-bond awards for a posted blitz score. So far
// only what the leaderboard calls is declared; the blitz rules fill the class in.
#pragma once

#include "engine/core/Routine.h"

class BlitzMode {
 public:
  // Pays the awards for a blitz score posted at `rank` (1 = first place).
  static engine::Routine AwardBonuses(int rank);
};
