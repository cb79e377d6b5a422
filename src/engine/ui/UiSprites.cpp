/*
 * Paints the toolkit's built-in sprites from formulas, with no image files. A resource path that
 * starts with the prefix has it cut off, and the rest picks a shape in Make. Draw then runs that
 * shape's lambda once per pixel centre, where a signed distance becomes alpha through Coverage.
 * Nothing is kept between calls here, so each Make of a known name builds a new texture and
 * sprite.
 */
#include "engine/ui/UiSprites.h"

#include <cmath>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Coverage of a shape whose signed distance (pixels, negative inside) is `d`.
float Coverage(float d) { return Mathf::Clamp01(0.5f - d); }

float RoundedBoxDistance(float x, float y, float w, float h, float radius) {
  // Measures from an inner box shrunk by the radius, then subtracts the radius to round the
  // corners. With w = h = 32 and radius 8, the corner pixel (0.5, 0.5) gives qx = qy = 7.5 and a
  // distance of about 2.6, so it is clear; the edge pixel (16, 0.5) gives -0.5, fully opaque.
  const float qx = Mathf::Abs(x - w * 0.5f) - (w * 0.5f - radius);
  const float qy = Mathf::Abs(y - h * 0.5f) - (h * 0.5f - radius);
  const float ox = Mathf::Max(qx, 0.0f);
  const float oy = Mathf::Max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + Mathf::Min(Mathf::Max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  // Clamping holds the nearest point on the segment, which rounds the stroke's ends. The two ends
  // must differ, or this divides by zero.
  const float t = Mathf::Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
  const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
  return std::sqrt(dx * dx + dy * dy);
}

template <typename F>
std::shared_ptr<Sprite> Draw(int size, const Vector4& border, F&& pixel) {
  auto texture = std::make_shared<Texture>(size, size, TextureFormat::RGBA8, false);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  std::vector<Color32> pixels(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      pixels[static_cast<std::size_t>(y * size + x)] =
          pixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x, y);
    }
  }
  texture->SetPixels32(pixels.data());
  texture->Apply();
  return std::make_shared<Sprite>(texture, Rect(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)),
                                  Vector2(0.5f, 0.5f), 100.0f, border);
}

Color32 White(float alpha) {
  // The colour stays white even at zero alpha, so filtering does not darken the edges.
  return Color32(255, 255, 255, static_cast<std::uint8_t>(Mathf::Clamp01(alpha) * 255.0f + 0.5f));
}

}  // namespace

std::shared_ptr<Sprite> UiSprites::Make(std::string_view name) {
  std::shared_ptr<Sprite> sprite;
  if (name == "RoundedBox") {
    sprite = Draw(32, Vector4(10, 10, 10, 10), [](float x, float y, int, int) {
      return White(Coverage(RoundedBoxDistance(x, y, 32.0f, 32.0f, 8.0f)));
    });
  } else if (name == "Frame") {
    sprite = Draw(32, Vector4(10, 10, 10, 10), [](float x, float y, int, int) {
      const float d = RoundedBoxDistance(x, y, 32.0f, 32.0f, 8.0f);
      // The second factor cuts out the inside: alpha is full from d = -0.5 to -2 and gone by -3.
      // The border of 10 holds the whole corner, so slicing stretches only straight edges.
      return White(Coverage(d) * Coverage(-d - 2.5f));
    });
  } else if (name == "FocusRing") {
    // The keyboard focus mark: a bolder frame than "Frame", to read at a glance on any colour.
    sprite = Draw(32, Vector4(10, 10, 10, 10), [](float x, float y, int, int) {
      const float d = RoundedBoxDistance(x, y, 32.0f, 32.0f, 8.0f);
      return White(Coverage(d) * Coverage(-d - 4.0f));
    });
  } else if (name == "Paper") {
    // A sheet with rounded corners and a slightly darker, worn rim. No grain: nine-slicing
    // stretches the middle, and any texture there would smear into blotches.
    sprite = Draw(64, Vector4(16, 16, 16, 16), [](float x, float y, int, int) {
      const float d = RoundedBoxDistance(x, y, 64.0f, 64.0f, 6.0f);
      const float rim = Mathf::Clamp01(1.0f + d / 10.0f);  // 1 at the edge, 0 ten pixels in
      // Squaring keeps the shade near the edge: five pixels in, rim is 0.5 and v is 247, against
      // 222 at d = 0.
      const float shade = 1.0f - 0.13f * rim * rim;
      const auto v = static_cast<std::uint8_t>(shade * 255.0f + 0.5f);
      return Color32(v, v, v, static_cast<std::uint8_t>(Coverage(d) * 255.0f + 0.5f));
    });
  } else if (name == "Knob") {
    sprite = Draw(32, Vector4(), [](float x, float y, int, int) {
      const float dx = x - 16.0f, dy = y - 16.0f;
      return White(Coverage(std::sqrt(dx * dx + dy * dy) - 14.5f));
    });
  } else if (name == "Checkmark") {
    sprite = Draw(32, Vector4(), [](float x, float y, int, int) {
      const float d =
          Mathf::Min(SegmentDistance(x, y, 6.0f, 17.0f, 13.0f, 9.0f), SegmentDistance(x, y, 13.0f, 9.0f, 26.0f, 25.0f));
      return White(Coverage(d - 3.0f));
    });
  } else if (name == "ArrowDown") {
    sprite = Draw(32, Vector4(), [](float x, float y, int, int) {
      // A triangle pointing down: corners (6, 24), (26, 24) and the tip (16, 8).
      constexpr float n = 18.8680f;  // length of the edge normals (16, 10)
      const float top = y - 24.0f;
      const float left = ((x - 6.0f) * -16.0f + (y - 24.0f) * -10.0f) / n;
      const float right = ((x - 16.0f) * 16.0f + (y - 8.0f) * -10.0f) / n;
      // The largest of the three edge distances is negative only inside all three edges.
      return White(Coverage(Mathf::Max(top, Mathf::Max(left, right))));
    });
  }
  if (sprite) sprite->SetName(std::string(name));
  return sprite;
}

void UiSprites::RegisterResources(Resources& resources) {
  resources.RegisterGenerator<Sprite>({}, [](const std::string&, const std::string& path) -> std::shared_ptr<Sprite> {
    // A path shorter than the prefix simply compares unequal, so substr is reached only when the
    // prefix is there.
    if (path.compare(0, c_Prefix.size(), c_Prefix) != 0) return nullptr;
    return Make(std::string_view(path).substr(c_Prefix.size()));
  });
}

}  // namespace engine
