// Scorecard: the counters of the wave and the game in progress, and the best scores.
// So far only the game time, which the game-state machine advances, is declared here.
#pragma once

class Scorecard {
 public:
  // Seconds of game time in the game in progress.
  static float GameTime();
  static void GameTime(float seconds);
};
