// MenuBuyBonds: the war-bond screen (screen BuyBonds).
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

#include "ui/Menus.h"

class MenuBuyBonds {
 public:
  // Opens the war-bond screen; Back returns to backMenu.
  static void Show(Menus::e_Menu backMenu);
};
