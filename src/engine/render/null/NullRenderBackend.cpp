// The null backend for headless runs and tests: it accepts every call and draws nothing. The
// render system knows it by IsNull() and skips what only drawing needs — gathering, culling and
// sorting renderers, building and copying UI lists — so a headless frame costs game logic alone.
// Each camera still opens a view, so a frame's stats count its cameras.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

class NullRenderBackend final : public RenderBackend {
 public:
  const char* Name() const override { return "null"; }
  bool IsNull() const override { return true; }
  void BeginFrame(int, int, const FrameEnvironment&) override {}
  void BeginView(const RenderView&) override {}
  void Draw(const DrawItem&) override {}
  void DrawDebug(std::span<const DebugVertex>, std::span<const DebugVertex>, bool) override {}
  void DrawUi(const UiDrawList&) override {}
  bool ReadPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
  void Present() override {}
  void Shutdown() override {}
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullRenderBackend() { return std::make_unique<NullRenderBackend>(); }

}  // namespace engine
