#include "ui/MenuControls.h"

#include "engine/core/Reflection.h"

using e_Menu = Menus::e_Menu;

void MenuControls::Show() { Menus::ShowMenu(e_Menu::Controls); }

void MenuControls::Hide() { Menus::HideMenu(e_Menu::Controls); }

void MenuControls::RegisterType() {
  engine::TypeRegistry::Register<MenuControls>("MenuControls").Base<Menu>();
}
