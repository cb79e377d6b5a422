#include <imgui.h>

#include "engine/debug/GuiRenderer.h"

namespace engine {
namespace {

class NullGuiRenderer final : public GuiRenderer {
 public:
  const char* Name() const override { return "null"; }
  void NewFrame() override {
    // ImGui lays text out from the atlas's glyph metrics, so it is built even with nowhere to draw.
    ImFontAtlas* fonts = ImGui::GetIO().Fonts;
    if (!fonts->IsBuilt()) {
      unsigned char* pixels = nullptr;
      int width = 0, height = 0;
      fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    }
  }
  void Draw(ImDrawData*) override {}
};

}  // namespace

std::unique_ptr<GuiRenderer> CreateNullGuiRenderer() { return std::make_unique<NullGuiRenderer>(); }

}  // namespace engine
