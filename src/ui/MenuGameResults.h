// MenuGameResults: the screen at the end of a game with its totals. So far only what the game
// flows call is declared; the screens fill the class in.
#pragma once

class MenuGameResults {
 public:
  static void Show();
};
