// Player: the player's plane — shields, war bonds, power-up stock and levels, rank.
// So far only what the game-state machine calls is declared; the combat code fills it in.
#pragma once

class Player {
 public:
  // Fades the plane's engine sound out over `seconds` of game time.
  static void StopEngines(float seconds);
};
