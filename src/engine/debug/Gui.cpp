#include "engine/debug/Gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct PassState {
  bool inPass = false;
  bool pointerOverGui = false;
  bool held = false;  // an item was active at the end of the last ImGui pass
  // A blind pass (no ImGui frame): the pointer, and whether it is over a control this pass and
  // was in the last one (ImGui counts an item hovered in the frame before as still over the GUI).
  bool blind = false;
  bool pointerPresent = false;
  Vector2 pointer;
  bool hoveredNow = false;
  bool hoveredBefore = false;
  bool reportedOutside = false;
  int nextId = 0;  // controls are told apart by call order, as immediate-mode layouts are
  Color color = Color::White();
  Color content = Color::White();
  Color background = Color::White();
};

PassState& State() {
  static PassState state;
  return state;
}

// Gate for each control. Outside a pass it warns once, until Reset clears the flag. An empty
// rectangle is refused silently and takes no id.
bool Ready(const Rect& rect) {
  PassState& s = State();
  if (!s.inPass) {
    if (!s.reportedOutside) Log::Warning("Gui: controls only work inside OnGUI while the debug overlay is on");
    s.reportedOutside = true;
    return false;
  }
  return rect.width > 0.0f && rect.height > 0.0f;
}

ImU32 ToImGui(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
// Multiplies per channel, so white leaves a colour unchanged.
Color Tint(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

void DrawFace(const Rect& rect, const Color& face) {
  const Color tinted = Tint(Tint(face, State().background), State().color);
  if (tinted.a <= 0.0f) return;
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.xMax(), rect.yMax()), ToImGui(tinted),
                                            3.0f);
}

void DrawText(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (text.empty()) return;
  ImFont* font = ImGui::GetFont();
  const float inner = std::max(0.0f, rect.width - 2.0f * style.padding);
  // ImGui takes a wrap width of 0 as no wrapping.
  const float wrap = style.wordWrap ? inner : 0.0f;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const ImVec2 size = font->CalcTextSizeA(style.fontSize, FLT_MAX, wrap, begin, end);
  ImVec2 at(rect.x + style.padding, rect.y + style.padding);
  // Every alignment but UpperLeft centres vertically: text 14 high in a rectangle at y 10 with
  // height 30 starts at 18. Only MiddleCenter also centres across; the others keep the left
  // padding.
  if (style.alignment != GuiStyle::e_Alignment::UpperLeft) at.y = rect.y + (rect.height - size.y) * 0.5f;
  if (style.alignment == GuiStyle::e_Alignment::MiddleCenter) at.x = rect.x + (rect.width - size.x) * 0.5f;
  const Color color = Tint(Tint(style.textColor, State().content), State().color);
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec4 clip(rect.x, rect.y, rect.xMax(), rect.yMax());
  // The text is data (never a format pattern) and is cut at the rectangle.
  list->AddText(font, style.fontSize, ImVec2(std::floor(at.x), std::floor(at.y)), ToImGui(color), begin, end, wrap,
                &clip);
}

// A blind pass: ImGui's hover test of an item (its rectangle, right and bottom edges excluded).
void BlindHover(const Rect& rect) {
  PassState& s = State();
  if (s.pointerPresent && s.pointer.x >= rect.x && s.pointer.y >= rect.y && s.pointer.x < rect.xMax() &&
      s.pointer.y < rect.yMax()) {
    s.hoveredNow = true;
  }
}

// An invisible ImGui button over the rectangle: ImGui keeps track of hover, press and release.
bool Interact(const Rect& rect, bool* hovered, bool* held, bool* activated, ImGuiID* id = nullptr) {
  // The number keeps apart buttons that share the label "##c". It follows call order, so a
  // clickable control added or dropped earlier in the pass shifts the ids of those after it.
  ImGui::PushID(State().nextId++);
  // Must be taken before PopID, while the pushed number is still part of the id.
  if (id) *id = ImGui::GetID("##c");
  ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
  const bool clicked = ImGui::InvisibleButton("##c", ImVec2(rect.width, rect.height));
  *hovered = ImGui::IsItemHovered();
  *held = ImGui::IsItemActive();
  *activated = ImGui::IsItemActivated();
  ImGui::PopID();
  return clicked;
}

// Thumb and dragging shared by both scroll bars, along one axis.
float Scroll(const Rect& rect, bool vertical, float value, float size, float first, float last) {
  bool hovered = false, held = false, activated = false;
  ImGuiID id = 0;
  Interact(rect, &hovered, &held, &activated, &id);
  const float range = last - first;
  const float span = std::fabs(range);
  // The visible share of the range sets the thumb: size 20 of a span of 100 on a 200 pixel track
  // gives 40 pixels. An empty span fills the track.
  const float thumbShare = span > 0.0f ? std::clamp(std::fabs(size) / span, 0.0f, 1.0f) : 1.0f;
  const float start = vertical ? rect.y : rect.x;
  const float length = vertical ? rect.height : rect.width;
  // At least 10 pixels so it can be grabbed, but never longer than the track.
  const float thumb = std::min(length, std::max(length * thumbShare, 10.0f));
  const float travel = length - thumb;
  // Signed, so reversed bars work: 0 to 100 with size 20 reaches 80, and 100 to 0 reaches -80.
  const float reach = range - (range < 0.0f ? -std::fabs(size) : std::fabs(size));  // first .. last − size
  // Clamped for drawing only; a value outside the range is returned unchanged until the user
  // drags.
  float t = reach != 0.0f ? std::clamp((value - first) / reach, 0.0f, 1.0f) : 0.0f;
  // Travel is 0 when the thumb fills the track; the test avoids dividing by it and leaves the
  // value alone.
  if (held && travel > 0.0f) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    const float mouse = vertical ? m.y : m.x;
    ImGuiStorage* storage = ImGui::GetStateStorage();
    if (activated) {
      // Grabbed on the thumb: keep the grip. On the track: the thumb's middle jumps there.
      const float thumbStart = start + t * travel;
      const float grip = (mouse >= thumbStart && mouse <= thumbStart + thumb) ? mouse - thumbStart : thumb * 0.5f;
      // Kept in ImGui's storage under this control's id, because the grip has to last over the
      // frames of the drag.
      storage->SetFloat(id, grip);
    }
    // With the track at 0, travel 160 and grip 10, a mouse at 90 gives t = 0.5, which is value 40
    // for a reach of 80.
    t = std::clamp((mouse - storage->GetFloat(id, thumb * 0.5f) - start) / travel, 0.0f, 1.0f);
    value = first + t * reach;
  }
  const GuiStyle style = GuiStyle::Box();
  DrawFace(rect, style.normal);
  // Computed again after the drag, so the thumb is drawn at its new place in the same frame.
  const float thumbStart = start + t * travel;
  const Rect thumbRect = vertical ? Rect(rect.x + 2, thumbStart + 2, rect.width - 4, thumb - 4)
                                  : Rect(thumbStart + 2, rect.y + 2, thumb - 4, rect.height - 4);
  const GuiStyle button = GuiStyle::Button();
  DrawFace(thumbRect, held ? button.active : hovered ? button.hover : button.normal);
  return value;
}

}  // namespace

bool Gui::Button(const Rect& rect, std::string_view text) { return Button(rect, text, GuiStyle::Button()); }

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (!Ready(rect)) return false;
  if (State().blind) {
    BlindHover(rect);
    return false;
  }
  bool hovered = false, held = false, activated = false;
  const bool clicked = Interact(rect, &hovered, &held, &activated);
  DrawFace(rect, held ? style.active : hovered ? style.hover : style.normal);
  DrawText(rect, text, style);
  return clicked;
}

void Gui::Label(const Rect& rect, std::string_view text) { Label(rect, text, GuiStyle::Label()); }

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (!Ready(rect) || State().blind) return;
  DrawFace(rect, style.normal);
  DrawText(rect, text, style);
}

void Gui::Box(const Rect& rect, std::string_view text) { Box(rect, text, GuiStyle::Box()); }

void Gui::Box(const Rect& rect, std::string_view text, const GuiStyle& style) { Label(rect, text, style); }

float Gui::VerticalScrollbar(const Rect& rect, float value, float size, float topValue, float bottomValue) {
  if (!Ready(rect)) return value;
  if (State().blind) {
    BlindHover(rect);
    return value;
  }
  return Scroll(rect, true, value, size, topValue, bottomValue);
}

float Gui::HorizontalScrollbar(const Rect& rect, float value, float size, float leftValue, float rightValue) {
  if (!Ready(rect)) return value;
  if (State().blind) {
    BlindHover(rect);
    return value;
  }
  return Scroll(rect, false, value, size, leftValue, rightValue);
}

Color Gui::GetColor() { return State().color; }
void Gui::SetColor(const Color& color) { State().color = color; }
Color Gui::ContentColor() { return State().content; }
void Gui::SetContentColor(const Color& color) { State().content = color; }
Color Gui::BackgroundColor() { return State().background; }
void Gui::SetBackgroundColor(const Color& color) { State().background = color; }

bool Gui::IsPointerOverGui() { return State().pointerOverGui; }
bool Gui::InPass() { return State().inPass; }

void Gui::BeginPass() {
  PassState& s = State();
  s.blind = false;
  s.inPass = true;
  s.nextId = 0;
  s.color = s.content = s.background = Color::White();
}

void Gui::Reset() { State() = PassState{}; }

void Gui::BeginBlindPass(bool present, const Vector2& pointer) {
  BeginPass();
  PassState& s = State();
  s.blind = true;
  s.pointerPresent = present;
  s.pointer = pointer;
  s.hoveredNow = false;
}

bool Gui::AnyControlHeld() { return State().held; }

void Gui::EndPass() {
  PassState& s = State();
  s.inPass = false;
  if (s.blind) {
    s.pointerOverGui = s.hoveredNow || s.hoveredBefore;
    s.hoveredBefore = s.hoveredNow;
    s.blind = false;
    return;
  }
  // ImGui counts an item hovered this frame or the last as over the GUI (IsAnyItemHovered).
  // The last frame may have been a blind pass ImGui never saw, so the pass keeps that itself.
  const bool hovered = ImGui::GetCurrentContext()->HoveredId != 0;
  s.held = ImGui::IsAnyItemActive();
  s.pointerOverGui = hovered || s.hoveredBefore || s.held;
  s.hoveredBefore = hovered;
}

}  // namespace engine
