// Player: the player's plane — shields, war bonds, power-up stock and levels, rank.
// So far only what the game-state machine calls is declared; the combat code fills it in.
#pragma once

class Player {
 public:
  // The plane's flying speed, world units per second. The world scrolls past at this speed
  // unless a world scrolls at its own ground speed.
  static inline float Speed = 500.0f;

  // Fades the plane's engine sound out over `seconds` of game time.
  static void StopEngines(float seconds);
};
