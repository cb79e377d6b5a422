// HUDPictures: the overlay's pictures, made in code — the three shields (full, empty, gold), the
// hit and critical-hit indicators, the heat bar and its frame, the off-screen marker's arrow
// (pointing along −x), and the round fire, menu and centre-camera buttons. Each has a light face
// and a dark rim, so it reads over a bright sky and a dark sea alike. Shapes meant to be tinted by
// their image's colour (heat bar, arrow, indicators) are drawn white.
//
// Registered as the generator of "Textures/HUD/<name>" textures and sprites; a picture file at
// that path wins over the recipe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

class HUDPictures {
 public:
  static constexpr std::string_view c_Folder = "Textures/HUD/";

  // Every picture a recipe makes.
  static const std::vector<std::string>& Names();
  // A new texture named `name`, or nullptr when there is no recipe of that name. Its pixels are
  // drawn when something first reads them (an upload, a test), so a headless run draws none.
  static std::shared_ptr<engine::Texture> Generate(std::string_view name);

  static void Register(engine::Resources& resources);
};
