// SceneryTextures: pictures from recipes — the cloud atlas keeps each card inside its tile, the
// ground pictures tile without a seam, the palette holds its exact colours, and bad recipes fail
// with a message instead of a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/JsonValue.h"
#include "engine/render/Texture.h"
#include "scenery/SceneryTextures.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Turns recipe text into a picture and inspects the pixels. The helper parses the JSON and hands
// it to the generator; text that does not parse fails the test and gives null, so a null from
// valid text comes from the generator itself. The tests then read single pixels to check tile
// borders, the step across the wrap and exact palette colours. The last test also captures errors
// while it feeds in unusable recipes.
std::shared_ptr<Texture> FromText(const char* text) {
  const std::optional<JsonValue> recipe = JsonValue::Parse(text);
  EXPECT_TRUE(recipe.has_value()) << text;
  return recipe ? SceneryTextures::Generate(*recipe, "test.recipe.json") : nullptr;
}

TEST(SceneryTexturesTest, CloudCardsStayInsideTheirTilesAndEachTileHoldsOne) {
  auto atlas = FromText(R"({ "kind": "clouds", "size": [256, 64], "tiles": [4, 2], "seed": 3 })");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->Width(), 256);
  ASSERT_EQ(atlas->Height(), 64);
  // 256 / 4 columns and 64 / 2 rows.
  const int tileW = 64, tileH = 32;
  for (int ty = 0; ty < 2; ++ty) {
    for (int tx = 0; tx < 4; ++tx) {
      int opaque = 0;
      for (int y = 0; y < tileH; ++y) {
        for (int x = 0; x < tileW; ++x) {
          const Color32 p = atlas->GetPixel(tx * tileW + x, ty * tileH + y);
          // A tile's outermost ring of pixels must be fully transparent, so that sampling near an
          // edge does not pick up a neighbouring card.
          if (x == 0 || y == 0 || x == tileW - 1 || y == tileH - 1) {
            ASSERT_EQ(p.a, 0) << "tile " << tx << "," << ty << " bleeds at " << x << "," << y;
          }
          if (p.a > 200) ++opaque;
        }
      }
      // The integer division gives 204, so at least 205 of the 2048 pixels must be nearly opaque;
      // an empty tile would pass the border check alone.
      EXPECT_GT(opaque, tileW * tileH / 10) << "tile " << tx << "," << ty << " holds a cloud";
    }
  }
}

TEST(SceneryTexturesTest, GroundPicturesTileWithoutASeam) {
  const char* recipes[] = {
      R"({ "kind": "noise", "size": [64, 64], "cells": [4, 8], "seed": 5, "colors": ["#000000", "#ffffff"] })",
      R"({ "kind": "fields", "size": [64, 64], "cells": [4, 4], "seed": 5, "colors": ["#202020", "#e0e0e0"] })",
  };
  for (const char* text : recipes) {
    auto picture = FromText(text);
    ASSERT_NE(picture, nullptr) << text;
    // Across the wrap the step between neighbours is no larger than steps inside the picture.
    auto step = [&](int x0, int y0, int x1, int y1) {
      // Red is enough because both recipes use only greys.
      return std::abs(picture->GetPixel(x0, y0).r - picture->GetPixel(x1, y1).r);
    };
    int inside = 0, across = 0;
    for (int i = 0; i < 64; ++i) {
      // Stopping at x + 1 < 64 keeps the wrap pair out of the inside maximum, which would
      // otherwise hide a seam.
      for (int x = 0; x + 1 < 64; ++x) inside = std::max(inside, step(x, i, x + 1, i));
      // Compares the last column with the first, and the last row with the first.
      across = std::max({across, step(63, i, 0, i), step(i, 63, i, 0)});
    }
    EXPECT_LE(across, inside + 2) << text;
  }
}

TEST(SceneryTexturesTest, PaletteCellsHoldTheirColoursAndBadRecipesFail) {
  auto palette = FromText(R"({ "kind": "palette", "cells": [2, 2], "cell": 4,
                               "colors": ["#ff0000", "#00ff00", "#0000ff", "#ffffff"] })");
  ASSERT_NE(palette, nullptr);
  // Smaller mip levels would average neighbouring cells together.
  EXPECT_FALSE(palette->HasMipmaps()) << "a far tree keeps its own colour";
  const Color32 expected[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int cell = 0; cell < 4; ++cell) {
    // Samples within a 4-pixel cell, with cells counted along a row first: cell 3 is column 1, row
    // 1, read at (6, 5).
    const Color32 p = palette->GetPixel((cell % 2) * 4 + 2, (cell / 2) * 4 + 1);
    EXPECT_EQ(p.r, expected[cell].r);
    EXPECT_EQ(p.g, expected[cell].g);
    EXPECT_EQ(p.b, expected[cell].b);
  }

  test::LogCapture log(LogType::Error);
  EXPECT_EQ(FromText(R"({ "kind": "marble" })"), nullptr);
  EXPECT_TRUE(log.Contains("unknown picture kind"));
  // Valid JSON, but an array and not a recipe object, so the generator has to refuse it.
  EXPECT_EQ(FromText(R"([1, 2, 3])"), nullptr);
  // Out-of-range sizes are clamped, not refused: 100000 becomes 4096 and -5 becomes 1.
  auto huge = FromText(R"({ "kind": "noise", "size": [100000, -5] })");
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->Width(), 4096) << "sizes are kept within reason";
  EXPECT_EQ(huge->Height(), 1);
}

}  // namespace
