// MenuControls: the controls screen (screen Controls), opened from the settings screen. It edits
// the input settings of GameSettings and stores each change at once.
#pragma once

#include "ui/Menus.h"

class MenuControls : public Menu {
 public:
  // Fills the controls from the settings and opens the screen.
  static void Show();
  static void Hide();
  static void RegisterType();
};
