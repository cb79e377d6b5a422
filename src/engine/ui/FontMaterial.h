// FontMaterial: a look for text drawn with a signed-distance font — an outline and a drop
// shadow — loaded by name like a font ("Fonts/Komika Axis SDF Drop"; the table in
// assets/Fonts/FontTable.json defines them). A Text without one draws plain.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

struct FontMaterial {
  std::string name;
  // Outline around each glyph, in em (0.05 is a twentieth of the font size), and its colour.
  float outlineWidth = 0.0f;
  Color outlineColor = Color::Black();
  // Shadow offset in em (x right, y up; (0.05, -0.05) falls down and right), colour (alpha 0:
  // no shadow).
  Vector2 shadowOffset{0.0f, 0.0f};
  Color shadowColor = Color::Clear();

  const std::string& Name() const { return name; }
};

}  // namespace engine
