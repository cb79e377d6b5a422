#include "ui/HUDPictures.h"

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

  // The aim-assist lead marker, hung in the sky ahead of a plane and tinted by its material: a
  // thin ring and four ticks pointing in, open in the middle so the plane it leads shows through.
  recipes.push_back({"LeadMarker", 64, 64, {{[](Vector2 p) {
                                               const float ring = std::fabs(Circle(p, 0.78f)) - 0.07f;
                                               const float ticks = std::min(
                                                   {Segment(p, Vector2(0.0f, 0.42f), Vector2(0.0f, 0.7f), 0.06f),
                                                    Segment(p, Vector2(0.0f, -0.42f), Vector2(0.0f, -0.7f), 0.06f),
                                                    Segment(p, Vector2(0.42f, 0.0f), Vector2(0.7f, 0.0f), 0.06f),
                                                    Segment(p, Vector2(-0.42f, 0.0f), Vector2(-0.7f, 0.0f), 0.06f)});
                                               return std::min(ring, ticks);
                                             },
                                             c_White, c_Rim, 0.08f}}});

  // Round buttons: a translucent dark disc with a light ring and an icon.
  auto button = [](std::function<float(Vector2)> icon) {
    return std::vector<Layer>{
        {[](Vector2 p) { return Circle(p, 0.9f); }, Color(0.08f, 0.09f, 0.13f, 0.35f), Color(1.0f, 1.0f, 1.0f, 0.8f),
         0.06f},
        {std::move(icon), Color(1.0f, 1.0f, 1.0f, 0.85f), c_None, 0.0f},
    };
  };
  recipes.push_back({"FireButton", 128, 128, button([](Vector2 p) {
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

}  // namespace

const std::vector<std::string>& HUDPictures::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& recipe : Recipes()) out.push_back(recipe.name);
    return out;
  }();
  return names;
}

std::shared_ptr<Texture> HUDPictures::Generate(std::string_view name) {
  const auto& recipes = Recipes();
  auto found = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.name == name; });
  if (found == recipes.end()) return nullptr;
  const Recipe& recipe = *found;
  // Drawn when first read, not here: the overlay makes its pictures at the level load, and a
  // headless run, which never uploads or shows them, would pay for drawing every one. A window
  // draws each as it uploads it (the upload reads the pixels).
  auto texture = std::make_shared<Texture>(recipe.width, recipe.height, TextureFormat::RGBA8, true);
  texture->SetName(recipe.name);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  texture->DropCpuCopyOnUpload([&recipe](Texture& into) {
    into.SetPixels32(ShapePictures::Draw(recipe.layers, recipe.width, recipe.height).data());
    return true;
  });
  texture->FreeCpuCopy();
  texture->Apply();
  return texture;
}

void HUDPictures::Register(Resources& resources) { GeneratedPictures::RegisterFolder(resources, c_Folder, Generate); }
