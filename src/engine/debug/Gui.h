// Gui: the debug overlay's immediate-mode controls, called from Component::OnGUI: a control is
// drawn and answered in the same call, each frame it is wanted. The overlay must be enabled
// (DebugOverlay), otherwise OnGUI is not called at all.
//
// Rectangles here are pixels from the TOP-left corner of the screen, y growing downward, the
// way a list of debug buttons is laid out top to bottom (the rest of the engine counts from the
// bottom-left).
//
// Contents: controls · tints · queries.
#pragma once

#include <string_view>

#include "engine/debug/GuiStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Gui {
 public:
  // --- Controls -----------------------------------------------------------------------------
  // True in the frame a click on it is released (pressed and released over it).
  static bool Button(const Rect& rect, std::string_view text);
  static bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
  // Text in the rectangle (wrapped to its width, cut at its edges).
  static void Label(const Rect& rect, std::string_view text);
  static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
  // A face with optional text, taking no clicks.
  static void Box(const Rect& rect, std::string_view text = {});
  static void Box(const Rect& rect, std::string_view text, const GuiStyle& style);
  // A scroll bar over `topValue`..`bottomValue` whose thumb covers `size` of it; returns the
  // value (the thumb's top, topValue..bottomValue − size) after this frame's dragging.
  static float VerticalScrollbar(const Rect& rect, float value, float size, float topValue, float bottomValue);
  static float HorizontalScrollbar(const Rect& rect, float value, float size, float leftValue, float rightValue);

  // --- Tints (multiplied in; white is none). Reset to white at the start of every frame. ----
  static Color GetColor();  // everything
  static void SetColor(const Color& color);
  static Color ContentColor();  // text
  static void SetContentColor(const Color& color);
  static Color BackgroundColor();  // faces
  static void SetBackgroundColor(const Color& color);

  // --- Queries --------------------------------------------------------------------------------
  // Whether the pointer was over (or dragging) a control in the last overlay frame, so game
  // code can leave that click alone.
  static bool IsPointerOverGui();
  // Inside an OnGUI pass of an enabled overlay.
  static bool InPass();

 private:
  friend class DebugOverlay;
  // The overlay opens a pass around the OnGUI calls of one frame.
  static void BeginPass();
  static void EndPass();
  // A pass without ImGui, for frames where no button is down, nothing scrolls and no control is
  // held: nothing can be clicked or dragged, and the pointer (top-down pixels; `present` false:
  // none) is over the GUI when it is inside a control's rectangle, as ImGui would find.
  static void BeginBlindPass(bool present, const Vector2& pointer);
  // Whether a control was held (pressed and not let go) at the end of the last ImGui pass.
  static bool AnyControlHeld();
  // A new overlay starts afresh (tints, what was already reported).
  static void Reset();
};

}  // namespace engine
