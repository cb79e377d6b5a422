#include "ui/AboutPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/ShapePictures.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace engine::ShapePictures;

namespace {

// Picture units: x spans −1..1, y about ±0.42 on the 384 × 160 sheet.

// Four feathers a side, the top one longest, fanning out and up from the roundel. Mirrored in x.
float Wings(Vector2 p) {
  const Vector2 q(std::fabs(p.x), p.y);
  struct Feather {
    Vector2 root, tip;
  };
  static const Feather feathers[] = {
      {{0.22f, 0.13f}, {0.94f, 0.30f}},
      {{0.22f, 0.05f}, {0.82f, 0.13f}},
      {{0.22f, -0.03f}, {0.69f, -0.03f}},
      {{0.22f, -0.11f}, {0.55f, -0.18f}},
  };
  float d = 1e9f;
  for (const Feather& f : feathers) d = std::min(d, Segment(q, f.root, f.tip, 0.042f));
  return d;
}

// A five-pointed star of outer radius r, one point up.
float Star(Vector2 p, float r) {
  const float inner = r * 0.42f;
  auto corner = [](float radius, float degrees) {
    const float a = degrees * Mathf::c_Deg2Rad;
    return Vector2(radius * std::cos(a), radius * std::sin(a));
  };
  float d = Circle(p, inner * 0.95f);
  for (int i = 0; i < 5; ++i) {
    const float tip = 90.0f + 72.0f * static_cast<float>(i);
    d = std::min(d, Triangle(p, corner(r, tip), corner(inner, tip - 36.0f), corner(inner, tip + 36.0f)));
  }
  return d;
}

const Color c_Gold(0.85f, 0.65f, 0.23f, 1.0f);
const Color c_Olive(0.34f, 0.40f, 0.18f, 1.0f);
const Color c_Navy(0.19f, 0.26f, 0.37f, 1.0f);
const Color c_Cream(0.96f, 0.93f, 0.85f, 1.0f);
const Color c_Rim(0.12f, 0.13f, 0.16f, 0.95f);
const Color c_None(0.0f, 0.0f, 0.0f, 0.0f);

std::vector<Layer> LogoLayers() {
  return {
      {Wings, c_Gold, c_Rim, 0.018f},
      // A thin highlight line along each feather, so the wings read as metal, not flat card.
      {[](Vector2 p) { return Wings(p + Vector2(0.0f, -0.012f)) + 0.03f; }, Color(1.0f, 0.9f, 0.6f, 0.6f), c_None,
       0.0f},
      {[](Vector2 p) { return Circle(p, 0.27f); }, c_Navy, c_Rim, 0.018f},
      {[](Vector2 p) { return Circle(p, 0.215f); }, c_Olive, c_Gold, 0.02f},
      {[](Vector2 p) { return Star(p - Vector2(0.0f, -0.01f), 0.16f); }, c_Cream, c_None, 0.0f},
  };
}

}  // namespace

std::shared_ptr<Texture> AboutPictures::Generate(std::string_view name) {
  if (name != "Logo") return nullptr;
  const std::vector<Color32> pixels = ShapePictures::Draw(LogoLayers(), c_LogoWidth, c_LogoHeight);
  return GeneratedPictures::MakeTexture("Logo", c_LogoWidth, c_LogoHeight, pixels, TextureWrapMode::Clamp);
}

void AboutPictures::Register(Resources& resources) { GeneratedPictures::RegisterFolder(resources, c_Folder, Generate); }
