// SceneryTextures: makes the scenery's pictures from recipe files — the cloud atlas of soft
// cumulus cards, tileable sea swell and farmland for the scrolling ground, and the small colour
// palette the trees' texture coordinates point into. Each picture comes from its recipe's own
// seed, so every run draws the same. A real picture (.png) at the same path wins over the recipe.
//
// A recipe is "<path>.recipe.json" under the assets folder, for example
// assets/Textures/Scenery/Clouds.recipe.json:
//   { "kind": "clouds", "size": [1024, 256], "tiles": [4, 2], "seed": 11,
//     "shade": "#b8c4d4" }
// Kinds and their members (all optional but "kind"):
//   clouds   size, tiles [columns, rows], seed, puffs (per card), shade (colour of the base,
//            the top is white), softness (0..1, how gradual the edges are)
//   noise    size, seed, colors (a ramp of two or more, low to high), cells [x, y] (noise cells
//            across the picture, so [16, 4] gives streaks four times as long along x),
//            octaves, contrast
//   fields   size, seed, colors (the field colours), cells [x, y] (fields across), hedge
//            (colour of the lines between them), noise (0..1, how mottled a field is)
//   palette  cells [columns, rows], cell (pixels per cell), colors (row by row from the bottom)
// Every picture tiles seamlessly (its noise wraps at the edges), as a scrolling ground needs.
//
// Making the pictures takes longer than the rest of a start-up together, so the made pixels are
// kept in the data folder ("cache/textures/<path>.tex") under a key of the recipe file's bytes
// and this build's picture code, and read back at the next start.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class JsonValue;
class Resources;
class Texture;
}  // namespace engine

class SceneryTextures {
 public:
  static constexpr std::string_view c_RecipeExtension = ".recipe.json";
  static constexpr std::string_view c_CacheFolder = "cache/textures";

  // A new texture from a parsed recipe; nullptr (logged, naming `file`) for an unknown kind or
  // a recipe that is not an object.
  static std::shared_ptr<engine::Texture> Generate(const engine::JsonValue& recipe, std::string_view file);

  // The texture of the recipe file `fullPath` (the asset `resourcePath`, e.g.
  // "Textures/Scenery/Clouds"): read from the cache in `dataFolder` when it holds this recipe's
  // picture as this build makes it, else generated and written there ("": no cache). A damaged
  // or outdated file is made again and replaced.
  static std::shared_ptr<engine::Texture> FromRecipeFile(const std::string& fullPath, std::string_view resourcePath,
                                                         const std::string& dataFolder);
  static std::string CachePath(const std::string& dataFolder, std::string_view resourcePath);

  // Makes the resources answer a texture path with its recipe when no picture file is there.
  static void Register(engine::Resources& resources);
};
