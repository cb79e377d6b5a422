// GuiRenderer: puts the overlay's ImGui draw lists on screen (OpenGL) or nowhere (headless,
// where the overlay's logic still runs so tests can click its buttons). Debug-internal.
#pragma once

#include <memory>

struct ImDrawData;

namespace engine {

class GuiRenderer {
 public:
  virtual ~GuiRenderer() = default;
  virtual const char* Name() const = 0;
  // Before ImGui::NewFrame: make sure the font atlas is ready.
  virtual void NewFrame() = 0;
  virtual void Draw(ImDrawData* data) = 0;
};

std::unique_ptr<GuiRenderer> CreateNullGuiRenderer();
// Draws into the GL context current on this thread (the game window's). nullptr, after logging
// why, when there is none. The ImGui context must be current.
std::unique_ptr<GuiRenderer> CreateGlGuiRenderer();

}  // namespace engine
