// Real OpenGL in tests: an engine with a window nobody sees, through SDL's offscreen driver (EGL +
// Mesa, no X server), and the pictures it saves read back as pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"

namespace test {

// ctest sets the driver too; this is for direct runs. A driver already chosen is kept.
inline void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

// Engine options for a windowed (not headless) engine; chooses the offscreen driver.
inline engine::EngineOptions OffscreenEngineOptions(std::string assetsDir, std::string dataDir) {
  UseOffscreenVideo();
  engine::EngineOptions options;
  options.headless = false;
  options.assetsDir = std::move(assetsDir);
  options.dataDir = std::move(dataDir);
  return options;
}

// An engine on a manual clock, ready for RenderSystem::Install with OffscreenRenderOptions.
inline std::unique_ptr<engine::Engine> MakeOffscreenEngine(std::string assetsDir, std::string dataDir) {
  return std::make_unique<engine::Engine>(OffscreenEngineOptions(std::move(assetsDir), std::move(dataDir)),
                                          std::make_unique<engine::ManualClock>());
}

// A hidden window of the given size without vsync, so a frame renders as soon as it is stepped.
inline engine::RenderOptions OffscreenRenderOptions(int width, int height) {
  engine::RenderOptions render;
  render.headless = false;
  render.width = width;
  render.height = height;
  render.hiddenWindow = true;
  render.vsync = false;
  return render;
}

// A saved picture's pixels, bottom row first like screen points.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // Reads a PNG; false (and an empty picture) when it cannot.
  bool Read(const std::string& path) { return engine::ImageFile::Read(path, width, height, rgba); }
  // Black and transparent, for a test to go on checking after a failed read.
  void Blank(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  }
  // Clamped to the edge.
  engine::Color32 At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return engine::Color32(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
  }
  // How many pixels in `area` (screen points) match.
  int Count(const engine::Rect& area, const std::function<bool(const engine::Color32&)>& match) const {
    int n = 0;
    for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y) {
      for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) n += match(At(x, y)) ? 1 : 0;
    }
    return n;
  }
};

}  // namespace test
