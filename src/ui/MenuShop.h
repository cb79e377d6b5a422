// MenuShop: the shop (screen Shop), which leads to the war-bond screen.
#pragma once

#include "ui/Menus.h"

class MenuShop : public Menu {
 public:
  static void Show();
  static void Hide();
  // The war-bond screen, with the shop as its back screen.
  void WarBondsClicked();
  static void RegisterType();
};
