// Adverts: rewarded video adverts that pay war bonds.
// So far only the advert preference that the user settings store is declared here.
#pragma once

class Adverts {
 public:
  // Whether the player wants rewarded adverts offered: yes, no, or ask each time.
  enum class e_showVideoAds { Yes = 0, No = 1, Ask = 2 };
};
