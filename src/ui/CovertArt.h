// CovertArt: the full-screen cover art that hides world loads and the way back to the menus.
// So far only what the game-state machine calls is declared; the interface code fills it in.
#pragma once

class CovertArt {
 public:
  // Shows the cover art (fading in).
  static void Show();
};
