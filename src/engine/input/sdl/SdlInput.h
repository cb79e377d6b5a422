// SdlInput: the input backend for real devices through SDL2 — keyboard, mouse, touch screens,
// game controllers with their gyro sensors and rumble — and the window's own events (focus,
// minimise, resize, quit), which it passes to the engine. Made here so that nothing outside
// the SDL backend includes SDL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

struct SdlInputOptions {
  // Game-controller mapping databases (SDL's gamecontrollerdb.txt format) loaded when present.
  std::vector<std::string> mappingFiles;
};

// nullptr (after logging why) when SDL's event or controller subsystems cannot start.
std::unique_ptr<InputBackend> CreateSdlInput(const SdlInputOptions& options = {});

}  // namespace engine
