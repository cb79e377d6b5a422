// MenuGame: the pause screen of a game in progress (resume, settings, quit).
// So far only what the game-state machine calls is declared; the screens fill the class in.
#pragma once

class MenuGame {
 public:
  // Opens the pause screen, which pauses the game.
  static void Show();
};
