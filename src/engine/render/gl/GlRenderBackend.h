// The OpenGL 3.3 core backend: opens the window (GlWindow), compiles the built-in shaders and
// draws what the render system hands it. Engine-internal.
#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

struct RenderOptions;

// nullptr (logged) when no window with a GL 3.3 core context can be opened.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(const RenderOptions& options);

}  // namespace engine
