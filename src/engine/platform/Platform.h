// Platform: what the game asks of the operating system — open a link in the user's browser or
// mail program, and keep the screen from going to sleep during play.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Platform {
 public:
  // https and mailto links only, handed to SDL_OpenURL (never to a shell). SDL reports success
  // even when no program takes the link, so what was asked is logged. False for a refused link.
  static bool OpenUrl(std::string_view url);
  // Only the schemes OpenUrl accepts, and no control characters.
  static bool IsOpenableUrl(std::string_view url);
  // Tests: links go here instead of to the system (empty restores the system).
  static void SetUrlOpenerForTests(std::function<bool(const std::string&)> opener);

  // True: the screen saver and display sleep stay off while the game runs.
  // Kept until a window exists if there is none yet (the platform system applies it then).
  static void SetScreenAwake(bool awake);
  static bool IsScreenAwake();
  // Hands the wanted state to SDL once its video subsystem runs; called once a frame.
  static void ApplyScreenAwake();
};

}  // namespace engine
