// FlagPictures: the language selector's flags, drawn in code — one small national flag per
// language of the translation tables (en: the Union Flag, de, fr, es, it, ru), each inside a dark
// rim so it reads on the paper panels as the other buttons do.
//
// Registered as the generator of "Textures/Flags/Flag_<code>" textures and sprites; the sprite
// is named "Flag_<code>", whose last two letters the selector reads as the language code. A
// picture file at that path wins over the recipe.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

class FlagPictures {
 public:
  static constexpr std::string_view c_Folder = "Textures/Flags/";
  static constexpr int c_Width = 96;  // pixels, 3:2 as most of these flags are
  static constexpr int c_Height = 64;

  // "Flag_<code>" for a known language as a new texture; nullptr for any other name.
  static std::shared_ptr<engine::Texture> Generate(std::string_view name);
  static void Register(engine::Resources& resources);
};
