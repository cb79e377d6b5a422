/*
 * Paints small square pictures in software and hands them over as textures. A requested name is
 * resolved to a rank or to a recipe in the marker table; the drawing functions then combine Shape
 * functions and lay them on a Canvas, which ToTexture converts at the end. Each Draw call covers
 * what is already there, so the order of calls is the order of the layers. Every picture gets its
 * own Canvas, and only constant tables and colours are shared between them.
 */
#include "ui/ResultsPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "combat/Ranks.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// --- Drawing with distance fields --------------------------------------------------------------
// Shapes are signed distances in picture units (-1..1 across, y up; negative inside), so edges
// are smooth at any size and an outline is the same shape grown by its width.

struct P {
  float x = 0.0f;
  float y = 0.0f;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

using Shape = std::function<float(P)>;

float Segment(P p, P a, P b) {
  const P pa = p - a, ba = b - a;
  // The projection is clamped to the two ends, which gives round caps: from (0,0) to (1,0), the
  // point (2,0) has h = 2, clamped to 1, and a distance of 1. The ends must differ, or this
  // divides zero by zero.
  const float h = Mathf::Clamp01(Dot(pa, ba) / Dot(ba, ba));
  return Len(pa - ba * h);
}

Shape Circle(P c, float r) {
  return [=](P p) { return Len(p - c) - r; };
}
// The half size includes the rounding: the box is shrunk by the radius and grown again. With
// half.x 0.2 and round 0.06, a point at x = 0.2 on the middle line has q.x = 0.06 and so a
// distance of 0.
Shape Box(P c, P half, float round = 0.0f) {
  return [=](P p) {
    const P q{std::abs(p.x - c.x) - half.x + round, std::abs(p.y - c.y) - half.y + round};
    const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term is the distance for points outside, the second the negative depth for points
    // inside; one of them is zero.
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
  };
}
Shape Thick(P a, P b, float halfWidth) {
  return [=](P p) { return Segment(p, a, b) - halfWidth; };
}
// A closed polygon, vertices in either winding.
Shape Polygon(std::vector<P> v) {
  // Needs at least one vertex, and no two neighbours may be equal, since a zero-length edge would
  // divide by zero below.
  return [v = std::move(v)](P p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // Starting j at the last vertex closes the outline without repeating the first one.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const P e = v[j] - v[i], w = p - v[i];
      // Distances stay squared through the loop, so one square root at the end is enough.
      const P b = w - e * Mathf::Clamp01(Dot(w, e) / Dot(e, e));
      d = std::min(d, Dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      // Each edge that crosses the point's height on one side of it flips the sign, so an odd
      // number of crossings means inside. The pairing of >= with < counts a vertex at exactly that
      // height once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Shape Union(std::vector<Shape> parts) {
  return [parts = std::move(parts)](P p) {
    // An empty list keeps this huge distance and so paints nothing.
    float d = 1e9f;
    for (const Shape& s : parts) d = std::min(d, s(p));
    return d;
  };
}
Shape Star(P c, float outer) {
  std::vector<P> v;
  for (int i = 0; i < 10; ++i) {
    // Even corners are tips and odd ones notches, 36 degrees apart from straight up. An outer
    // radius of 0.5 puts the notches at 0.2.
    const float r = i % 2 == 0 ? outer : outer * 0.4f;
    const float a = Mathf::c_PI * 0.5f + static_cast<float>(i) * Mathf::c_PI / 5.0f;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(v));
}
// A leaf: an ellipse of half-length `a` and half-width `b` turned to `angle` radians.
Shape Leaf(P c, float a, float b, float angle) {
  return [=](P p) {
    const P d = p - c;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const P q{(d.x * cs + d.y * sn) / a, (-d.x * sn + d.y * cs) / b};
    // Exact on the edge but only approximate away from it, so an outline grows wider at the tips.
    // For a = 0.62 and b = 0.28, an outline of 0.05 reaches about 0.11 past each tip.
    return (Len(q) - 1.0f) * std::min(a, b);
  };
}
// A chevron pointing up with its apex at height `apexY`.
Shape Chevron(float apexY) {
  // Half the stroke's thickness, so the stroke reaches this far beyond the given apex height.
  const float halfWidth = 0.085f;
  return Union(
      {Thick({-0.6f, apexY - 0.3f}, {0.0f, apexY}, halfWidth), Thick({0.0f, apexY}, {0.6f, apexY - 0.3f}, halfWidth)});
}
// A rocker: an arc sagging below the chevrons, its lowest point at `bottomY`.
Shape Rocker(float bottomY) {
  const float radius = 1.2f, halfWidth = 0.085f;
  const P centre{0.0f, bottomY + radius};
  // The first term is a whole ring and the second keeps only the part within 0.6 of the middle;
  // max intersects the two. At that cut the arc has risen about 0.16 above its lowest point.
  return [=](P p) { return std::max(std::abs(Len(p - centre) - radius) - halfWidth, std::abs(p.x) - 0.6f); };
}

// Premultiplied colour per pixel, bottom row first.
class Canvas {
 public:
  explicit Canvas(int size)
      : m_size(size), m_pixels(static_cast<std::size_t>(size * size), Color(0.0f, 0.0f, 0.0f, 0.0f)) {}

  // Fills `shape` with `fill`, ringed by `outline` `outlineWidth` wide (0: no ring).
  void Draw(const Shape& shape, const Color& fill, float outlineWidth = 0.0f, const Color& outline = Color()) {
    // The width of one pixel in picture units: 2 / 128 = 0.015625 for an insignia.
    const float px = 2.0f / static_cast<float>(m_size);
    for (int y = 0; y < m_size; ++y) {
      for (int x = 0; x < m_size; ++x) {
        // Samples at pixel centres, which keeps symmetric shapes symmetric on the grid.
        const P p{(static_cast<float>(x) + 0.5f) * px - 1.0f, (static_cast<float>(y) + 0.5f) * px - 1.0f};
        const float d = shape(p);
        Color& dst = m_pixels[static_cast<std::size_t>(y * m_size + x)];
        // Coverage falls from 1 to 0 over one pixel across the edge and is 0.5 right on it. The
        // grown shape goes down first and the fill covers its inside, leaving a ring.
        if (outlineWidth > 0.0f) Over(dst, outline, Mathf::Clamp01(0.5f - (d - outlineWidth) / px));
        Over(dst, fill, Mathf::Clamp01(0.5f - d / px));
      }
    }
  }

  std::shared_ptr<Texture> ToTexture(const std::string& name) const {
    std::vector<Color32> out(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
      const Color& c = m_pixels[i];
      const float a = c.a;
      // Undoes the premultiplication: a stored red of 0.4 at alpha 0.5 becomes 0.8. Empty pixels
      // are set apart to avoid dividing by zero.
      const Color straight = a > 0.0f ? Color(c.r / a, c.g / a, c.b / a, a) : Color(0.0f, 0.0f, 0.0f, 0.0f);
      out[i] = Color32(straight);
    }
    return GeneratedPictures::MakeTexture(name, m_size, m_size, out, TextureWrapMode::Clamp);
  }

 private:
  // Source-over blending with a straight source colour and a premultiplied destination; passing a
  // premultiplied source would darken the edges.
  static void Over(Color& dst, const Color& src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0.0f) return;
    dst = Color(src.r * a + dst.r * (1.0f - a), src.g * a + dst.g * (1.0f - a), src.b * a + dst.b * (1.0f - a),
                a + dst.a * (1.0f - a));
  }

  int m_size;
  std::vector<Color> m_pixels;
};

Color Hex(unsigned rgb) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

// The period palette: brass and silver metal, olive-khaki cloth, navy enamel, a dark edge.
const Color c_Gold = Hex(0xD9B24C);
const Color c_Silver = Hex(0xD7DCE0);
const Color c_Cloth = Hex(0xC8A85A);
const Color c_Navy = Hex(0x243563);
const Color c_Edge = Hex(0x1C1A14);
const Color c_Vein = Hex(0x8A6A22);
constexpr float c_EdgeWidth = 0.05f;

void DrawChevrons(Canvas& canvas, int chevrons, int rockers, bool diamond) {
  // With rockers the chevrons sit high and the rockers fill the lower half; alone they centre.
  const float top = rockers > 0 ? 0.9f : 0.15f + 0.13f * static_cast<float>(chevrons);
  // Three chevrons alone have their apexes at 0.54, 0.30 and 0.06; above rockers they sit at 0.90,
  // 0.66 and 0.42. Each is drawn separately and so has its own dark edge.
  for (int i = 0; i < chevrons; ++i)
    canvas.Draw(Chevron(top - 0.24f * static_cast<float>(i)), c_Cloth, c_EdgeWidth, c_Edge);
  for (int i = 0; i < rockers; ++i)
    canvas.Draw(Rocker(-0.28f - 0.22f * static_cast<float>(i)), c_Cloth, c_EdgeWidth, c_Edge);
  if (diamond)
    canvas.Draw(Polygon({{0.0f, 0.08f}, {0.13f, -0.08f}, {0.0f, -0.24f}, {-0.13f, -0.08f}}), c_Cloth, 0.04f, c_Edge);
}

void DrawWarrantBar(Canvas& canvas, const Color& body, const Color& band, int bands) {
  canvas.Draw(Box({0.0f, 0.0f}, {0.72f, 0.24f}, 0.1f), body, c_EdgeWidth, c_Edge);
  // The bar's length is cut into equal slots with the bands in every second one, so body colour
  // shows at both ends. Two bands give slots 0.288 wide and centres at -0.288 and 0.288.
  const float width = 1.44f / static_cast<float>(2 * bands + 1);
  for (int i = 0; i < bands; ++i) {
    const float x = -0.72f + width * (1.5f + 2.0f * static_cast<float>(i));
    canvas.Draw(Box({x, 0.0f}, {width * 0.5f, 0.2f}), band);
  }
}

void DrawOakLeaf(Canvas& canvas, const Color& metal) {
  std::vector<Shape> lobes = {Leaf({0.0f, 0.02f}, 0.62f, 0.28f, Mathf::c_PI * 0.5f), Circle({0.0f, 0.62f}, 0.16f),
                              Thick({0.0f, -0.55f}, {0.04f, -0.88f}, 0.05f)};
  for (float y : {0.36f, 0.06f, -0.24f}) {
    lobes.push_back(Circle({0.27f, y}, 0.17f));
    lobes.push_back(Circle({-0.27f, y}, 0.17f));
  }
  // The parts are joined before drawing so that the dark edge runs around the whole leaf and not
  // around each lobe.
  canvas.Draw(Union(std::move(lobes)), metal, c_EdgeWidth, c_Edge);
  canvas.Draw(Thick({0.0f, -0.6f}, {0.0f, 0.6f}, 0.025f), c_Vein);
  // The same heights as the lobes above, so each side vein runs into its lobe; change both lists
  // together.
  for (float y : {0.36f, 0.06f, -0.24f}) {
    canvas.Draw(Thick({0.0f, y - 0.12f}, {0.22f, y}, 0.02f), c_Vein);
    canvas.Draw(Thick({0.0f, y - 0.12f}, {-0.22f, y}, 0.02f), c_Vein);
  }
}

void DrawEagle(Canvas& canvas) {
  // The right half from the crown of the head down to the tail, mirrored for the left.
  const std::vector<P> half = {{0.0f, 0.66f},  {0.11f, 0.6f},  {0.12f, 0.44f}, {0.32f, 0.46f}, {0.58f, 0.72f},
                               {0.86f, 0.84f}, {0.78f, 0.58f}, {0.86f, 0.46f}, {0.68f, 0.36f}, {0.74f, 0.24f},
                               {0.52f, 0.14f}, {0.3f, 0.04f},  {0.2f, -0.32f}, {0.3f, -0.7f},  {0.0f, -0.56f}};
  std::vector<P> outline = half;
  // Walks back from the tail to the head with x negated. Both end points lie on the middle line
  // and are skipped, because repeating them would make zero-length edges in Polygon. The 15 points
  // become 28.
  for (auto it = half.rbegin() + 1; it != half.rend() - 1; ++it) outline.push_back({-it->x, it->y});
  canvas.Draw(Polygon(std::move(outline)), c_Silver, c_EdgeWidth, c_Edge);
  canvas.Draw(Box({0.0f, -0.05f}, {0.11f, 0.16f}, 0.03f), c_Navy);
  canvas.Draw(Circle({0.04f, 0.56f}, 0.03f), c_Edge);
}

void DrawStars(Canvas& canvas, int count) {
  // More stars get smaller ones: the radius is 0.42 for two, about 0.32 for three and 0.24 for
  // four.
  const float radius = count == 1 ? 0.5f : std::min(0.42f, 0.95f / static_cast<float>(count));
  const float gap = radius * 2.05f;
  for (int i = 0; i < count; ++i) {
    // Centres the row on zero: four stars stand at -1.5, -0.5, 0.5 and 1.5 gaps.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * gap;
    canvas.Draw(Star({x, 0.0f}, radius), c_Silver, c_EdgeWidth * 0.8f, c_Edge);
  }
}

void DrawWreathOfStars(Canvas& canvas) {
  // Laurel leaves up both sides, open at the top, around five stars in a ring.
  std::vector<Shape> leaves;
  for (int i = 0; i < 9; ++i) {
    // Nine steps climb from just beside the bottom to about 34 degrees above the horizontal, which
    // leaves the top open.
    const float a = -Mathf::c_PI * 0.5f + 0.08f + static_cast<float>(i) * 0.26f;
    for (float side : {1.0f, -1.0f}) {
      const P c{side * 0.84f * std::cos(a), 0.84f * std::sin(a)};
      // Each leaf lies along the ring's tangent; the left side uses the mirrored angle.
      leaves.push_back(Leaf(c, 0.13f, 0.055f, side > 0.0f ? a + Mathf::c_PI * 0.5f : Mathf::c_PI * 0.5f - a));
    }
  }
  canvas.Draw(Union(std::move(leaves)), c_Gold, 0.035f, c_Edge);
  for (int i = 0; i < 5; ++i) {
    const float a = Mathf::c_PI * 0.5f + static_cast<float>(i) * 2.0f * Mathf::c_PI / 5.0f;
    canvas.Draw(Star({0.42f * std::cos(a), 0.42f * std::sin(a)}, 0.24f), c_Silver, 0.04f, c_Edge);
  }
}

// Callers check the range first, because the default case draws the wreath for whatever number is
// not listed.
void DrawInsignia(Canvas& canvas, int rank) {
  switch (rank) {
    case 0:  // a private wears no mark: a plain cloth patch
      canvas.Draw(Circle({0.0f, 0.0f}, 0.5f), c_Cloth, c_EdgeWidth, c_Edge);
      break;
    case 1:
    case 2:
    case 3:
      DrawChevrons(canvas, rank, 0, false);
      break;
    case 4:
      DrawChevrons(canvas, 3, 1, false);
      break;
    case 5:
      DrawChevrons(canvas, 3, 2, false);
      break;
    case 6:
      DrawChevrons(canvas, 3, 3, true);
      break;
    case 7:
      DrawChevrons(canvas, 3, 3, false);
      break;
    case 8:
      DrawWarrantBar(canvas, c_Navy, c_Gold, 1);
      break;
    case 9:
      DrawWarrantBar(canvas, c_Gold, c_Navy, 1);
      break;
    case 10:
      DrawWarrantBar(canvas, c_Gold, c_Navy, 2);
      break;
    case 11:
      canvas.Draw(Box({0.0f, 0.0f}, {0.2f, 0.66f}, 0.06f), c_Gold, c_EdgeWidth, c_Edge);
      break;
    case 12:
      canvas.Draw(Box({0.0f, 0.0f}, {0.2f, 0.66f}, 0.06f), c_Silver, c_EdgeWidth, c_Edge);
      break;
    case 13:
      canvas.Draw(Box({-0.3f, 0.0f}, {0.18f, 0.66f}, 0.06f), c_Silver, c_EdgeWidth, c_Edge);
      canvas.Draw(Box({0.3f, 0.0f}, {0.18f, 0.66f}, 0.06f), c_Silver, c_EdgeWidth, c_Edge);
      break;
    case 14:
      DrawOakLeaf(canvas, c_Gold);
      break;
    case 15:
      DrawOakLeaf(canvas, c_Silver);
      break;
    case 16:
      DrawEagle(canvas);
      break;
    case 17:
    case 18:
    case 19:
    case 20:
      // Ranks 17 to 20 carry one to four stars.
      DrawStars(canvas, rank - 16);
      break;
    default:
      DrawWreathOfStars(canvas);
      break;
  }
}

struct MarkerRecipe {
  // Both the key that GenerateMarker compares and the name given to the texture.
  const char* name;
  std::function<void(Canvas&)> draw;
};

const std::vector<MarkerRecipe>& Markers() {
  static const std::vector<MarkerRecipe> table = {
      {"KillMarker_Germany",
       [](Canvas& c) {
         // The cross with white flanks and a dark edge; no other emblem.
         c.Draw(Union({Box({0, 0}, {0.86f, 0.3f}), Box({0, 0}, {0.3f, 0.86f})}), Hex(0xF2EFE6), 0.07f, c_Edge);
         // Drawn over the pale cross and narrower, 0.13 against 0.3, so a pale strip of 0.17
         // remains on either side.
         c.Draw(Union({Box({0, 0}, {0.86f, 0.13f}), Box({0, 0}, {0.13f, 0.86f})}), Hex(0x141414));
       }},
      {"KillMarker_Japan",
       [](Canvas& c) {
         c.Draw(Circle({0, 0}, 0.86f), Hex(0xF2EFE6), 0.07f, c_Edge);
         c.Draw(Circle({0, 0}, 0.64f), Hex(0xC0281E));
       }},
      {"KillMarker_Italy",
       [](Canvas& c) {
         c.Draw(Circle({0, 0}, 0.86f), Hex(0x2F7A3A), 0.07f, c_Edge);
         c.Draw(Circle({0, 0}, 0.58f), Hex(0xF2EFE6));
         c.Draw(Circle({0, 0}, 0.3f), Hex(0xC0281E));
       }},
  };
  return table;
}

// "Ranks_07" → 7; -1 for anything else.
int RankOfName(std::string_view name) {
  constexpr std::string_view prefix = "Ranks_";
  // At least two characters must follow the prefix, so "Ranks_7" is refused.
  if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 2) return -1;
  int rank = 0;
  for (char ch : name.substr(prefix.size())) {
    if (ch < '0' || ch > '9') return -1;
    rank = rank * 10 + (ch - '0');
    // Checked after every digit, so a long run of digits is refused before the number can
    // overflow.
    if (rank > Ranks::MaxRank()) return -1;
  }
  return rank;
}

}  // namespace

const std::vector<std::string>& ResultsPictures::MarkerNames() {
  // Built once from the recipe table, so a new recipe appears here without a second list to
  // maintain.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const MarkerRecipe& recipe : Markers()) out.emplace_back(recipe.name);
    return out;
  }();
  return names;
}

std::shared_ptr<Texture> ResultsPictures::GenerateInsignia(int rank) {
  if (rank < 0 || rank > Ranks::MaxRank()) return nullptr;
  Canvas canvas(c_InsigniaSize);
  DrawInsignia(canvas, rank);
  // The texture's name is the path without its folder, so InsigniaPath has to begin with
  // c_RanksFolder.
  return canvas.ToTexture(Ranks::InsigniaPath(rank).substr(c_RanksFolder.size()));
}

std::shared_ptr<Texture> ResultsPictures::GenerateMarker(std::string_view name) {
  for (const MarkerRecipe& recipe : Markers()) {
    if (name != recipe.name) continue;
    Canvas canvas(c_MarkerSize);
    recipe.draw(canvas);
    return canvas.ToTexture(recipe.name);
  }
  return nullptr;
}

// Images draw sprites; a sprite shares the texture of its path, and is named by that path.
void ResultsPictures::Register(Resources& resources) {
  GeneratedPictures::RegisterFolder(resources, c_RanksFolder, [](std::string_view name) -> std::shared_ptr<Texture> {
    const int rank = RankOfName(name);
    // A name that is not a valid rank yields no texture.
    return rank < 0 ? nullptr : GenerateInsignia(rank);
  }, GeneratedPictures::SpriteName::Path);
  GeneratedPictures::RegisterFolder(resources, c_Folder, GenerateMarker, GeneratedPictures::SpriteName::Path);
}
