// HUDMessage: the big centred message of the overlay (wave banners, get ready, game over).
// So far only what the enemy manager calls is declared here.
#pragma once

#include <string>

class HUDMessage {
 public:
  // Shows `text` (already translated) for the message's usual time.
  static void Show(const std::string& text);
  // Shows `text` (already translated) for `duration` seconds.
  static void Show(const std::string& text, float duration);
};
