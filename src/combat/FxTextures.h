// FxTextures: the pictures the combat effects draw with, made in code — soft dots and glows,
// lumpy smoke puffs, spark streaks, a star flare for glints and muzzle flashes, a shock ring,
// debris chunks, shield shards and the smoke-trail atlas. All are white (or grey shading) so
// each particle system tints them; every picture is the same on every run.
//
// Registered as the generator of "Textures/FX/<name>" textures and sprites; a picture file at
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

class FxTextures {
 public:
  static constexpr std::string_view c_Folder = "Textures/FX/";

  // Every picture a recipe makes.
  static const std::vector<std::string>& Names();
  // A new texture named `name`, or nullptr when there is no recipe of that name.
  static std::shared_ptr<engine::Texture> Generate(std::string_view name);

  static void Register(engine::Resources& resources);
};
