#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/debug/GuiRenderer.h"

namespace engine {
namespace {

// Through ImGui's own OpenGL 3 backend, into whatever framebuffer is bound (the window's, after
// the world and the UI were drawn); it saves and restores the GL state it touches.
class GlGuiRenderer final : public GuiRenderer {
 public:
  ~GlGuiRenderer() override { ImGui_ImplOpenGL3_Shutdown(); }
  const char* Name() const override { return "OpenGL"; }
  void NewFrame() override {
    ImGui_ImplOpenGL3_NewFrame();
    // The backend puts the font atlas on the GPU at its first frame; ImGui's CPU copies of it
    // (alpha and RGBA, 1.3 MB) and the font file it was made from (0.8 MB) are not read again,
    // as the overlay never changes its fonts. Before ImGui's NewFrame: the atlas is not locked.
    if (!m_atlasFreed) {
      ImGui::GetIO().Fonts->ClearTexData();
      ImGui::GetIO().Fonts->ClearInputData();
    }
    m_atlasFreed = true;
  }
  void Draw(ImDrawData* data) override { ImGui_ImplOpenGL3_RenderDrawData(data); }

 private:
  bool m_atlasFreed = false;
};

}  // namespace

std::unique_ptr<GuiRenderer> CreateGlGuiRenderer() {
  if (!SDL_GL_GetCurrentContext()) {
    Log::Warning("Debug overlay: no OpenGL context to draw into; it runs without drawing");
    return nullptr;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Warning("Debug overlay: ImGui's OpenGL backend would not start; it runs without drawing");
    return nullptr;
  }
  return std::make_unique<GlGuiRenderer>();
}

}  // namespace engine
