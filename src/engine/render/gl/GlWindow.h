// GlWindow: the game's one SDL window and its OpenGL 3.3 core context. The GL render backend
// opens it; other engine backends (SDL input, the debug overlay) reach the window here.
// Engine-internal: game code never sees SDL.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

struct GlWindowOptions {
  std::string title = "Brackwing";
  int width = 1280;  // window size in screen coordinates (the drawable may be larger on high DPI)
  int height = 720;
  bool fullscreen = false;  // borderless full screen at the desktop's resolution
  bool vsync = true;
  bool hidden = false;  // no window on screen (tests); the drawable still has the size asked for
};

class GlWindow {
 public:
  // Starts SDL's video subsystem, opens the window, makes the context current and loads GL.
  // False (after logging why) when no GL 3.3 core context can be made.
  static bool Open(const GlWindowOptions& options);
  // Destroys the context and the window and stops the video subsystem. Safe to call twice.
  static void Close();
  static bool IsOpen();

  static SDL_Window* Window();
  // The SDL_GLContext.
  static void* Context();

  // Pixels of the drawable (high-DPI aware), as last read by RefreshDrawableSize.
  static int DrawableWidth();
  static int DrawableHeight();
  // Reads the drawable size and DPI from SDL and passes changes on to engine::Screen.
  static void RefreshDrawableSize();

  static void SwapBuffers();
  // "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe ...", for the log.
  static const std::string& Description();
};

}  // namespace engine
