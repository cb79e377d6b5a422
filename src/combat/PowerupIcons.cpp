/*
 * Draws the power-up badges in code, as layered shapes instead of image files. A shape function
 * takes a point, with y upwards and the badge about 0.9 in radius, and returns a signed distance,
 * negative inside: the smaller of two distances joins shapes, the larger keeps their overlap.
 * MakeRecipes wraps the seven emblems in a common badge, once lit and once greyed with "Off" added
 * to the name. Names and Generate both read that one list, and Register offers Generate as the
 * maker for the icon folder.
 */
#include "combat/PowerupIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/ShapePictures.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

using namespace engine::ShapePictures;

// Turns the sample point clockwise for a positive angle, which makes the shape drawn from it
// appear turned the other way.
Vector2 Rotated(Vector2 p, float degrees) {
  const float a = degrees * Mathf::c_Deg2Rad, c = std::cos(a), s = std::sin(a);
  return Vector2(c * p.x + s * p.y, -s * p.x + c * p.y);
}

// --- Emblems ------------------------------------------------------------------------------------

// A burst: a ragged eight-pointed star round a hot core.
float Flak(Vector2 p) {
  float d = Circle(p, 0.2f);
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees keeps the points off the axes; even ones reach 0.62 and odd
    // ones 0.44.
    const float a = (22.5f + 45.0f * static_cast<float>(i)) * Mathf::c_Deg2Rad;
    const float len = (i % 2 == 0) ? 0.62f : 0.44f;
    const Vector2 tip(std::cos(a) * len, std::sin(a) * len);
    // Half the base of the spike, at right angles to its direction. The bases cross at the centre,
    // where the core circle covers them.
    const Vector2 side(-std::sin(a) * 0.11f, std::cos(a) * 0.11f);
    d = std::min(d, Triangle(p, tip, side, side * -1.0f));
  }
  return d;
}

// A water drop with a cooling ripple under it.
float Drop(Vector2 p) {
  const Vector2 q = p - Vector2(0.0f, 0.05f);
  const float bulb = Circle(q - Vector2(0.0f, -0.12f), 0.3f);
  const float tip = Triangle(q, Vector2(0.0f, 0.58f), Vector2(-0.27f, -0.02f), Vector2(0.27f, -0.02f));
  // Stretching y by 3.2 flattens the circle into an ellipse 0.5 wide and about 0.16 high from its
  // centre. The absolute value less 0.12 leaves only its outline, and the last term keeps the half
  // below y = -0.46.
  const float ripple = std::max(std::fabs(Circle(Vector2(p.x, (p.y + 0.46f) * 3.2f), 0.5f)) - 0.12f, p.y + 0.46f);
  return std::min(std::min(bulb, tip), ripple);
}

// An upright shell: a pointed ogive nose over the case, with its driving band.
float Shell(Vector2 p) {
  const float half = 0.19f, shoulder = 0.22f, r = 0.5f;
  const float body = Box(p - Vector2(0.0f, shoulder - 0.36f), Vector2(half, 0.36f), 0.03f);
  // The overlap of two circles of radius 0.5 makes the pointed nose. Their centres lie at x =
  // ±0.31, so at the shoulder they pass through ±0.19 and run smoothly into the case; they meet at
  // a height of about 0.61. The third term cuts off the part below the shoulder.
  const float ogive = std::max(
      {Circle(p - Vector2(half - r, shoulder), r), Circle(p - Vector2(r - half, shoulder), r), shoulder - p.y});
  const float band = Box(p - Vector2(0.0f, -0.36f), Vector2(half + 0.04f, 0.05f));
  return std::min({body, ogive, band});
}

// A rocket flying up and to the right, fins and flame.
float RocketShape(Vector2 p) {
  // The parts below are laid out pointing straight up. Turning the point by -40 degrees leans the
  // rocket 40 degrees to the right, with its tip near (0.40, 0.47).
  const Vector2 q = Rotated(p, -40.0f);
  const float body = Box(q - Vector2(0.0f, -0.02f), Vector2(0.12f, 0.38f), 0.1f);
  const float nose = Triangle(q, Vector2(0.0f, 0.62f), Vector2(-0.12f, 0.3f), Vector2(0.12f, 0.3f));
  const float fins = std::min(Triangle(q, Vector2(-0.12f, -0.12f), Vector2(-0.3f, -0.45f), Vector2(-0.12f, -0.38f)),
                              Triangle(q, Vector2(0.12f, -0.12f), Vector2(0.3f, -0.45f), Vector2(0.12f, -0.38f)));
  const float flame = Triangle(q, Vector2(-0.08f, -0.44f), Vector2(0.08f, -0.44f), Vector2(0.0f, -0.7f));
  return std::min({body, nose, fins, flame});
}

// A fighter seen from above.
float Fighter(Vector2 p) {
  const float fuselage = Box(p - Vector2(0.0f, 0.0f), Vector2(0.07f, 0.55f), 0.06f);
  const float wing = Box(p - Vector2(0.0f, 0.12f), Vector2(0.62f, 0.1f), 0.07f);
  const float tail = Box(p - Vector2(0.0f, -0.45f), Vector2(0.24f, 0.06f), 0.04f);
  return std::min({fuselage, wing, tail});
}

// Three chevrons: more rounds, faster.
float Chevrons(Vector2 p) {
  // Larger than any distance on the badge, so the first chevron replaces it.
  float d = 1e9f;
  for (int i = 0; i < 3; ++i) {
    // The arms start at -0.36, -0.06 and 0.24 and peak 0.24 higher, the top one at 0.48.
    const float y = -0.36f + 0.3f * static_cast<float>(i);
    d = std::min({d, Segment(p, Vector2(-0.4f, y), Vector2(0.0f, y + 0.24f), 0.075f),
                  Segment(p, Vector2(0.4f, y), Vector2(0.0f, y + 0.24f), 0.075f)});
  }
  return d;
}

// A heater shield with a star, as the shield row draws it.
float ShieldShape(Vector2 p) {
  // Enlarging the point shrinks the shield by the same factor, so the sizes below are 1.5 times
  // what appears on the badge.
  p = p * 1.5f;
  const float top = Box(p - Vector2(0.0f, 0.35f), Vector2(0.72f, 0.45f), 0.18f);
  // Two wide circles overlap in a narrow lens whose lower end is the shield's point, about -1.04
  // here and -0.70 on the badge.
  const float bottom = std::max(Circle(p - Vector2(-0.62f, 0.1f), 1.3f), Circle(p - Vector2(0.62f, 0.1f), 1.3f));
  // The lens is cut at 0.4 so that its upper end does not show above the box. Dividing by 1.5
  // turns the result back into badge distances; without it the rim would come out thinner than on
  // the other emblems.
  return std::min(top, std::max(bottom, p.y - 0.4f)) / 1.5f;
}

struct Recipe {
  std::string name;
  std::vector<Layer> layers;  // back to front
};

const Color c_Rim(0.08f, 0.09f, 0.13f, 0.92f);
// For layers without a rim, together with a rim width of 0.
const Color c_None(0.0f, 0.0f, 0.0f, 0.0f);
const Color c_Paper(0.96f, 0.93f, 0.84f, 1.0f);  // the emblem: the posters' paper colour

struct Kind {
  const char* name;
  Color face;
  Shape emblem;
};

// The names must match the type names in Powerup for an icon to be found by its kind. A further
// row gives two more pictures with no other change here.
std::vector<Recipe> MakeRecipes() {
  const Kind kinds[] = {
      {"FlakAttack", Color(0.78f, 0.36f, 0.16f, 1.0f), Flak},
      {"WaterCooling", Color(0.18f, 0.52f, 0.78f, 1.0f), Drop},
      {"ExplosiveShells", Color(0.72f, 0.18f, 0.16f, 1.0f), Shell},
      {"Rockets", Color(0.42f, 0.54f, 0.16f, 1.0f), RocketShape},
      {"FighterSupport", Color(0.16f, 0.24f, 0.45f, 1.0f), Fighter},
      {"RapidFire", Color(0.85f, 0.62f, 0.12f, 1.0f), Chevrons},
      {"ShieldBoost", Color(0.93f, 0.72f, 0.18f, 1.0f), ShieldShape},
  };
  std::vector<Recipe> recipes;
  for (const Kind& kind : kinds) {
    for (const bool active : {true, false}) {
      // Brightness weighted towards green, as the eye sees it. The FlakAttack face gives about
      // 0.46, so its inactive face is near 0.32 with slightly more blue.
      const float grey = kind.face.r * 0.3f + kind.face.g * 0.59f + kind.face.b * 0.11f;
      const Color face = active ? kind.face : Color(grey * 0.7f, grey * 0.7f, grey * 0.72f, 0.85f);
      const Color emblem = active ? c_Paper : Color(0.75f, 0.75f, 0.75f, 0.8f);
      // A darker lower half gives the badge its depth, the light inner ring its edge.
      const Color shade(face.r * 0.72f, face.g * 0.72f, face.b * 0.72f, face.a);
      // The order matters, as later layers cover earlier ones: face with rim, shade below y =
      // -0.1, thin ring at radius 0.8, then the emblem.
      recipes.push_back({std::string(kind.name) + (active ? "" : "Off"),
                         {{[](Vector2 p) { return Circle(p, 0.9f); }, face, c_Rim, 0.07f},
                          {[](Vector2 p) { return std::max(Circle(p, 0.9f), p.y + 0.1f); }, shade, c_None, 0.0f},
                          {[](Vector2 p) { return std::fabs(Circle(p, 0.8f)) - 0.025f; },
                           Color(1.0f, 1.0f, 1.0f, active ? 0.55f : 0.3f), c_None, 0.0f},
                          {kind.emblem, emblem, c_Rim, 0.045f}}});
    }
  }
  return recipes;
}

// Built once on the first call and kept, so the references handed out stay valid.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = MakeRecipes();
  return recipes;
}

}  // namespace

const std::vector<std::string>& PowerupIcons::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& recipe : Recipes()) out.push_back(recipe.name);
    return out;
  }();
  return names;
}

std::shared_ptr<Texture> PowerupIcons::Generate(std::string_view name) {
  const auto& recipes = Recipes();
  auto found = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.name == name; });
  // The name must match exactly, "Off" included; an unknown one gives no texture, which callers
  // must expect.
  if (found == recipes.end()) return nullptr;
  const std::vector<Color32> pixels = ShapePictures::Draw(found->layers, c_Size, c_Size);
  return GeneratedPictures::MakeTexture(found->name, c_Size, c_Size, pixels, TextureWrapMode::Clamp);
}

void PowerupIcons::Register(Resources& resources) { GeneratedPictures::RegisterFolder(resources, c_Folder, Generate); }
