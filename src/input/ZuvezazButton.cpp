/*
 * Start settles which screen the button answers to; Update then polls the blaster and compares
 * that screen with Menus::CurrentMenu before it invokes onPress.
 */
#include "input/ZuvezazButton.h"

#include "engine/core/Reflection.h"

using namespace engine;

void ZuvezazButton::Start() {
  // A screen already set is kept, even when the object carries a Menu.
  if (menu != Menus::e_Menu::none) return;
  if (Menu* screen = GetComponent<Menu>()) menu = screen->m_type;
}

void ZuvezazButton::Update() {
  if (!ZuveZazInput::GetButtonDown(button)) return;
  if (menu == Menus::e_Menu::none || menu == Menus::CurrentMenu) onPress.Invoke();
}

void ZuvezazButton::RegisterType() {
  TypeRegistry::Register<ZuvezazButton>("ZuvezazButton")
      .Base<Component>()
      .Field("menu", &ZuvezazButton::menu)
      .Field("button", &ZuvezazButton::button)
      .Field("onPress", &ZuvezazButton::onPress);
}
