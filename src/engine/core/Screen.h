// Screen: the size of what the game draws into (the window's drawable, or the headless
// default) and its safe area. The window backend sets it; cameras and the UI read it.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace engine {

class Screen {
 public:
  // Pixels of the drawable area (high-DPI aware).
  static int Width() { return s_width; }
  static int Height() { return s_height; }
  // Dots per inch, 96 when unknown.
  static float Dpi() { return s_dpi; }
  // The part of the screen not covered by notches or rounded corners: all of it on a desktop.
  static Rect SafeArea() {
    return s_hasSafeArea ? s_safeArea : Rect(0, 0, static_cast<float>(s_width), static_cast<float>(s_height));
  }
  static bool IsFullScreen() { return s_fullScreen; }

  // For the window backend (and tests).
  static void SetSize(int width, int height) {
    if (width == s_width && height == s_height) return;
    s_width = width;
    s_height = height;
    Resized().Raise(width, height);
  }
  static void SetDpi(float dpi) { s_dpi = dpi; }
  static void SetFullScreen(bool fullScreen) { s_fullScreen = fullScreen; }
  static void SetSafeArea(const Rect& area) {
    s_safeArea = area;
    s_hasSafeArea = true;
  }
  static Event<int, int>& Resized() {
    static Event<int, int> event;
    return event;
  }

 private:
  static inline int s_width = 1280;
  static inline int s_height = 720;
  static inline float s_dpi = 96.0f;
  static inline bool s_fullScreen = false;
  static inline bool s_hasSafeArea = false;
  static inline Rect s_safeArea{};
};

}  // namespace engine
