// PowerupIcons: the pictures of the power-up buttons and shop tiles, made in code in the style of
// the overlay — a round badge with a dark rim and a light emblem: a flak burst, a water drop, a
// shell, a rocket, a fighter's silhouette, a triple arrow, a shield. Each kind has an active face
// in its colour and an inactive one in grey ("<Type>" and "<Type>Off").
//
// Registered as the generator of "Textures/Powerups/<name>" textures and sprites; a picture file at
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

class PowerupIcons {
 public:
  static constexpr std::string_view c_Folder = "Textures/Powerups/";
  static constexpr int c_Size = 128;  // pixels each way

  // Every picture a recipe makes.
  static const std::vector<std::string>& Names();
  // A new texture named `name`, or nullptr when there is no recipe of that name.
  static std::shared_ptr<engine::Texture> Generate(std::string_view name);

  static void Register(engine::Resources& resources);
};
