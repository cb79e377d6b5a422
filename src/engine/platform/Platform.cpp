/*
 * Checks links before handing them to SDL, and keeps SDL's screen saver in step with a wanted
 * state. OpenUrl passes on only what IsOpenableUrl accepts, and a test opener, when set, takes the
 * link in place of SDL. SetScreenAwake stores the wish, and ApplyScreenAwake compares it with what
 * SDL was last told, so calling it every frame reaches SDL only on a change.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::function<bool(const std::string&)>& TestOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool s_screenAwake = false;
// What SDL was last told; -1 before it was told anything.
int s_appliedScreenAwake = -1;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool Platform::IsOpenableUrl(std::string_view url) {
  if (!(StartsWithNoCase(url, "https://") && url.size() > 8) && !(StartsWithNoCase(url, "mailto:") && url.size() > 7)) {
    return false;
  }
  // Without the cast, UTF-8 bytes would be negative where char is signed and would count as
  // control characters.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool Platform::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warningf("Not opening '{}': only https and mailto links are opened", url.substr(0, 200));
    return false;
  }
  // SDL needs a null-terminated string, which a string_view does not promise.
  const std::string link(url);
  if (TestOpener()) return TestOpener()(link);
  // Mail links carry device details in their body; log only where the link goes.
  const std::string shown = StartsWithNoCase(link, "mailto:") ? link.substr(0, link.find('?')) : link;
  Log::Infof("Opening link {}", shown);
  if (SDL_OpenURL(link.c_str()) != 0) {
    Log::Warningf("The link could not be opened: {}", SDL_GetError());
    return false;
  }
  return true;
}

void Platform::SetUrlOpenerForTests(std::function<bool(const std::string&)> opener) {
  TestOpener() = std::move(opener);
}

void Platform::SetScreenAwake(bool awake) {
  s_screenAwake = awake;
  ApplyScreenAwake();
}

void Platform::ApplyScreenAwake() {
  // Without a video subsystem (headless, or no window yet) there is no screen to keep awake.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // Forgetting the last state makes the wish go out again once video runs, since -1 equals
    // neither 0 nor 1.
    s_appliedScreenAwake = -1;
    return;
  }
  if (s_appliedScreenAwake == static_cast<int>(s_screenAwake)) return;
  if (s_screenAwake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
  s_appliedScreenAwake = static_cast<int>(s_screenAwake);
}

bool Platform::IsScreenAwake() { return s_screenAwake; }

}  // namespace engine
