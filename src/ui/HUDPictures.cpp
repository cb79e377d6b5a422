/*
 * Draws small overlay pictures from formulas instead of image files. A recipe is a list of layers,
 * and a layer's shape is a function giving the signed distance from a point to its edge. Generate
 * looks a recipe up by name, samples it once per pixel through Shade, which turns distances into
 * soft-edged coverage and blends the layers back to front, and hands the pixels over as a texture.
 * Shapes combine by arithmetic on distances: min joins two, max keeps their overlap, and the
 * absolute value less a width makes a ring. The recipe list is built on first use and then shared
 * by Names and Generate.
 */
#include "ui/HUDPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Signed distances in picture units (the picture spans −1..1 both ways); negative inside.
float Circle(Vector2 p, float r) { return p.Magnitude() - r; }

// Rounding cuts only the corners; the straight sides stay at `half`. With half.x 0.72 and round
// 0.18, the point (0.72, 0) gives q.x 0.18, and 0.18 − 0.18 is 0, exactly on the edge.
float Box(Vector2 p, Vector2 half, float round = 0.0f) {
  const Vector2 q(std::fabs(p.x) - half.x + round, std::fabs(p.y) - half.y + round);
  const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
  return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - round;
}

// `width` is the distance from the centre line to the edge, so a stroke is twice as thick, with
// round ends from the clamp. The two ends must differ, or the division is 0 by 0.
float Segment(Vector2 p, Vector2 a, Vector2 b, float width) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
  return (pa - ba * h).Magnitude() - width;
}

// A triangle by its three corners (any winding).
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  auto edge = [&](Vector2 e0, Vector2 e1) {
    const Vector2 e = e1 - e0, w = p - e0;
    const Vector2 d = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
    return d.Magnitude();
  };
  // The nearest edge gives the size of the distance, and the three cross products give its sign:
  // all of one sign means inside. Accepting both signs is what makes the winding irrelevant.
  const float dist = std::min({edge(a, b), edge(b, c), edge(c, a)});
  auto side = [&](Vector2 e0, Vector2 e1) { return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x); };
  const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -dist : dist;
}

// A five-pointed star of outer radius r, one point up: five points, each a triangle from its tip
// to the inner corners beside it, over the inner pentagon.
float Star(Vector2 p, float r) {
  const float inner = r * 0.4f;
  auto corner = [](float radius, float degrees) {
    const float a = degrees * Mathf::c_Deg2Rad;
    return Vector2(radius * std::cos(a), radius * std::sin(a));
  };
  // The disc fills the middle. The triangles' bases run about 0.81 of `inner` from the centre, so
  // a radius of 0.95 overlaps them without passing the inner corners.
  float d = Circle(p, inner * 0.95f);
  for (int i = 0; i < 5; ++i) {
    const float tip = 90.0f + 72.0f * static_cast<float>(i);
    d = std::min(d, Triangle(p, corner(r, tip), corner(inner, tip - 36.0f), corner(inner, tip + 36.0f)));
  }
  return d;
}

// A heater shield: flat top with rounded corners, sides that curve into a point at the bottom.
float Shield(Vector2 p) {
  const float top = Box(p - Vector2(0.0f, 0.35f), Vector2(0.72f, 0.45f), 0.18f);
  // The overlap of two large circles is a lens that is 0.68 to either side at y 0.1 and comes to a
  // point near y −1.04. The cut at 0.4 below removes its upper point, leaving the box to form the
  // top.
  const float bottom = std::max(Circle(p - Vector2(-0.62f, 0.1f), 1.3f), Circle(p - Vector2(0.62f, 0.1f), 1.3f));
  const float lower = std::max(bottom, p.y - 0.4f);
  return std::min(top, lower);
}

// One layer of a picture: a shape's fill, and an outline band of `rim` units around its edge.
struct Layer {
  std::function<float(Vector2)> shape;
  Color fill;
  Color rim;
  float rimWidth = 0.0f;
};

// Colours are not premultiplied, so the weighted sum is divided by the combined alpha. Half-opaque
// white over half-opaque black gives alpha 0.75 and a grey of 0.5 / 0.75, about 0.67. The early
// return avoids dividing by zero where both are clear.
Color Over(const Color& top, const Color& under) {
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) return Color(0.0f, 0.0f, 0.0f, 0.0f);
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return Color(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a);
}

struct Recipe {
  std::string name;
  int width;
  int height;
  std::vector<Layer> layers;  // back to front
};

const Color c_Rim(0.08f, 0.09f, 0.13f, 0.9f);  // the dark edge that holds a shape against the sky
const Color c_White(1.0f, 1.0f, 1.0f, 1.0f);
const Color c_None(0.0f, 0.0f, 0.0f, 0.0f);

std::vector<Recipe> MakeRecipes() {
  std::vector<Recipe> recipes;
  auto shield = [](Color face, Color emblem) {
    // Multiplying the point shrinks the shape, and its distances come out scaled too: at 1.08 a
    // rim of 0.09 is drawn about 0.083 wide. The second layer has no fill, so it leaves just a
    // thin line inside the face.
    return std::vector<Layer>{
        {[](Vector2 p) { return Shield(p * 1.08f); }, face, c_Rim, 0.09f},
        {[](Vector2 p) { return Shield(p * 1.45f); }, c_None, Color(1.0f, 1.0f, 1.0f, 0.55f), 0.05f},
        {[](Vector2 p) { return Star(p - Vector2(0.0f, 0.12f), 0.46f); }, emblem, c_None, 0.0f},
    };
  };
  recipes.push_back({"ShieldFull", 96, 96, shield(Color(0.24f, 0.46f, 0.78f, 1.0f), Color(0.95f, 0.95f, 0.92f, 1.0f))});
  recipes.push_back({"ShieldGold", 96, 96, shield(Color(0.93f, 0.72f, 0.18f, 1.0f), Color(1.0f, 0.97f, 0.8f, 1.0f))});
  recipes.push_back({"ShieldEmpty",
                     96,
                     96,
                     {{[](Vector2 p) { return Shield(p * 1.08f); }, Color(0.1f, 0.1f, 0.14f, 0.45f),
                       Color(1.0f, 1.0f, 1.0f, 0.7f), 0.07f}}});

  // Four ticks around the aim point; the critical one adds a ring.
  auto ticks = [](Vector2 p) {
    const float a = 0.28f, b = 0.8f, w = 0.07f;
    // The strokes lie on the diagonals and start 0.28 out on both axes, which keeps the aim point
    // itself uncovered.
    return std::min({Segment(p, Vector2(a, a), Vector2(b, b), w), Segment(p, Vector2(-a, a), Vector2(-b, b), w),
                     Segment(p, Vector2(a, -a), Vector2(b, -b), w), Segment(p, Vector2(-a, -a), Vector2(-b, -b), w)});
  };
  recipes.push_back({"HitIndicator", 96, 96, {{ticks, c_White, c_Rim, 0.06f}}});
  recipes.push_back({"HitIndicatorCrit",
                     96,
                     96,
                     {{ticks, c_White, c_Rim, 0.06f},
                      {[](Vector2 p) { return std::fabs(Circle(p, 0.52f)) - 0.05f; }, c_White, c_Rim, 0.05f}}});

  // The heat bar is tinted by heat; its frame sits behind it.
  recipes.push_back(
      {"HeatBar", 64, 16, {{[](Vector2 p) { return Box(p, Vector2(0.94f, 0.6f), 0.3f); }, c_White, c_None, 0.0f}}});
  recipes.push_back({"HeatBarFrame",
                     64,
                     16,
                     {{[](Vector2 p) { return Box(p, Vector2(0.98f, 0.92f), 0.5f); }, Color(0.08f, 0.09f, 0.13f, 0.55f),
                       Color(1.0f, 1.0f, 1.0f, 0.8f), 0.1f}}});

  // The marker arrow points along −x at rotation 0.
  recipes.push_back(
      {"MarkerArrow",
       64,
       64,
       {{[](Vector2 p) { return Triangle(p, Vector2(-0.85f, 0.0f), Vector2(0.6f, 0.7f), Vector2(0.6f, -0.7f)); },
         c_White, c_Rim, 0.1f}}});

  // Round buttons: a translucent dark disc with a light ring and an icon.
  auto button = [](std::function<float(Vector2)> icon) {
    // The disc's rim ends at 0.96, just inside the picture's edge at 1. The icon comes second so
    // that it lies over the disc.
    return std::vector<Layer>{
        {[](Vector2 p) { return Circle(p, 0.9f); }, Color(0.08f, 0.09f, 0.13f, 0.35f), Color(1.0f, 1.0f, 1.0f, 0.8f),
         0.06f},
        {std::move(icon), Color(1.0f, 1.0f, 1.0f, 0.85f), c_None, 0.0f},
    };
  };
  recipes.push_back({"FireButton", 128, 128, button([](Vector2 p) {
                       // The ring covers radii 0.37 to 0.47, and the four strokes run from 0.18 to
                       // 0.62, crossing it and leaving the centre open.
                       return std::min({std::fabs(Circle(p, 0.42f)) - 0.05f,
                                        Segment(p, Vector2(0.0f, 0.18f), Vector2(0.0f, 0.62f), 0.045f),
                                        Segment(p, Vector2(0.0f, -0.18f), Vector2(0.0f, -0.62f), 0.045f),
                                        Segment(p, Vector2(0.18f, 0.0f), Vector2(0.62f, 0.0f), 0.045f),
                                        Segment(p, Vector2(-0.18f, 0.0f), Vector2(-0.62f, 0.0f), 0.045f)});
                     })});
  recipes.push_back({"MenuButton", 96, 96, button([](Vector2 p) {
                       return std::min(Box(p - Vector2(-0.2f, 0.0f), Vector2(0.1f, 0.38f)),
                                       Box(p - Vector2(0.2f, 0.0f), Vector2(0.1f, 0.38f)));
                     })});
  recipes.push_back({"CenterCameraButton", 96, 96, button([](Vector2 p) {
                       return std::min(std::fabs(Circle(p, 0.45f)) - 0.05f, Circle(p, 0.13f));
                     })});
  recipes.push_back({"GyroIndicator",
                     32,
                     32,
                     {{[](Vector2 p) { return Circle(p, 0.7f); }, Color(0.4f, 0.9f, 0.4f, 1.0f), c_Rim, 0.2f}}});
  return recipes;
}

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = MakeRecipes();
  return recipes;
}

// `pixel` is the size of one pixel in picture units, which keeps the soft edge one pixel wide at
// any resolution. Coverage is 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel
// outside.
Color Shade(const Recipe& recipe, Vector2 p, float pixel) {
  Color result = c_None;
  for (const Layer& layer : recipe.layers) {
    const float d = layer.shape(p);
    // Coverage with a one-pixel soft edge, for the fill and for the rim band outside it.
    const float fillCover = Mathf::Clamp01(0.5f - d / pixel);
    if (layer.rimWidth > 0.0f && layer.rim.a > 0.0f) {
      // This is the coverage of the shape grown by the rim width, less the fill's own. Deep inside
      // both are 1 and the rim vanishes, so a translucent fill shows no rim colour through it;
      // within the band the difference is 1.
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

}  // namespace

const std::vector<std::string>& HUDPictures::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& recipe : Recipes()) out.push_back(recipe.name);
    return out;
  }();
  return names;
}

// The name must match exactly. The picture is drawn afresh on each call, as nothing is cached
// here.
std::shared_ptr<Texture> HUDPictures::Generate(std::string_view name) {
  const auto& recipes = Recipes();
  auto found = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.name == name; });
  if (found == recipes.end()) return nullptr;
  const Recipe& recipe = *found;
  // Pictures keep square picture units: the longer side spans −1..1.
  const float span = static_cast<float>(std::max(recipe.width, recipe.height)) / 2.0f;
  const float pixel = 1.0f / span;
  std::vector<Color32> pixels(static_cast<std::size_t>(recipe.width * recipe.height));
  for (int y = 0; y < recipe.height; ++y) {
    for (int x = 0; x < recipe.width; ++x) {
      // Adding 0.5 samples pixel centres, which keeps the picture symmetric: 96 pixels run from
      // −0.99 to 0.99. In a 64 by 16 picture span is 32, so y reaches just ±0.23 and shapes taller
      // than that are cut off by the picture's edge.
      const Vector2 p((static_cast<float>(x) + 0.5f - recipe.width / 2.0f) / span,
                      (static_cast<float>(y) + 0.5f - recipe.height / 2.0f) / span);
      // Rows follow one another from y 0, the lowest picture y, so this index must match the order
      // in which MakeTexture is given them.
      pixels[static_cast<std::size_t>(y * recipe.width + x)] = Color32(Shade(recipe, p, pixel));
    }
  }
  return GeneratedPictures::MakeTexture(recipe.name, recipe.width, recipe.height, pixels, TextureWrapMode::Clamp);
}

void HUDPictures::Register(Resources& resources) { GeneratedPictures::RegisterFolder(resources, c_Folder, Generate); }
