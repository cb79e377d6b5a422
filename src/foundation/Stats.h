// Stats: the launch and play counters and the rate prompt. So far only what the game flows call
// is declared; the counters fill the class in.
#pragma once

#include "engine/core/Routine.h"

class Stats {
 public:
  // Launches of the game ("LaunchCount"); writing stores the value.
  static int GamesLaunches();
  static void GamesLaunches(int value);
  // A game ended: games played + 1.
  static void EndGame();
  // Games played on this installation.
  static int GamesPlayed();
  // The rate prompt at the end of a game (a routine to wait on).
  static engine::Routine RateGame();
};
