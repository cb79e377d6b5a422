/*
 * Opens and closes the shop screen and passes Shop along to the war-bond screen, so that screen
 * knows where to return.
 */
#include "ui/MenuShop.h"

#include "engine/core/Reflection.h"
#include "ui/MenuBuyBonds.h"

void MenuShop::Show() { Menus::ShowMenu(Menus::e_Menu::Shop); }

void MenuShop::Hide() { Menus::HideMenu(Menus::e_Menu::Shop); }

void MenuShop::WarBondsClicked() { MenuBuyBonds::Show(Menus::e_Menu::Shop); }

void MenuShop::RegisterType() {
  engine::TypeRegistry::Register<MenuShop>("MenuShop").Base<Menu>().Method("WarBondsClicked", &MenuShop::WarBondsClicked);
}
