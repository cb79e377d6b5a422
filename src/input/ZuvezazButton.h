// ZuvezazButton: lets a screen act on a blaster button. Placed on a screen object, it raises
// onPress when its blaster button goes down while its screen is the current one (any screen, and
// during play, when `menu` is none and the object carries no screen).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "input/ZuveZazInput.h"
#include "ui/Menus.h"

class ZuvezazButton : public engine::Component {
 public:
  Menus::e_Menu menu = Menus::e_Menu::none;  // the screen it belongs to; none: any
  ZuveZazInput::e_Button button = ZuveZazInput::e_Button::none;
  engine::EventBinding onPress;  // bound in the scene to the screen's action

  void Start() override;
  void Update() override;
  static void RegisterType();
};
