// Music: the menu music, which fades out when a game starts and plays again after it.
// So far only what quitting a game calls is declared; the sound code fills the class in.
#pragma once

class Music {
 public:
  // Starts (or fades in) the menu music when the settings allow it.
  static void Play();
};
