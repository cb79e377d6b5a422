/*
 * Opens and closes the window and its OpenGL context, and keeps both in file statics together with
 * the last drawable size and a driver description. Open has to succeed before GL can be used, and
 * where it fails it first undoes the steps that had worked. The size accessors return the stored
 * numbers without asking SDL, so RefreshDrawableSize must run again after a resize.
 */
#include "engine/render/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
SDL_Window* s_window = nullptr;
SDL_GLContext s_context = nullptr;
int s_drawableWidth = 0;
int s_drawableHeight = 0;
std::string s_description;
}  // namespace

bool GlWindow::Open(const GlWindowOptions& options) {
  // A window that is already open is kept as it is, and the options of this second call are
  // ignored.
  if (s_window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Errorf("Cannot start SDL's video: {}", SDL_GetError());
    return false;
  }
  // SDL uses these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  s_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
  if (!s_window) {
    Log::Errorf("Cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  s_context = SDL_GL_CreateContext(s_window);
  if (!s_context) {
    Log::Errorf("Cannot make an OpenGL 3.3 core context: {}", SDL_GetError());
    SDL_DestroyWindow(s_window);
    s_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(s_window, s_context);
  // epoxy reports ten times the major version plus the minor: 3.3 is 33, and 21 is logged as 2.1.
  // It asks the current context, so this has to follow SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    Log::Errorf("OpenGL {}.{} is too old: the game needs 3.3", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    Close();
    return false;
  }
  // Adaptive vsync where the driver has it, else plain vsync.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  s_description = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " / " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Screen::SetFullScreen(options.fullscreen);
  RefreshDrawableSize();
  Log::Infof("Window {}x{} (drawable {}x{}), {}", options.width, options.height, s_drawableWidth, s_drawableHeight,
             s_description);
  return true;
}

void GlWindow::Close() {
  if (s_context) SDL_GL_DeleteContext(s_context);
  if (s_window) SDL_DestroyWindow(s_window);
  // SDL counts subsystem starts, and this gives back the one Open made. The test comes before the
  // pointers are cleared and keeps a second Close from giving back another user's start.
  if (s_window || s_context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s_context = nullptr;
  s_window = nullptr;
  // Other subsystems (game controllers, audio) may still run; SDL itself goes with the last.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool GlWindow::IsOpen() { return s_window != nullptr; }
SDL_Window* GlWindow::Window() { return s_window; }
void* GlWindow::Context() { return s_context; }
int GlWindow::DrawableWidth() { return s_drawableWidth; }
int GlWindow::DrawableHeight() { return s_drawableHeight; }
const std::string& GlWindow::Description() { return s_description; }

void GlWindow::RefreshDrawableSize() {
  if (!s_window) return;
  // This size is in pixels: on a display scaled by 2, a 1280x720 window has a 2560x1440 drawable.
  SDL_GL_GetDrawableSize(s_window, &s_drawableWidth, &s_drawableHeight);
  if (s_drawableWidth <= 0 || s_drawableHeight <= 0) return;  // minimised: keep the last size
  int index = SDL_GetWindowDisplayIndex(s_window);
  float dpi = 0.0f;
  // SDL may not know the display or its DPI; Screen is then told only the size.
  if (index >= 0 && SDL_GetDisplayDPI(index, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) Screen::SetDpi(dpi);
  Screen::SetSize(s_drawableWidth, s_drawableHeight);
}

void GlWindow::SwapBuffers() {
  if (s_window) SDL_GL_SwapWindow(s_window);
}

}  // namespace engine
