// MenuMain: the main menu screen, the hub every game starts from and returns to.
// So far only what the game-state machine calls is declared; the screens fill the class in.
#pragma once

class MenuMain {
 public:
  // Opens the main menu.
  static void Show();
};
