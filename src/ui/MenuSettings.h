// MenuSettings: the settings screen (screen Settings).
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

class MenuSettings {
 public:
  // Opens the settings screen.
  static void Show();
};
