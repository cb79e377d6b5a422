#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// Pictures drawn in code from shapes: signed distances to a few primitives, and layers of them
// shaded into pixels with a one-pixel soft edge. Picture units span −1..1 along the longer side.
namespace ShapePictures {

// Signed distances in picture units; negative inside.
float Circle(Vector2 p, float r);
// A box of half-size `half` whose corners are rounded by `round`.
float Box(Vector2 p, Vector2 half, float round = 0.0f);
// A stroke of half-width `width` from a to b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float width);
// A triangle by its three corners (any winding).
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c);

using Shape = std::function<float(Vector2)>;

// One layer of a picture: a shape's fill, and an outline band of `rimWidth` units around its edge.
struct Layer {
  Shape shape;
  Color fill;
  Color rim;
  float rimWidth = 0.0f;
};

// `top` composited over `under` (straight alpha).
Color Over(const Color& top, const Color& under);

// The colour at `p` of `layers` (back to front), `pixel` picture units to a pixel.
Color Shade(const std::vector<Layer>& layers, Vector2 p, float pixel);

// The whole picture, bottom row first, sampled at pixel centres; the longer side spans −1..1 so
// that shapes keep square units.
std::vector<Color32> Draw(const std::vector<Layer>& layers, int width, int height);

}  // namespace ShapePictures
}  // namespace engine
