#include "scenery/SceneryTextures.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

// The build's hash of the code that makes the pictures, set by CMake: pictures cached by other
// code are made again.
#ifndef BRACKWING_SCENERY_TEXTURES_HASH
#define BRACKWING_SCENERY_TEXTURES_HASH "unversioned"
#endif

using namespace engine;

namespace {

constexpr int c_MaxSide = 4096;

// A small hash for the lattice values: the same inputs give the same value on every machine.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

int Wrap(int value, int period) {
  const int m = value % period;
  return m < 0 ? m + period : m;
}

// Value noise that repeats every `period` cells in x and y (0..1).
float TiledNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  const float sx = fx * fx * (3.0f - 2.0f * fx);
  const float sy = fy * fy * (3.0f - 2.0f * fy);
  auto at = [&](int ix, int iy) {
    return Hash01(static_cast<std::uint32_t>(Wrap(ix, periodX)), static_cast<std::uint32_t>(Wrap(iy, periodY)), seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, sx), Mathf::LerpUnclamped(c, d, sx), sy);
}

// Octaves of TiledNoise at (u, v) in 0..1 of the picture, `cellsX` × `cellsY` cells at the first.
float Fractal(float u, float v, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  int px = std::max(1, cellsX), py = std::max(1, cellsY);
  for (int o = 0; o < octaves; ++o) {
    sum += weight * TiledNoise(u * static_cast<float>(px), v * static_cast<float>(py), px, py,
                               seed + 977u * static_cast<std::uint32_t>(o));
    total += weight;
    weight *= 0.5f;
    px *= 2;
    py *= 2;
  }
  return total > 0.0f ? sum / total : 0.0f;
}

// The seeded stream a recipe draws its layout from (puff places, field colours).
struct Stream {
  std::uint32_t state;
  explicit Stream(std::uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffffu) / static_cast<float>(0xffffff);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Size2 {
  int x = 256, y = 256;
};

Size2 ReadSize(const JsonValue& value, Size2 fallback) {
  const auto& items = value.Items();
  if (items.size() != 2) return fallback;
  Size2 size{items[0].AsInt(fallback.x), items[1].AsInt(fallback.y)};
  size.x = std::clamp(size.x, 1, c_MaxSide);
  size.y = std::clamp(size.y, 1, c_MaxSide);
  return size;
}

Color ReadColor(const JsonValue& value, const Color& fallback) {
  Color color;
  if (const std::string* text = value.StringIf(); text && Color::TryParseHtmlString(*text, color)) return color;
  return fallback;
}

std::vector<Color> ReadColors(const JsonValue& value) {
  std::vector<Color> colors;
  for (const JsonValue& item : value.Items()) {
    Color color;
    if (const std::string* text = item.StringIf(); text && Color::TryParseHtmlString(*text, color)) {
      colors.push_back(color);
    }
  }
  return colors;
}

Color Ramp(const std::vector<Color>& colors, float t) {
  if (colors.empty()) return Color::White();
  if (colors.size() == 1) return colors.front();
  const float scaled = Mathf::Clamp01(t) * static_cast<float>(colors.size() - 1);
  const auto i = std::min(static_cast<std::size_t>(scaled), colors.size() - 2);
  return Color::Lerp(colors[i], colors[i + 1], scaled - static_cast<float>(i));
}

std::uint32_t Seed(const JsonValue& recipe) { return static_cast<std::uint32_t>(recipe["seed"].AsInt(1)); }

// Soft cumulus cards, one per tile: a flat-bottomed heap of round puffs, white on top and the
// shade colour underneath, its edges frayed by noise and faded to nothing at the tile's border.
std::shared_ptr<Texture> Clouds(const JsonValue& recipe) {
  const Size2 size = ReadSize(recipe["size"], {1024, 256});
  const Size2 tiles = ReadSize(recipe["tiles"], {4, 2});
  const int puffs = std::clamp(recipe["puffs"].AsInt(9), 1, 64);
  const float softness = Mathf::Clamp(recipe["softness"].AsFloat(0.5f), 0.05f, 1.0f);
  const Color shade = ReadColor(recipe["shade"], Color(0.75f, 0.79f, 0.86f, 1.0f));
  const std::uint32_t seed = Seed(recipe);
  const int tileW = size.x / tiles.x, tileH = size.y / tiles.y;

  auto texture = std::make_shared<Texture>(size.x, size.y, TextureFormat::RGBA8, true);
  std::vector<Color32> pixels(static_cast<std::size_t>(size.x * size.y), Color32(Color(1, 1, 1, 0)));
  struct Puff {
    float x, y, r;
  };
  for (int ty = 0; ty < tiles.y; ++ty) {
    for (int tx = 0; tx < tiles.x; ++tx) {
      Stream stream(seed * 131u + static_cast<std::uint32_t>(ty * tiles.x + tx) * 7919u);
      // Card space: x -1..1 across the tile, y 0 (bottom) .. 1 (top), the same scale both ways
      // (the card is twice as wide as high). The puffs sit on a flat base line and grow towards
      // the middle, the way a heap of cumulus towers in its centre.
      std::vector<Puff> heap;
      const float base = 0.2f;
      // A row of overlapping puffs along the base, largest in the middle (a dome), then a few
      // stacked on the middle ones: one heap with a cauliflower top, never a row of balls.
      const float halfWidth = stream.Range(0.45f, 0.62f);
      for (int p = 0; p < puffs; ++p) {
        const float t = puffs > 1 ? static_cast<float>(p) / static_cast<float>(puffs - 1) : 0.5f;
        const float x = (t * 2.0f - 1.0f) * halfWidth + stream.Range(-0.04f, 0.04f);
        const float dome = std::sqrt(std::max(0.0f, 1.0f - (x / (halfWidth + 0.1f)) * (x / (halfWidth + 0.1f))));
        const float r = 0.08f + 0.22f * dome * stream.Range(0.75f, 1.1f);
        heap.push_back({x, base + r * 0.75f, r});
      }
      const int towers = 1 + puffs / 4;
      for (int p = 0; p < towers; ++p) {
        const float x = stream.Range(-0.45f, 0.45f) * halfWidth;
        const float r = stream.Range(0.12f, 0.2f);
        heap.push_back({x, std::min(base + 0.28f + stream.Range(0.0f, 0.25f), 0.8f - r), r});
      }
      const std::uint32_t tileSeed = seed + static_cast<std::uint32_t>(ty * tiles.x + tx) * 31u;
      for (int py = 0; py < tileH; ++py) {
        for (int px = 0; px < tileW; ++px) {
          const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(tileW);
          const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(tileH);
          const float cx = u * 2.0f - 1.0f;
          const float cy = v;
          // A smooth union of the puffs, so they merge into one heap instead of a row of balls.
          float density = 0.0f;
          for (const Puff& puff : heap) {
            const float dx = cx - puff.x, dy = cy - puff.y;
            const float q = (dx * dx + dy * dy) / (puff.r * puff.r);
            density += std::exp(-3.0f * q);
          }
          const float fray = Fractal(u, v, 12, 6, 5, tileSeed);
          density = (density - 0.3f) * 1.8f + (fray - 0.5f) * 1.3f;
          // A soft flat base: the heap fades out just below its base line.
          density *= Mathf::Clamp01((cy - (base - 0.04f)) / 0.08f);
          // Nothing reaches the border, so neighbouring tiles never bleed in.
          const float edge = std::min({u, 1.0f - u, v, 1.0f - v});
          density *= Mathf::Clamp01(edge / 0.05f);
          const float alpha = Mathf::Clamp01(density / softness);
          // Lit from above: the base in the shade colour, the tops white, the frayed edges lighter.
          const float light = Mathf::Clamp01((cy - base) / 0.45f + (fray - 0.5f) * 0.5f);
          Color color = Color::Lerp(shade, Color::White(), std::sqrt(light));
          color.a = alpha * alpha * (3.0f - 2.0f * alpha);
          pixels[static_cast<std::size_t>((ty * tileH + py) * size.x + tx * tileW + px)] = Color32(color);
        }
      }
    }
  }
  texture->SetPixels32(pixels.data());
  texture->SetWrapMode(TextureWrapMode::Clamp);
  return texture;
}

// Tileable fractal noise through a colour ramp: sea swell, haze, rock.
std::shared_ptr<Texture> Noise(const JsonValue& recipe) {
  const Size2 size = ReadSize(recipe["size"], {256, 256});
  const Size2 cells = ReadSize(recipe["cells"], {8, 8});
  const int octaves = std::clamp(recipe["octaves"].AsInt(4), 1, 8);
  const float contrast = recipe["contrast"].AsFloat(1.0f);
  std::vector<Color> colors = ReadColors(recipe["colors"]);
  if (colors.empty()) colors = {Color(0.8f, 0.8f, 0.8f, 1), Color::White()};
  const std::uint32_t seed = Seed(recipe);

  auto texture = std::make_shared<Texture>(size.x, size.y, TextureFormat::RGBA8, true);
  std::vector<Color32> pixels(static_cast<std::size_t>(size.x * size.y));
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(size.x);
      const float v = static_cast<float>(y) / static_cast<float>(size.y);
      const float n = Fractal(u, v, cells.x, cells.y, octaves, seed);
      pixels[static_cast<std::size_t>(y * size.x + x)] = Color32(Ramp(colors, 0.5f + (n - 0.5f) * contrast));
    }
  }
  texture->SetPixels32(pixels.data());
  return texture;
}

// Tileable farmland: a patchwork of fields on a jittered grid, each its own colour from the
// list, mottled, with darker hedge lines between them.
std::shared_ptr<Texture> Fields(const JsonValue& recipe) {
  const Size2 size = ReadSize(recipe["size"], {512, 512});
  const Size2 cells = ReadSize(recipe["cells"], {6, 6});
  std::vector<Color> colors = ReadColors(recipe["colors"]);
  if (colors.empty()) colors = {Color(0.7f, 0.6f, 0.35f, 1), Color(0.55f, 0.5f, 0.3f, 1)};
  const Color hedge = ReadColor(recipe["hedge"], Color(0.35f, 0.36f, 0.2f, 1));
  const float mottle = Mathf::Clamp01(recipe["noise"].AsFloat(0.3f));
  const std::uint32_t seed = Seed(recipe);

  // Each cell has a seed point; a pixel belongs to the nearest point (wrapping) by a square
  // distance, stretched per field, which gives the rectangular, uneven fields of farmland that
  // still tile. Each field is ploughed in stripes of its own direction.
  struct Site {
    float x, y;
    float stretch;  // > 1: longer along x
    float angle;    // of the furrows, radians
    Color color;
  };
  std::vector<Site> sites;
  Stream stream(seed);
  for (int cy = 0; cy < cells.y; ++cy) {
    for (int cx = 0; cx < cells.x; ++cx) {
      const float x = (static_cast<float>(cx) + stream.Range(0.15f, 0.85f)) / static_cast<float>(cells.x);
      const float y = (static_cast<float>(cy) + stream.Range(0.15f, 0.85f)) / static_cast<float>(cells.y);
      const float stretch = stream.Range(0.6f, 1.7f);
      const float angle = stream.Next() < 0.5f ? 0.0f : 1.5707963f;
      const Color color = colors[std::min(colors.size() - 1,
                                          static_cast<std::size_t>(stream.Next() * static_cast<float>(colors.size())))];
      sites.push_back({x, y, stretch, angle, color});
    }
  }
  auto texture = std::make_shared<Texture>(size.x, size.y, TextureFormat::RGBA8, true);
  std::vector<Color32> pixels(static_cast<std::size_t>(size.x * size.y));
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size.x);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size.y);
      float best = 1e9f, second = 1e9f;
      const Site* nearest = &sites.front();
      for (const Site& site : sites) {
        float dx = std::abs(u - site.x), dy = std::abs(v - site.y);
        dx = std::min(dx, 1.0f - dx);
        dy = std::min(dy, 1.0f - dy);
        const float d = std::max(dx / site.stretch, dy * site.stretch);
        if (d < best) {
          second = best;
          best = d;
          nearest = &site;
        } else if (d < second) {
          second = d;
        }
      }
      const float n = Fractal(u, v, 16, 16, 3, seed + 5u);
      const float along = nearest->angle == 0.0f ? u : v;
      const float furrows = 0.5f + 0.5f * std::sin(along * static_cast<float>(size.x) * 0.9f);
      Color color = nearest->color * (1.0f - mottle * 0.5f + mottle * n) * (0.94f + 0.06f * furrows);
      // Near the border of two fields (their distances nearly equal) lies the hedge.
      const float border = second - best;
      color = Color::Lerp(hedge, color, Mathf::Clamp01(border * static_cast<float>(size.x) / 1.2f));
      color.a = 1.0f;
      pixels[static_cast<std::size_t>(y * size.x + x)] = Color32(color);
    }
  }
  texture->SetPixels32(pixels.data());
  return texture;
}

// Flat colour cells, sampled at their centres by low-poly meshes; no mipmaps, so a far tree
// keeps its own colour instead of its neighbours'.
std::shared_ptr<Texture> Palette(const JsonValue& recipe) {
  const Size2 cells = ReadSize(recipe["cells"], {4, 4});
  const int cell = std::clamp(recipe["cell"].AsInt(8), 1, 64);
  const std::vector<Color> colors = ReadColors(recipe["colors"]);
  auto texture = std::make_shared<Texture>(cells.x * cell, cells.y * cell, TextureFormat::RGBA8, false);
  for (int cy = 0; cy < cells.y; ++cy) {
    for (int cx = 0; cx < cells.x; ++cx) {
      const std::size_t index = static_cast<std::size_t>(cy * cells.x + cx);
      const Color32 color(index < colors.size() ? colors[index] : Color::White());
      for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) texture->SetPixel(cx * cell + x, cy * cell + y, color);
      }
    }
  }
  texture->SetFilterMode(FilterMode::Point);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  return texture;
}

// --- The picture cache ----------------------------------------------------------------------------
// In this machine's byte order (a cache never moves to another machine): the header, then the
// pixels as the texture holds them (bottom row first).
constexpr char c_CacheMagic[8] = {'B', 'W', 'T', 'E', 'X', 'T', 'R', '1'};  // the last digit counts layouts
struct CacheHeader {
  char magic[8];
  std::uint64_t key;  // CacheKey of the recipe file
  std::int32_t width, height;
  std::uint8_t format, mipmaps, filter, wrap;
  std::uint32_t unused;
  std::uint64_t checksum;  // of the pixel bytes
};
static_assert(sizeof(CacheHeader) == 40, "the header is written as it lies in memory");

// FNV-1a eight bytes at a time: the cloud atlases are a megabyte each, read at every start.
std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}
constexpr std::uint64_t c_FnvStart = 14695981039346656037ull;

std::uint64_t CacheKey(std::string_view recipeBytes) {
  constexpr std::string_view code = BRACKWING_SCENERY_TEXTURES_HASH;
  const std::uint64_t hash = Fnv1a(c_FnvStart, code.data(), code.size());
  return Fnv1a(hash, recipeBytes.data(), recipeBytes.size());
}

bool ValidEnum(std::uint8_t value, std::uint8_t last) { return value <= last; }

std::shared_ptr<Texture> ReadCache(const std::string& path, std::uint64_t key) {
  if (!AtomicFile::Exists(path)) return nullptr;
  std::string error;
  const std::optional<std::string> bytes = AtomicFile::Read(path, &error);
  if (!bytes) {
    Log::Warningf("Scenery pictures: cannot read the cached picture '{}' ({}); it is made again", path, error);
    return nullptr;
  }
  CacheHeader header{};
  if (bytes->size() >= sizeof header) std::memcpy(&header, bytes->data(), sizeof header);
  if (bytes->size() < sizeof header || std::memcmp(header.magic, c_CacheMagic, sizeof c_CacheMagic - 1) != 0) {
    Log::Warningf("Scenery pictures: '{}' is not a cached picture; it is made again", path);
    return nullptr;
  }
  // Another layout or another recipe (or picture code): expected after every change, not damage.
  if (header.magic[7] != c_CacheMagic[7] || header.key != key) return nullptr;
  const std::size_t payload = bytes->size() - sizeof header;
  const bool shapeOk = header.width >= 1 && header.width <= c_MaxSide && header.height >= 1 &&
                       header.height <= c_MaxSide && ValidEnum(header.format, 1) && header.mipmaps <= 1 &&
                       ValidEnum(header.filter, static_cast<std::uint8_t>(FilterMode::Trilinear)) &&
                       ValidEnum(header.wrap, static_cast<std::uint8_t>(TextureWrapMode::Mirror));
  const auto format = static_cast<TextureFormat>(header.format);
  if (!shapeOk ||
      payload != static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) *
                     static_cast<std::size_t>(Texture::BytesPerPixel(format)) ||
      Fnv1a(c_FnvStart, bytes->data() + sizeof header, payload) != header.checksum) {
    Log::Warningf("Scenery pictures: the cached picture '{}' is damaged; it is made again", path);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(header.width, header.height, format, header.mipmaps != 0);
  texture->SetPixels(bytes->data() + sizeof header);
  texture->SetFilterMode(static_cast<FilterMode>(header.filter));
  texture->SetWrapMode(static_cast<TextureWrapMode>(header.wrap));
  texture->Apply();
  return texture;
}

void WriteCache(const std::string& path, std::uint64_t key, const Texture& texture) {
  const std::vector<std::uint8_t>& pixels = texture.RawData();
  CacheHeader header{};
  std::memcpy(header.magic, c_CacheMagic, sizeof c_CacheMagic);
  header.key = key;
  header.width = texture.Width();
  header.height = texture.Height();
  header.format = static_cast<std::uint8_t>(texture.Format());
  header.mipmaps = texture.HasMipmaps() ? 1 : 0;
  header.filter = static_cast<std::uint8_t>(texture.GetFilterMode());
  header.wrap = static_cast<std::uint8_t>(texture.GetWrapMode());
  header.checksum = Fnv1a(c_FnvStart, pixels.data(), pixels.size());
  std::string bytes(sizeof header + pixels.size(), '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, pixels.data(), pixels.size());
  if (StorageResult written = AtomicFile::Write(path, bytes); !written) {
    // A read-only or full disk: the pictures are only made at every start. Said once.
    static std::atomic<bool> s_told{false};
    if (!s_told.exchange(true)) Log::Warningf("Scenery pictures: not kept ({})", written.message);
  }
}

}  // namespace

std::shared_ptr<Texture> SceneryTextures::Generate(const JsonValue& recipe, std::string_view file) {
  if (!recipe.IsObject()) {
    Log::Errorf("{}: a picture recipe is a JSON object", file);
    return nullptr;
  }
  const std::string kind = recipe["kind"].AsString();
  std::shared_ptr<Texture> texture;
  if (kind == "clouds") {
    texture = Clouds(recipe);
  } else if (kind == "noise") {
    texture = Noise(recipe);
  } else if (kind == "fields") {
    texture = Fields(recipe);
  } else if (kind == "palette") {
    texture = Palette(recipe);
  } else {
    Log::Errorf("{}: unknown picture kind \"{}\" (clouds, noise, fields, palette)", file, kind);
    return nullptr;
  }
  texture->Apply();
  return texture;
}

std::string SceneryTextures::CachePath(const std::string& dataFolder, std::string_view resourcePath) {
  std::string path = dataFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += c_CacheFolder;
  path += '/';
  for (char c : resourcePath) path += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  path += ".tex";
  return path;
}

std::shared_ptr<Texture> SceneryTextures::FromRecipeFile(const std::string& fullPath, std::string_view resourcePath,
                                                         const std::string& dataFolder) {
  const std::string file = std::string(resourcePath) + std::string(c_RecipeExtension);
  const std::string cachePath = dataFolder.empty() ? std::string() : CachePath(dataFolder, resourcePath);
  std::optional<std::string> recipeBytes;
  if (!cachePath.empty()) recipeBytes = AtomicFile::Read(fullPath);
  const std::uint64_t key = recipeBytes ? CacheKey(*recipeBytes) : 0;
  std::shared_ptr<Texture> texture = recipeBytes ? ReadCache(cachePath, key) : nullptr;
  if (!texture) {
    auto recipe = SceneLoader::ReadFile(fullPath, file);
    if (!recipe) return nullptr;
    texture = Generate(*recipe, file);
    if (texture && recipeBytes) WriteCache(cachePath, key, *texture);
  }
  if (texture) texture->SetName(std::filesystem::path(resourcePath).filename().string());
  return texture;
}

void SceneryTextures::Register(Resources& resources) {
  resources.RegisterGenerator<Texture>(
      {std::string(c_RecipeExtension)},
      [](const std::string& fullPath, const std::string& resourcePath) -> std::shared_ptr<Texture> {
        const std::string dataFolder = DataFolder::Path();
        std::shared_ptr<Texture> texture = FromRecipeFile(fullPath, resourcePath, dataFolder);
        // Nothing reads these pictures while they draw (the cloud emitters measure their atlas
        // before it is first drawn): on a GPU they need no CPU copy, and an upload at another
        // texture limit reads them again from the cache (or makes them again).
        if (texture) {
          texture->DropCpuCopyOnUpload(Texture::MadeAgainBy(
              [fullPath, resourcePath, dataFolder] { return FromRecipeFile(fullPath, resourcePath, dataFolder); }));
        }
        return texture;
      });
}
