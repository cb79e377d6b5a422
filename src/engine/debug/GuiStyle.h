// GuiStyle: how an immediate-mode control looks — font size, text colour, face colours and text
// placement. Start from Button(), Label() or Box() and change what differs.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

struct GuiStyle {
  enum class e_Alignment : std::uint8_t { UpperLeft, MiddleLeft, MiddleCenter };

  float fontSize = 14.0f;  // pixels
  Color textColor = Color::White();
  // The face; a fully transparent normal colour draws none.
  Color normal = Color::Clear();
  Color hover = Color::Clear();
  Color active = Color::Clear();
  e_Alignment alignment = e_Alignment::UpperLeft;
  bool wordWrap = false;
  float padding = 4.0f;  // pixels between the rectangle's edge and its text

  static GuiStyle Button();
  static GuiStyle Label();
  static GuiStyle Box();
};

inline GuiStyle GuiStyle::Button() {
  GuiStyle s;
  s.normal = Color(0.22f, 0.24f, 0.28f, 0.9f);
  s.hover = Color(0.32f, 0.35f, 0.42f, 0.95f);
  s.active = Color(0.15f, 0.16f, 0.19f, 1.0f);
  s.alignment = e_Alignment::MiddleCenter;
  return s;
}

inline GuiStyle GuiStyle::Label() {
  GuiStyle s;
  s.wordWrap = true;
  s.padding = 0.0f;
  return s;
}

inline GuiStyle GuiStyle::Box() {
  GuiStyle s;
  s.normal = s.hover = s.active = Color(0.0f, 0.0f, 0.0f, 0.55f);
  s.alignment = e_Alignment::UpperLeft;
  return s;
}

}  // namespace engine
