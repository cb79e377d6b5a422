// MenuBondAward: the award popup (screen BondAward) — an amount of war bonds with a title and a
// reason, a flare as it opens, and OK. It only shows the amount; paying is the caller's business.
// The daily award and the blitz bonuses run iShow and wait for it.
//
// Popups asked for while one is open take turns, like the yes/no question: each caller's popup
// is shown whole and closed by its own OK, and the caller goes on one frame after that.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "ui/Menus.h"

class MenuBondAward : public Menu {
 public:
  // iShow with the title "WarBonds/BondAward".
  static engine::Routine iShow(int amount, std::string reason);
  // Fills "text_value", "text_title" and "text_reason", opens the screen and waits while it is
  // the current screen, then one frame more.
  static engine::Routine iShow(int amount, std::string title, std::string reason);

  // Plays the flare of the child "LensFlare".
  void Init() override;
  // Bound to OK.
  void OKClicked();
  static void Hide();

  void Awake() override;
  static void RegisterType();

 private:
  static void ClearStatics();
};
