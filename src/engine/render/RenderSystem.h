// RenderSystem: the engine system that draws each frame. It gathers the enabled cameras in
// depth order and, for each, the renderers its culling mask and view take in; draws the
// opaque ones, then the transparent ones back to front, then debug shapes; then the UI lists
// submitted this frame in sorting order. At the end of the frame it saves pending
// screenshots and presents. The backend is OpenGL in a window, or the null backend headless
// (no gathering, culling or sorting: nothing would be drawn).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;

struct RenderOptions {
  bool headless = true;  // the null backend, no window
  std::string title = "Brackwing";
  int width = 1280;  // window size
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // Each frame waits until the GPU has finished the one before it (one frame in flight). Off,
  // nothing throttles an offscreen or unsynced window: the driver queues frame after frame.
  bool frameFence = true;
  bool hiddenWindow = false;   // tests: render into a window nobody sees
  std::string screenshotFile;  // a PNG of the last frame before quitting
  int frames = -1;             // the run's frame limit, to know which frame is the last
};

class RenderSystem final : public EngineSystem {
 public:
  // Registers the render types and resource loaders, opens the window (unless headless) and
  // adds the system to the engine. False (logged) when no window or GL context can be made.
  // Tests may bring a backend of their own.
  static bool Install(Engine& engine, const RenderOptions& options, std::unique_ptr<RenderBackend> backend = nullptr);
  // The installed system of the running engine, or nullptr.
  static RenderSystem* Active();

  RenderSystem(std::unique_ptr<RenderBackend> backend, RenderOptions options);
  ~RenderSystem() override;

  const char* SystemName() const override { return "Render"; }
  // The start of a frame: the window's drawable size is read.
  void PollInput() override;
  void Render() override;
  void EndFrame() override;
  void Shutdown() override;

  void SubmitUi(const UiDrawList& list);
  void RequestScreenshot(std::string path);
  const RenderStats& LastStats() const { return m_stats; }
  RenderBackend& Backend() { return *m_backend; }
  bool IsHeadless() const { return m_backend->IsNull(); }

 private:
  // `again`: the last frame once more (for the final screenshot), with its UI lists.
  void DrawFrame(bool again);
  void DrawCamera(Camera& camera);
  bool SaveScreenshot(const std::string& path);
  // One line at the end of a windowed run: what frames cost on the main thread (drawing,
  // presenting and the wait for the frame before), overall and for the busiest frames.
  void LogFrameTimes() const;

  struct FrameSample {
    float milliseconds;
    std::uint32_t triangles;
  };

  std::unique_ptr<RenderBackend> m_backend;
  RenderOptions m_options;
  RenderStats m_stats;
  std::vector<Camera*> m_cameras;
  std::vector<DrawItem> m_items;
  std::vector<UiDrawList> m_uiLists;  // slots reused frame to frame (their vectors keep capacity)
  std::vector<int> m_uiOrder;
  std::size_t m_uiCount = 0;
  bool m_uiDrawn = false;  // the lists were drawn; the next SubmitUi starts a new set
  std::vector<std::string> m_pendingScreenshots;
  std::vector<std::uint8_t> m_pixels;
  int m_framesEnded = 0;
  std::vector<FrameSample> m_frameSamples;  // the first c_MaxFrameSamples frames
  std::chrono::steady_clock::time_point m_frameStart;
  bool m_finalScreenshotTaken = false;
};

}  // namespace engine
