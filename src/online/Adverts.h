// Adverts: rewarded video adverts that pay war bonds.
// So far only the advert preference that the user settings store is declared here.
#pragma once

class Adverts {
 public:
  // Whether the player wants rewarded adverts offered: yes, no, or ask each time.
  enum class e_showVideoAds { Yes = 0, No = 1, Ask = 2 };

  // Rewarded adverts watched in the game in progress (saved with the game, reset at its start).
  static int AdsWatched();
  static void AdsWatched(int value);
  // Offers the rewarded advert that grants the between-wave shield.
  static void ShowRewardAd();
};
