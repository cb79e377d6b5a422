// PowerupIntro: the screen that presents a power-up a wave unlocks and grants its first stock.
// So far only what the wave-results screen calls is declared; the screen fills the class in.
#pragma once

class Powerup;

class PowerupIntro {
 public:
  // Presents `powerup`; with goToPreWave its button leads on to the pre-wave shop.
  static void Show(Powerup* powerup, bool goToPreWave);
};
