// make_icon: writes the game's desktop icon, a 256x256 PNG cut from the cover art's poster (the
// lead bomber climbing out of the sun over the sea), so the icon follows the poster's recipe
// whenever that changes. The build runs it; `cmake --install` installs what it wrote.
//
//   make_icon <out.png>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "ui/CovertArt.h"

namespace {

constexpr int c_Size = 256;
// The square of the poster the icon shows, in poster pixels: the full height, from the lead
// bomber's wing tip to just past the sun.
constexpr float c_CropLeft = 110.0f;
constexpr float c_CornerRadius = 28.0f;  // icon pixels; the corners outside are transparent
constexpr int c_Samples = 3;             // per side and icon pixel, for a smooth reduction

// How much of icon pixel (x, y) lies inside the rounded square (0..1, from 4x4 samples).
float CornerCoverage(int x, int y) {
  const float r = c_CornerRadius;
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f;
      const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
      const float dx = std::max({r - px, px - (c_Size - r), 0.0f});
      const float dy = std::max({r - py, py - (c_Size - r), 0.0f});
      if (dx * dx + dy * dy <= r * r) ++inside;
    }
  }
  return static_cast<float>(inside) / 16.0f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon <out.png>\n");
    return 2;
  }
  const std::shared_ptr<engine::Sprite> poster = CovertArt::PosterSprite();
  const engine::Texture* texture = poster ? poster->GetTexture() : nullptr;
  if (!texture) {
    std::fprintf(stderr, "make_icon: the cover art drew no poster\n");
    return 1;
  }
  const float side = static_cast<float>(texture->Height());
  const float scale = side / static_cast<float>(c_Size);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c_Size * c_Size * 4));
  for (int y = 0; y < c_Size; ++y) {
    for (int x = 0; x < c_Size; ++x) {
      float r = 0, g = 0, b = 0;
      for (int sy = 0; sy < c_Samples; ++sy) {
        for (int sx = 0; sx < c_Samples; ++sx) {
          const float px = c_CropLeft + (static_cast<float>(x) + (sx + 0.5f) / c_Samples) * scale;
          const float py = (static_cast<float>(y) + (sy + 0.5f) / c_Samples) * scale;
          const engine::Color c = texture->GetPixelBilinear(px / static_cast<float>(texture->Width()), py / side);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      const float n = static_cast<float>(c_Samples * c_Samples);
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      std::uint8_t* out = &rgba[static_cast<std::size_t>((y * c_Size + x) * 4)];
      out[0] = byte(r / n);
      out[1] = byte(g / n);
      out[2] = byte(b / n);
      out[3] = byte(CornerCoverage(x, y));
    }
  }
  if (!engine::ImageFile::WritePng(argv[1], c_Size, c_Size, 4, rgba.data())) return 1;
  return 0;
}
