// The SDL functions the engine calls, opening libSDL2 at the first call that needs it.
//
// Linked directly, SDL2 brought some fifty shared libraries (X11, Wayland, PulseAudio, ALSA,
// D-Bus, ...) that the dynamic loader mapped and relocated at every start: about 3 ms, a third
// of a headless run's start-up, for a library a headless run never calls. The program links
// these definitions instead; each finds the real function in libSDL2 when first called.
//
// Only the functions named here are covered. A new SDL call elsewhere still builds and runs:
// the program is linked with --as-needed, so SDL2 is then linked as before (and this file
// finds the already loaded library).
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

constexpr const char* c_LibraryName = "libSDL2-2.0.so.0";

struct Library {
  std::once_flag once;
  std::atomic<bool> opened{false};
  void* handle = nullptr;
  std::string error;  // why it could not be opened
};

Library& TheLibrary() {
  static Library library;
  return library;
}

void* Handle() {
  Library& library = TheLibrary();
  std::call_once(library.once, [&library] {
    library.handle = ::dlopen(c_LibraryName, RTLD_NOW | RTLD_LOCAL);
    library.opened.store(library.handle != nullptr, std::memory_order_release);
    if (!library.handle) {
      const char* why = ::dlerror();
      library.error = std::string(c_LibraryName) + " could not be opened: " + (why ? why : "no reason given");
    }
  });
  return library.handle;
}

// Whether SDL is in the process at all: opened here, or linked by a test (looked up once; the
// answer is asked every frame). If not, nothing can have been initialised (every way to
// initialise SDL passes through Handle), and asking must not load it.
bool Loaded() {
  // SDL's own function after these ones, in the libraries linked at start; none if it is not.
  static const bool s_linked = ::dlsym(RTLD_NEXT, "SDL_WasInit") != nullptr;
  return s_linked || TheLibrary().opened.load(std::memory_order_acquire);
}

template <typename Function>
Function Find(const char* name) {
  void* handle = Handle();
  return handle ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
}

}  // namespace

// Each function: the real one, looked up once; without the library, the answer SDL gives for a
// failure (-1, null, false) or nothing.
#define BW_SDL_REAL(name) static const auto real = Find<decltype(&name)>(#name)

extern "C" {

// --- start and stop ----------------------------------------------------------------------------
int SDLCALL SDL_InitSubSystem(Uint32 flags) {
  BW_SDL_REAL(SDL_InitSubSystem);
  return real ? real(flags) : -1;
}
Uint32 SDLCALL SDL_WasInit(Uint32 flags) {
  if (!Loaded()) return 0;
  BW_SDL_REAL(SDL_WasInit);
  return real ? real(flags) : 0;
}
void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
  if (!Loaded()) return;
  BW_SDL_REAL(SDL_QuitSubSystem);
  if (real) real(flags);
}
void SDLCALL SDL_Quit(void) {
  if (!Loaded()) return;
  BW_SDL_REAL(SDL_Quit);
  if (real) real();
}
const char* SDLCALL SDL_GetError(void) {
  if (!Loaded()) return TheLibrary().error.c_str();
  BW_SDL_REAL(SDL_GetError);
  return real ? real() : "";
}
SDL_bool SDLCALL SDL_SetHint(const char* name, const char* value) {
  BW_SDL_REAL(SDL_SetHint);
  return real ? real(name, value) : SDL_FALSE;
}
int SDLCALL SDL_OpenURL(const char* url) {
  BW_SDL_REAL(SDL_OpenURL);
  return real ? real(url) : -1;
}
void SDLCALL SDL_DisableScreenSaver(void) {
  BW_SDL_REAL(SDL_DisableScreenSaver);
  if (real) real();
}
void SDLCALL SDL_EnableScreenSaver(void) {
  BW_SDL_REAL(SDL_EnableScreenSaver);
  if (real) real();
}
SDL_RWops* SDLCALL SDL_RWFromFile(const char* file, const char* mode) {
  BW_SDL_REAL(SDL_RWFromFile);
  return real ? real(file, mode) : nullptr;
}

// --- the window and its OpenGL context -----------------------------------------------------------
SDL_Window* SDLCALL SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  BW_SDL_REAL(SDL_CreateWindow);
  return real ? real(title, x, y, w, h, flags) : nullptr;
}
void SDLCALL SDL_DestroyWindow(SDL_Window* window) {
  BW_SDL_REAL(SDL_DestroyWindow);
  if (real) real(window);
}
SDL_Window* SDLCALL SDL_GetWindowFromID(Uint32 id) {
  BW_SDL_REAL(SDL_GetWindowFromID);
  return real ? real(id) : nullptr;
}
SDL_Window* SDLCALL SDL_GetKeyboardFocus(void) {
  BW_SDL_REAL(SDL_GetKeyboardFocus);
  return real ? real() : nullptr;
}
void SDLCALL SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  BW_SDL_REAL(SDL_GetWindowSize);
  if (real) real(window, w, h);
}
void SDLCALL SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h) {
  BW_SDL_REAL(SDL_GetWindowSizeInPixels);
  if (real) real(window, w, h);
}
int SDLCALL SDL_GetWindowDisplayIndex(SDL_Window* window) {
  BW_SDL_REAL(SDL_GetWindowDisplayIndex);
  return real ? real(window) : -1;
}
int SDLCALL SDL_GetDisplayDPI(int displayIndex, float* ddpi, float* hdpi, float* vdpi) {
  BW_SDL_REAL(SDL_GetDisplayDPI);
  return real ? real(displayIndex, ddpi, hdpi, vdpi) : -1;
}
void SDLCALL SDL_WarpMouseInWindow(SDL_Window* window, int x, int y) {
  BW_SDL_REAL(SDL_WarpMouseInWindow);
  if (real) real(window, x, y);
}
int SDLCALL SDL_ShowCursor(int toggle) {
  BW_SDL_REAL(SDL_ShowCursor);
  return real ? real(toggle) : -1;
}
int SDLCALL SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
  BW_SDL_REAL(SDL_GL_SetAttribute);
  return real ? real(attr, value) : -1;
}
SDL_GLContext SDLCALL SDL_GL_CreateContext(SDL_Window* window) {
  BW_SDL_REAL(SDL_GL_CreateContext);
  return real ? real(window) : nullptr;
}
void SDLCALL SDL_GL_DeleteContext(SDL_GLContext context) {
  BW_SDL_REAL(SDL_GL_DeleteContext);
  if (real) real(context);
}
SDL_GLContext SDLCALL SDL_GL_GetCurrentContext(void) {
  if (!Loaded()) return nullptr;
  BW_SDL_REAL(SDL_GL_GetCurrentContext);
  return real ? real() : nullptr;
}
int SDLCALL SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
  BW_SDL_REAL(SDL_GL_MakeCurrent);
  return real ? real(window, context) : -1;
}
int SDLCALL SDL_GL_SetSwapInterval(int interval) {
  BW_SDL_REAL(SDL_GL_SetSwapInterval);
  return real ? real(interval) : -1;
}
void SDLCALL SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
  BW_SDL_REAL(SDL_GL_GetDrawableSize);
  if (real) real(window, w, h);
}
void SDLCALL SDL_GL_SwapWindow(SDL_Window* window) {
  BW_SDL_REAL(SDL_GL_SwapWindow);
  if (real) real(window);
}

// --- events, keyboard and touch ------------------------------------------------------------------
int SDLCALL SDL_PollEvent(SDL_Event* event) {
  BW_SDL_REAL(SDL_PollEvent);
  return real ? real(event) : 0;
}
void SDLCALL SDL_StartTextInput(void) {
  BW_SDL_REAL(SDL_StartTextInput);
  if (real) real();
}
int SDLCALL SDL_GetNumTouchDevices(void) {
  BW_SDL_REAL(SDL_GetNumTouchDevices);
  return real ? real() : 0;
}

// --- game controllers ----------------------------------------------------------------------------
int SDLCALL SDL_NumJoysticks(void) {
  BW_SDL_REAL(SDL_NumJoysticks);
  return real ? real() : -1;
}
SDL_bool SDLCALL SDL_IsGameController(int joystick_index) {
  BW_SDL_REAL(SDL_IsGameController);
  return real ? real(joystick_index) : SDL_FALSE;
}
SDL_JoystickID SDLCALL SDL_JoystickGetDeviceInstanceID(int device_index) {
  BW_SDL_REAL(SDL_JoystickGetDeviceInstanceID);
  return real ? real(device_index) : -1;
}
int SDLCALL SDL_GameControllerAddMappingsFromRW(SDL_RWops* rw, int freerw) {
  BW_SDL_REAL(SDL_GameControllerAddMappingsFromRW);
  return real ? real(rw, freerw) : -1;
}
SDL_GameController* SDLCALL SDL_GameControllerOpen(int joystick_index) {
  BW_SDL_REAL(SDL_GameControllerOpen);
  return real ? real(joystick_index) : nullptr;
}
void SDLCALL SDL_GameControllerClose(SDL_GameController* gamecontroller) {
  BW_SDL_REAL(SDL_GameControllerClose);
  if (real) real(gamecontroller);
}
SDL_bool SDLCALL SDL_GameControllerGetAttached(SDL_GameController* gamecontroller) {
  BW_SDL_REAL(SDL_GameControllerGetAttached);
  return real ? real(gamecontroller) : SDL_FALSE;
}
const char* SDLCALL SDL_GameControllerName(SDL_GameController* gamecontroller) {
  BW_SDL_REAL(SDL_GameControllerName);
  return real ? real(gamecontroller) : nullptr;
}
void SDLCALL SDL_GameControllerUpdate(void) {
  BW_SDL_REAL(SDL_GameControllerUpdate);
  if (real) real();
}
Sint16 SDLCALL SDL_GameControllerGetAxis(SDL_GameController* gamecontroller, SDL_GameControllerAxis axis) {
  BW_SDL_REAL(SDL_GameControllerGetAxis);
  return real ? real(gamecontroller, axis) : 0;
}
Uint8 SDLCALL SDL_GameControllerGetButton(SDL_GameController* gamecontroller, SDL_GameControllerButton button) {
  BW_SDL_REAL(SDL_GameControllerGetButton);
  return real ? real(gamecontroller, button) : 0;
}
SDL_bool SDLCALL SDL_GameControllerHasRumble(SDL_GameController* gamecontroller) {
  BW_SDL_REAL(SDL_GameControllerHasRumble);
  return real ? real(gamecontroller) : SDL_FALSE;
}
int SDLCALL SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble,
                                     Uint16 high_frequency_rumble, Uint32 duration_ms) {
  BW_SDL_REAL(SDL_GameControllerRumble);
  return real ? real(gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms) : -1;
}
SDL_bool SDLCALL SDL_GameControllerHasSensor(SDL_GameController* gamecontroller, SDL_SensorType type) {
  BW_SDL_REAL(SDL_GameControllerHasSensor);
  return real ? real(gamecontroller, type) : SDL_FALSE;
}
int SDLCALL SDL_GameControllerSetSensorEnabled(SDL_GameController* gamecontroller, SDL_SensorType type,
                                               SDL_bool enabled) {
  BW_SDL_REAL(SDL_GameControllerSetSensorEnabled);
  return real ? real(gamecontroller, type, enabled) : -1;
}
int SDLCALL SDL_GameControllerGetSensorData(SDL_GameController* gamecontroller, SDL_SensorType type, float* data,
                                            int num_values) {
  BW_SDL_REAL(SDL_GameControllerGetSensorData);
  return real ? real(gamecontroller, type, data, num_values) : -1;
}

}  // extern "C"
