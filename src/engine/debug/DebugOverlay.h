// DebugOverlay: the debug build's immediate-mode overlay (Dear ImGui). While enabled — from the
// start with --debug, or toggled with a key — it calls every component's OnGUI once a frame,
// after the world and the UI are drawn, and draws the controls they made on top. Headless it
// does all of that but the drawing, so the overlay's logic can be tested. A game run headless
// (buildDrawData off) does not even lay the controls out in frames where the pointer can do
// nothing to them: OnGUI still runs and the controls answer as they would, for a fraction of the
// cost of an ImGui frame.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"

struct ImGuiContext;

namespace engine {

class GuiRenderer;

struct DebugOverlayOptions {
  bool enabled = false;             // on from the start
  bool draw = false;                // draw with OpenGL into the game window's context
  // Off: frames with no button, wheel or touch at work skip ImGui (LastVertexCount() is then 0).
  bool buildDrawData = true;
  KeyCode toggleKey = KeyCode::F1;  // KeyCode::None: no key toggles it
  // The overlay's font (ImGui's small built-in one when the file is missing).
  std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

class DebugOverlay final : public EngineSystem {
 public:
  explicit DebugOverlay(const DebugOverlayOptions& options = {});
  ~DebugOverlay() override;

  // The running engine's overlay, or nullptr.
  static DebugOverlay* Current();

  const char* SystemName() const override { return "Debug overlay"; }
  void Render() override;
  void Shutdown() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // Whether it draws on screen (a GL context was there to draw into).
  bool Draws() const { return m_draws; }
  // Vertices of the last overlay frame (0 when nothing was made): what would reach the screen.
  int LastVertexCount() const { return m_lastVertices; }

 private:
  void FeedInput();
  // Whether a button, the wheel or a touch is at work, or a control is still held.
  bool PointerAtWork() const;

  DebugOverlayOptions m_options;
  ImGuiContext* m_context = nullptr;
  std::unique_ptr<GuiRenderer> m_renderer;
  bool m_enabled = false;
  bool m_draws = false;
  bool m_builtAFrame = false;     // an ImGui frame was made
  bool m_buttonDownSeen = false;  // the last ImGui frame was given a mouse button down
  int m_lastVertices = 0;
};

}  // namespace engine
