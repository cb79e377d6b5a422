/*
 * Rasterises layered shapes on the CPU. Draw turns each pixel centre into picture units and asks
 * Shade for its colour; Shade evaluates every layer's signed distance there, turns it into
 * coverage and stacks the results with Over. The distance functions are the building blocks for a
 * layer's shape, and nothing is kept between calls.
 */
#include "engine/render/ShapePictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"

namespace engine::ShapePictures {

float Circle(Vector2 p, float r) { return p.Magnitude() - r; }

// Shrinks the box by round, measures the distance to that, then takes round off again, which
// curves the corners. With half (1, 1), round 0.25 and p (1, 0), q is (0.25, -0.75), so the result
// is 0.25 + 0 - 0.25 = 0: on the edge.
float Box(Vector2 p, Vector2 half, float round) {
  const Vector2 q(std::fabs(p.x) - half.x + round, std::fabs(p.y) - half.y + round);
  const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
  return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float width) {
  const Vector2 pa = p - a, ba = b - a;
  // Position of the nearest point along the stroke, clamped so that the ends come out round. The
  // points a and b must differ, as the squared length is the divisor.
  const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
  return (pa - ba * h).Magnitude() - width;
}

float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  auto edge = [&](Vector2 e0, Vector2 e1) {
    const Vector2 e = e1 - e0, w = p - e0;
    return (w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e))).Magnitude();
  };
  const float dist = std::min({edge(a, b), edge(b, c), edge(c, a)});
  auto side = [&](Vector2 e0, Vector2 e1) { return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x); };
  const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  // The point is inside when it lies on the same side of all three edges; accepting either sign is
  // what makes the winding irrelevant.
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -dist : dist;
}

Color Over(const Color& top, const Color& under) {
  const float a = top.a + under.a * (1.0f - top.a);
  // Nothing visible in either colour: return before mix would divide by zero.
  if (a <= 0.0f) return Color(0.0f, 0.0f, 0.0f, 0.0f);
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return Color(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a);
}

Color Shade(const std::vector<Layer>& layers, Vector2 p, float pixel) {
  Color result(0.0f, 0.0f, 0.0f, 0.0f);
  for (const Layer& layer : layers) {
    const float d = layer.shape(p);
    // Coverage with a one-pixel soft edge, for the fill and for the rim band outside it.
    const float fillCover = Mathf::Clamp01(0.5f - d / pixel);
    if (layer.rimWidth > 0.0f && layer.rim.a > 0.0f) {
      // Cover of the shape grown by rimWidth, less the fill's own cover, leaves just the band
      // outside the edge.
      const float rimCover = Mathf::Clamp01(0.5f - (d - layer.rimWidth) / pixel) - fillCover;
      Color rim = layer.rim;
      rim.a *= Mathf::Clamp01(rimCover);
      result = Over(rim, result);
    }
    Color fill = layer.fill;
    fill.a *= fillCover;
    result = Over(fill, result);
  }
  return result;
}

std::vector<Color32> Draw(const std::vector<Layer>& layers, int width, int height) {
  // Half the longer side serves both axes. For 200 × 100 it is 100, so a pixel is 0.01 units, x
  // runs from -0.995 to 0.995 and y from -0.495 to 0.495.
  const float span = static_cast<float>(std::max(width, height)) / 2.0f;
  const float pixel = 1.0f / span;
  std::vector<Color32> pixels(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Vector2 p((static_cast<float>(x) + 0.5f - width / 2.0f) / span,
                      (static_cast<float>(y) + 0.5f - height / 2.0f) / span);
      pixels[static_cast<std::size_t>(y * width + x)] = Color32(Shade(layers, p, pixel));
    }
  }
  return pixels;
}

}  // namespace engine::ShapePictures
