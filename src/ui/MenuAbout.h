// MenuAbout: the about screen (screen About): version, credits, patch notes.
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

class MenuAbout {
 public:
  // Opens the about screen.
  static void Show();
};
