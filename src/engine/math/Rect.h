// An axis-aligned 2-D rectangle: UI layout, screen regions, viewports, texture areas.
// (x, y) is the minimum corner; with the engine's bottom-left screen origin that is the
// bottom-left corner. Width and height may be negative (an inverted rect); most queries assume not.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // --- Edges and corners. The lower-case names mirror the fields they derive from. -------
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Move one edge and keep the opposite one where it is (so the size changes).
  constexpr void SetXMin(float v) {
    width += x - v;
    x = v;
  }
  constexpr void SetYMin(float v) {
    height += y - v;
    y = v;
  }
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }
  // Keep the size and move the rect so its centre is c.
  constexpr void SetCenter(const Vector2& c) {
    x = c.x - width * 0.5f;
    y = c.y - height * 0.5f;
  }

  // True if p is inside: the minimum edges count as inside, the maximum edges do not, so
  // rects that tile a plane never both contain a point on their shared edge.
  constexpr bool Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // True if the interiors overlap (rects that only touch along an edge do not).
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  // The point at normalised coordinates (0..1 on each axis, clamped) inside r.
  static constexpr Vector2 NormalizedToPoint(const Rect& r, const Vector2& normalized) {
    return {Mathf::Lerp(r.xMin(), r.xMax(), normalized.x), Mathf::Lerp(r.yMin(), r.yMax(), normalized.y)};
  }
  // Where p lies in r as normalised coordinates, clamped to 0..1 (a zero-size axis gives 0).
  static constexpr Vector2 PointToNormalized(const Rect& r, const Vector2& p) {
    return {Mathf::InverseLerp(r.xMin(), r.xMax(), p.x), Mathf::InverseLerp(r.yMin(), r.yMax(), p.y)};
  }

  // Exact comparison: rects are layout data, not results of long arithmetic.
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
