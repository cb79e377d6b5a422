// Application: what the game asks of the running program: quitting, where its files live, and
// statics that must be reset when the program quits (so a test can run the game twice).
#pragma once

#include <functional>
#include <string>

namespace engine {

class Application {
 public:
  // The loop ends after the current frame; OnApplicationQuit then runs everywhere.
  static void Quit();
  static bool IsQuitting();
  // The folder of game assets (scenes, templates, data) and of saves and settings.
  static const std::string& AssetsPath();
  static const std::string& PersistentDataPath();
  // Headless: no window, null renderer, audio and input.
  static bool IsHeadless();
  static bool IsFocused();
  // Run `clear` when the engine shuts down (single-instance caches and other statics).
  static void RegisterStaticClear(std::function<void()> clear);
};

}  // namespace engine
