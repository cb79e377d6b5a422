// BlitzMode: the blitz rules' constants and the war-bond awards for a posted blitz score. A blitz
// game is a competitive match bought for war bonds and posted to the leaderboard.
#pragma once

#include "engine/core/Routine.h"

class BlitzMode {
 public:
  static constexpr int CostPerGame = 10;       // war bonds, paid when the match starts
  static constexpr int AwardLeaderboard = 10;  // war bonds for a place on the leaderboard
  static constexpr int AwardTop10 = 10;        // more for a place in the first ten
  static constexpr int AwardFirstPlace = 20;   // more for the first place
  static constexpr int MaxHighScores = 100;

  // Pays the awards for a blitz score posted at `rank` (1 = first place), each shown on the
  // bond-award screen and waited for. A rank below 1 (no place) pays nothing.
  static engine::Routine AwardBonuses(int rank);
};
