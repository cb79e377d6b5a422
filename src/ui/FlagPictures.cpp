#include "ui/FlagPictures.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Texture.h"

using engine::Color32;

namespace {

constexpr int c_Rim = 3;  // pixels of dark frame round every flag

const Color32 c_Frame{30, 33, 41, 255};
const Color32 c_White{245, 242, 234, 255};
const Color32 c_Red{200, 32, 46, 255};
const Color32 c_Blue{0, 57, 150, 255};
const Color32 c_Navy{1, 33, 105, 255};
const Color32 c_Black{20, 20, 20, 255};
const Color32 c_Gold{255, 206, 0, 255};
const Color32 c_Green{0, 140, 69, 255};
const Color32 c_Yellow{252, 196, 0, 255};

// The colour at (u, v) inside the frame, u across 0..1 from the left, v down 0..1 from the top.
using Pattern = Color32 (*)(float u, float v);

Color32 Horizontal(float v, Color32 top, Color32 middle, Color32 bottom) {
  return v < 1.0f / 3.0f ? top : (v < 2.0f / 3.0f ? middle : bottom);
}
Color32 Vertical(float u, Color32 left, Color32 middle, Color32 right) {
  return u < 1.0f / 3.0f ? left : (u < 2.0f / 3.0f ? middle : right);
}

Color32 Germany(float, float v) { return Horizontal(v, c_Black, c_Red, c_Gold); }
Color32 Russia(float, float v) { return Horizontal(v, c_White, c_Blue, c_Red); }
Color32 France(float u, float) { return Vertical(u, c_Blue, c_White, c_Red); }
Color32 Italy(float u, float) { return Vertical(u, c_Green, c_White, c_Red); }
// Red, a yellow band twice as wide, red.
Color32 Spain(float, float v) { return v < 0.25f || v >= 0.75f ? c_Red : c_Yellow; }

// The Union Flag, simplified for a button: navy field, white saltire with a thinner red one, and
// the white-edged red cross over them. Distances are in flag heights so the arms keep their width.
Color32 Union(float u, float v) {
  const float aspect = static_cast<float>(FlagPictures::c_Width) / static_cast<float>(FlagPictures::c_Height);
  const float x = (u - 0.5f) * aspect;  // flag heights from the middle
  const float y = v - 0.5f;
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  if (ax < 0.10f || ay < 0.10f) return c_Red;
  if (ax < 0.17f || ay < 0.17f) return c_White;
  // Distance from the diagonals running corner to corner.
  const float slope = 1.0f / aspect;
  const float diagonal = std::fabs(ay - ax * slope) / std::sqrt(1.0f + slope * slope);
  if (diagonal < 0.04f) return c_Red;
  if (diagonal < 0.10f) return c_White;
  return c_Navy;
}

Pattern PatternOf(std::string_view code) {
  if (code == "en") return Union;
  if (code == "de") return Germany;
  if (code == "fr") return France;
  if (code == "es") return Spain;
  if (code == "it") return Italy;
  if (code == "ru") return Russia;
  return nullptr;
}

}  // namespace

std::shared_ptr<engine::Texture> FlagPictures::Generate(std::string_view name) {
  constexpr std::string_view prefix = "Flag_";
  if (name.substr(0, prefix.size()) != prefix) return nullptr;
  const Pattern pattern = PatternOf(name.substr(prefix.size()));
  if (!pattern) return nullptr;
  std::vector<Color32> pixels(static_cast<std::size_t>(c_Width) * c_Height);
  const float inner_w = static_cast<float>(c_Width - 2 * c_Rim);
  const float inner_h = static_cast<float>(c_Height - 2 * c_Rim);
  for (int row = 0; row < c_Height; ++row) {
    const int fromTop = c_Height - 1 - row;  // the buffer starts at the bottom row
    for (int column = 0; column < c_Width; ++column) {
      Color32& pixel = pixels[static_cast<std::size_t>(row) * c_Width + column];
      if (column < c_Rim || column >= c_Width - c_Rim || fromTop < c_Rim || fromTop >= c_Height - c_Rim) {
        pixel = c_Frame;
        continue;
      }
      // Sampled at the pixel's middle, so the bands split evenly on either side.
      pixel = pattern((static_cast<float>(column - c_Rim) + 0.5f) / inner_w,
                      (static_cast<float>(fromTop - c_Rim) + 0.5f) / inner_h);
    }
  }
  return engine::GeneratedPictures::MakeTexture(std::string(name), c_Width, c_Height, pixels,
                                                engine::TextureWrapMode::Clamp);
}

void FlagPictures::Register(engine::Resources& resources) {
  engine::GeneratedPictures::RegisterFolder(resources, c_Folder, Generate);
}
