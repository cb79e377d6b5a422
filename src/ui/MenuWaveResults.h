// MenuWaveResults: the screen after a wave that counts up its score and awards its bonds.
// So far only what the game-state machine calls is declared; the screens fill the class in.
#pragma once

class MenuWaveResults {
 public:
  // Opens the wave-results screen for the current wave.
  static void Show();
};
