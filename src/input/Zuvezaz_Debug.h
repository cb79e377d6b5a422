// Zuvezaz_Debug: the blaster controller's debug panel (connection, orientation, buttons).
// So far only what the debug flags call is declared; the blaster code fills the class in.
#pragma once

class Zuvezaz_Debug {
 public:
  // Shows or hides the panel.
  static void Show(bool show);
};
