#include "combat/FxTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// One texel: grey value and alpha, both 0..1.
struct Texel {
  float value = 1.0f;
  float alpha = 0.0f;
};
// x and y run 0..1 across the picture, y from the bottom.
using Shader = std::function<Texel(float x, float y)>;

struct Recipe {
  const char* name;
  int size;
  bool repeat;  // tiles along u (the trail atlas); the rest clamp
  Shader shade;
};

float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// Value noise on a grid that wraps every `period` cells, so a picture made from it tiles.
float Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int gx, int gy) { return Hash(((gx % period) + period) % period, ((gy % period) + period) % period, seed); };
  const float a = Mathf::Lerp(at(x0, y0), at(x0 + 1, y0), fx);
  const float b = Mathf::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return Mathf::Lerp(a, b, fy);
}

// Four octaves, 0..1; `cells` grid cells across the unit square at the first octave.
float Fbm(float x, float y, int cells, std::uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  int period = cells;
  for (int octave = 0; octave < 4; ++octave) {
    sum += weight * ValueNoise(x * static_cast<float>(period), y * static_cast<float>(period), period, seed + 17u * static_cast<std::uint32_t>(octave));
    total += weight;
    weight *= 0.5f;
    period *= 2;
  }
  return sum / total;
}

float Radius(float x, float y) {
  const float dx = x * 2.0f - 1.0f, dy = y * 2.0f - 1.0f;
  return std::sqrt(dx * dx + dy * dy);
}

Texel SoftDot(float x, float y) { return {1.0f, Smooth(1.0f - Radius(x, y))}; }

Texel Glow(float x, float y) {
  const float d = Mathf::Clamp01(1.0f - Radius(x, y));
  return {1.0f, d * d * d};
}

// A lumpy ball of smoke lit from above: the outline and the lumps come from noise, the top-left
// is lit and the bottom-right in shade, so overlapping puffs still read as a rolling cloud.
Texel Puff(float x, float y, std::uint32_t seed) {
  const float coarse = Fbm(x, y, 3, seed);
  const float fine = Fbm(x, y, 6, seed + 5u);
  const float d = Radius(x, y) + (coarse - 0.5f) * 0.6f;
  const float alpha = Smooth((1.0f - d) * 2.2f) * (0.75f + 0.25f * fine);
  const float light = 0.5f + 0.5f * Mathf::Clamp01(0.5f + (y - 0.5f) * 0.9f - (x - 0.5f) * 0.3f + (fine - 0.5f) * 0.9f);
  return {light, alpha};
}

// A streak along y (the motion of a stretched particle points up the picture): a hot thin core
// across x, brightest near the head.
Texel Spark(float x, float y) {
  const float across = std::fabs(x * 2.0f - 1.0f);
  const float core = std::exp(-across * across * 7.0f);
  const float along = Smooth(y * 4.0f) * Smooth((1.0f - y) * 8.0f) * (0.35f + 0.65f * y);
  return {1.0f, Mathf::Clamp01(core * along * 1.3f)};
}

// A star: a round hot core, four long rays and four short diagonal ones.
Texel Flare(float x, float y) {
  const float dx = x * 2.0f - 1.0f, dy = y * 2.0f - 1.0f;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float core = std::pow(Mathf::Clamp01(1.0f - d * 2.2f), 2.0f);
  const float halo = 0.35f * std::pow(Mathf::Clamp01(1.0f - d), 3.0f);
  const float fade = Mathf::Clamp01(1.0f - d);
  const float rays = (std::exp(-std::fabs(dx) * 40.0f) + std::exp(-std::fabs(dy) * 40.0f)) * fade * fade;
  const float u = (dx + dy) * 0.7071f, v = (dx - dy) * 0.7071f;
  const float fadeShort = Mathf::Clamp01(1.0f - d * 1.8f);
  const float diagonals = 0.6f * (std::exp(-std::fabs(u) * 50.0f) + std::exp(-std::fabs(v) * 50.0f)) * fadeShort * fadeShort;
  return {1.0f, Mathf::Clamp01(core + halo + rays + diagonals)};
}

// A burst of flame at a muzzle, for camera-facing cards turned at random: a white-hot core and
// seven soft tongues of uneven reach, so no two shots look alike and no edge is hard.
Texel MuzzleFlash(float x, float y) {
  static const float c_reach[7] = {0.95f, 0.55f, 0.8f, 0.62f, 0.9f, 0.5f, 0.72f};
  const float dx = x * 2.0f - 1.0f, dy = y * 2.0f - 1.0f;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float turn = std::atan2(dy, dx) / (2.0f * Mathf::c_PI) * 7.0f + 7.0f;
  const int i = static_cast<int>(std::floor(turn)) % 7;
  const float t = turn - std::floor(turn);
  // Each tongue is widest at its middle and tapers to a rounded tip.
  const float across = std::pow(std::sin(Mathf::c_PI * t), 2.0f);
  const float reach = c_reach[i] * (0.3f + 0.7f * across);
  const float tongue = Smooth(Mathf::Clamp01((reach - d) / reach) * 1.6f) * (1.0f - 0.4f * d);
  const float core = std::pow(Mathf::Clamp01(1.0f - d * 2.6f), 1.5f);
  return {1.0f, Mathf::Clamp01(core + 0.85f * tongue)};
}

Texel Ring(float x, float y) {
  const float d = Radius(x, y);
  const float band = (d - 0.78f) / 0.12f;
  return {1.0f, std::exp(-band * band) * (d < 1.0f ? 1.0f : 0.0f)};
}

// A jagged chunk of airframe: a random seven-cornered outline, shaded across its face.
Texel Chunk(float x, float y) {
  static const float corners[7] = {0.92f, 0.55f, 0.85f, 0.7f, 0.95f, 0.5f, 0.78f};
  const float dx = x * 2.0f - 1.0f, dy = y * 2.0f - 1.0f;
  const float angle = std::atan2(dy, dx) / (2.0f * Mathf::c_PI) * 7.0f + 3.5f;
  const int i = static_cast<int>(std::floor(angle)) % 7;
  const float t = angle - std::floor(angle);
  const float edge = Mathf::Lerp(corners[i], corners[(i + 1) % 7], t) * 0.95f;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float alpha = Mathf::Clamp01((edge - d) * 24.0f);
  const float light = 0.55f + 0.45f * Mathf::Clamp01((dx - dy) * 0.5f + 0.5f) * (0.8f + 0.2f * Fbm(x, y, 4, 7u));
  return {light, alpha};
}

// A sliver of a broken shield: a long triangle with a bright edge.
Texel Shard(float x, float y) {
  // Inside the triangle (0.1, 0.05), (0.9, 0.3), (0.35, 0.95).
  auto side = [](float ax, float ay, float bx, float by, float px, float py) {
    const float ex = bx - ax, ey = by - ay;
    return (ex * (py - ay) - ey * (px - ax)) / std::sqrt(ex * ex + ey * ey);
  };
  const float s1 = side(0.1f, 0.05f, 0.9f, 0.3f, x, y);
  const float s2 = side(0.9f, 0.3f, 0.35f, 0.95f, x, y);
  const float s3 = side(0.35f, 0.95f, 0.1f, 0.05f, x, y);
  const float inside = std::min({s1, s2, s3});
  const float alpha = Mathf::Clamp01(inside * 60.0f);
  const float light = 0.75f + 0.25f * Mathf::Clamp01(1.0f - inside * 8.0f);
  return {light, alpha};
}

// The smoke-trail atlas: the top half (v 0.5..1) is the ribbon, soft across its width and
// streaky along u, which tiles; the bottom-left quarter is a puff card; the rest is empty.
Texel SmokeTrail(float x, float y) {
  if (y >= 0.5f) {
    const float across = (y - 0.5f) * 2.0f;
    const float n = Fbm(x, across * 0.25f, 4, 11u);
    const float profile = std::sin(Mathf::c_PI * across);
    const float alpha = Mathf::Clamp01(profile * profile * (0.6f + 0.6f * n));
    return {0.8f + 0.2f * across, alpha};
  }
  if (x < 0.5f) return Puff(x * 2.0f, y * 2.0f, 23u);
  return {1.0f, 0.0f};
}

const std::vector<Recipe>& Table() {
  static const std::vector<Recipe> table = {
      {"SoftDot", 64, false, SoftDot},
      {"Glow", 64, false, Glow},
      {"Puff", 64, false, [](float x, float y) { return Puff(x, y, 5u); }},
      {"Spark", 32, false, Spark},
      {"Flare", 128, false, Flare},
      {"MuzzleFlash", 64, false, MuzzleFlash},
      {"Ring", 64, false, Ring},
      {"Chunk", 32, false, Chunk},
      {"Shard", 64, false, Shard},
      {"SmokeTrail", 128, true, SmokeTrail},
  };
  return table;
}

const Recipe* Find(std::string_view name) {
  for (const Recipe& recipe : Table()) {
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& FxTextures::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& recipe : Table()) out.emplace_back(recipe.name);
    return out;
  }();
  return names;
}

std::shared_ptr<Texture> FxTextures::Generate(std::string_view name) {
  const Recipe* recipe = Find(name);
  if (!recipe) return nullptr;
  const int size = recipe->size;
  std::vector<Color32> pixels(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Texel t = recipe->shade((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                    (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
      const auto value = static_cast<std::uint8_t>(Mathf::Clamp01(t.value) * 255.0f + 0.5f);
      const auto alpha = static_cast<std::uint8_t>(Mathf::Clamp01(t.alpha) * 255.0f + 0.5f);
      pixels[static_cast<std::size_t>(y * size + x)] = Color32(value, value, value, alpha);
    }
  }
  return GeneratedPictures::MakeTexture(recipe->name, size, size, pixels,
                                        recipe->repeat ? TextureWrapMode::Repeat : TextureWrapMode::Clamp);
}

// The overlay flashes draw sprites; a sprite shares the texture of its path.
void FxTextures::Register(Resources& resources) { GeneratedPictures::RegisterFolder(resources, c_Folder, Generate); }
