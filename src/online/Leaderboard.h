// Leaderboard: posting a finished game's score and reading the boards. So far only what the
// game flows call is declared; the online code fills the class in.
#pragma once

#include "engine/core/Routine.h"

class Leaderboard {
 public:
  // Refreshes the leaderboard version from the server.
  static engine::Routine iGetOverrideLeaderboardVersion();
  // Offers and posts the score of an arcade or blitz game.
  static engine::Routine SaveScoreToNetwork();
  // The last posting stored a new high score (the high-score table opens then).
  static inline bool s_newHighScore = false;
};
