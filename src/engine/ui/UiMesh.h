// UiMesh: the triangles one UI graphic draws, in its RectTransform's local space (units, pivot
// at the origin), split into sections by texture and drawing mode. The canvas transforms them
// to screen pixels and appends them to its draw list each frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Texture;

struct UiMesh {
  struct Section {
    const Texture* texture = nullptr;  // nullptr: plain white
    UiDrawMode mode = UiDrawMode::Textured;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Section> sections;

  void Clear() {
    vertices.clear();
    indices.clear();
    sections.clear();
  }
  bool Empty() const { return indices.empty(); }

  // Later triangles go into a section with this texture and mode (a new one when it differs
  // from the last).
  void UseTexture(const Texture* texture, UiDrawMode mode = UiDrawMode::Textured) {
    if (!sections.empty() && sections.back().texture == texture && sections.back().mode == mode) return;
    if (!sections.empty() && sections.back().indexCount == 0) {
      sections.back().texture = texture;
      sections.back().mode = mode;
      return;
    }
    sections.push_back(Section{texture, mode, static_cast<std::uint32_t>(indices.size()), 0});
  }

  std::uint32_t AddVertex(const Vector2& position, const Vector2& uv, const Color32& color) {
    vertices.push_back(UiVertex{position, uv, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (sections.empty()) UseTexture(nullptr);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    sections.back().indexCount += 3;
  }
  // Corners bottom-left, top-left, top-right, bottom-right (clockwise, the engine's front face).
  void AddQuad(const Vector2 (&positions)[4], const Vector2 (&uvs)[4], const Color32& color) {
    const std::uint32_t first = AddVertex(positions[0], uvs[0], color);
    AddVertex(positions[1], uvs[1], color);
    AddVertex(positions[2], uvs[2], color);
    AddVertex(positions[3], uvs[3], color);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
  }
  void AddQuad(const Rect& position, const Rect& uv, const Color32& color) {
    const Vector2 p[4] = {{position.xMin(), position.yMin()},
                          {position.xMin(), position.yMax()},
                          {position.xMax(), position.yMax()},
                          {position.xMax(), position.yMin()}};
    const Vector2 t[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    AddQuad(p, t, color);
  }
};

}  // namespace engine
