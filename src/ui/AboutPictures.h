// AboutPictures: the about screen's logo, drawn in code — a gunner's wings badge: gold feathered
// wings either side of an olive roundel with a cream star, held by a dark rim so it reads on the
// paper sheet.
//
// Registered as the generator of "Textures/About/<name>" textures and sprites; a picture file at
// that path wins over the recipe. The same on every run.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

class AboutPictures {
 public:
  static constexpr std::string_view c_Folder = "Textures/About/";
  static constexpr int c_LogoWidth = 384;  // pixels
  static constexpr int c_LogoHeight = 160;

  // "Logo" as a new texture; nullptr for any other name.
  static std::shared_ptr<engine::Texture> Generate(std::string_view name);
  static void Register(engine::Resources& resources);
};
