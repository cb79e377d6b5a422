// UiDrawList: what the user-interface toolkit hands the renderer each frame — screen-space
// triangles in pixels (bottom-left origin) with a texture and a drawing mode per command.
// The UI builds one list per canvas, in sorting order; the renderer draws them after the world.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

struct UiVertex {
  Vector2 position;  // pixels, origin at the bottom-left of the screen
  Vector2 uv;
  Color32 color;     // tint, alpha already multiplied by canvas-group alpha
};

enum class UiDrawMode : std::uint8_t {
  Textured,  // texture (or plain white when none) times the vertex colour
  SdfText,   // single-channel signed-distance glyph atlas: coverage from the distance
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  // nullptr: a plain white texture
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  UiDrawMode mode = UiDrawMode::Textured;
  // SdfText only: distance in atlas texels the edge is softened over, an outline width (atlas
  // texels outwards from the edge, at most sdfSpread) and colour, and a drop-shadow offset
  // (pixels) and colour (alpha 0: none).
  // The atlas holds 0.5 on the outline, rising inwards; `sdfSpread` texels of distance take
  // the value from 0.5 to 1 (so one unit of value is 2 × sdfSpread texels).
  float sdfSpread = 6.0f;
  float sdfSoftness = 0.5f;
  float outlineWidth = 0.0f;
  Color32 outlineColor{0, 0, 0, 0};
  Vector2 shadowOffset{0.0f, 0.0f};
  Color32 shadowColor{0, 0, 0, 0};
  // Scissor rectangle in pixels (masks and scroll views); `clipped` false draws everywhere.
  bool clipped = false;
  Rect clip;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  int sortingOrder = 0;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace engine
