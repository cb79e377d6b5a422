// SceneryTextures: pictures from recipes — the cloud atlas keeps each card inside its tile, the
// ground pictures tile without a seam, the palette holds its exact colours, and bad recipes fail
// with a message instead of a picture. A picture read back from the data folder's cache is the one
// its recipe makes, and a damaged, outdated or foreign cache file is made again and replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/JsonValue.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "scenery/SceneryTextures.h"
#include "support/CacheFiles.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

// Goes the same way as a recipe file's contents: text to JsonValue to Generate. Text that isn't
// JSON returns null too, but it also fails the expectation here, so a typing mistake in a test
// can't pass for a refused recipe.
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
  // The tile size follows from the recipe: 256 / 4 = 64 wide and 64 / 2 = 32 high. Change it
  // together with "size" and "tiles" above.
  const int tileW = 64, tileH = 32;
  for (int ty = 0; ty < 2; ++ty) {
    for (int tx = 0; tx < 4; ++tx) {
      int opaque = 0;
      for (int y = 0; y < tileH; ++y) {
        for (int x = 0; x < tileW; ++x) {
          const Color32 p = atlas->GetPixel(tx * tileW + x, ty * tileH + y);
          // The outermost ring of texels must be fully clear, not merely faint, because filtered
          // sampling at a tile's edge mixes in texels of the tile next to it.
          if (x == 0 || y == 0 || x == tileW - 1 || y == tileH - 1) {
            ASSERT_EQ(p.a, 0) << "tile " << tx << "," << ty << " bleeds at " << x << "," << y;
          }
          if (p.a > 200) ++opaque;
        }
      }
      // Without this an empty tile would pass the border check. The limit is 2048 / 10 = 204
      // texels with an alpha above 200.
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
      return std::abs(picture->GetPixel(x0, y0).r - picture->GetPixel(x1, y1).r);
    };
    int inside = 0, across = 0;
    for (int i = 0; i < 64; ++i) {
      // The yardstick is the largest step between horizontal neighbours in any row. The next line
      // measures both wraps against it: column 63 to column 0, and row 63 to row 0.
      for (int x = 0; x + 1 < 64; ++x) inside = std::max(inside, step(x, i, x + 1, i));
      across = std::max({across, step(63, i, 0, i), step(i, 63, i, 0)});
    }
    // Two levels of slack out of 255 are allowed. A picture that didn't repeat would jump at the
    // wrap by far more than its smooth inside does.
    EXPECT_LE(across, inside + 2) << text;
  }
}

TEST(SceneryTexturesTest, PaletteCellsHoldTheirColoursAndBadRecipesFail) {
  // Four cells of 4 × 4 texels make an 8 × 8 picture, and the colours fill it row by row, starting
  // at pixel row 0.
  auto palette = FromText(R"({ "kind": "palette", "cells": [2, 2], "cell": 4,
                               "colors": ["#ff0000", "#00ff00", "#0000ff", "#ffffff"] })");
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(palette->HasMipmaps()) << "a far tree keeps its own colour";
  const Color32 expected[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int cell = 0; cell < 4; ++cell) {
    // Samples inside the cell, clear of its borders: cell 3 is read at (6, 5), where x = 1 * 4 + 2
    // and y = 1 * 4 + 1.
    const Color32 p = palette->GetPixel((cell % 2) * 4 + 2, (cell / 2) * 4 + 1);
    EXPECT_EQ(p.r, expected[cell].r);
    EXPECT_EQ(p.g, expected[cell].g);
    EXPECT_EQ(p.b, expected[cell].b);
  }

  test::LogCapture log(LogType::Error);
  EXPECT_EQ(FromText(R"({ "kind": "marble" })"), nullptr);
  EXPECT_TRUE(log.Contains("unknown picture kind"));
  // An array is valid JSON, so it passes the check in FromText and Generate itself has to refuse
  // it.
  EXPECT_EQ(FromText(R"([1, 2, 3])"), nullptr);
  // A size out of range is no reason to refuse a recipe: each side is clamped on its own, 100000
  // down to 4096 and -5 up to 1.
  auto huge = FromText(R"({ "kind": "noise", "size": [100000, -5] })");
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->Width(), 4096) << "sizes are kept within reason";
  EXPECT_EQ(huge->Height(), 1);
}

// --- The cache ---------------------------------------------------------------------------------

using test::Flipped;
using test::Inode;
using test::ReadBytes;
using test::WriteBytes;

// Everything a renderer or a reader of the pixels sees.
void ExpectSamePicture(const Texture& a, const Texture& b) {
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  EXPECT_EQ(a.Format(), b.Format());
  EXPECT_EQ(a.HasMipmaps(), b.HasMipmaps());
  EXPECT_EQ(a.GetFilterMode(), b.GetFilterMode());
  EXPECT_EQ(a.GetWrapMode(), b.GetWrapMode());
  // Compared inside EXPECT_TRUE so that a mismatch prints one line and not two whole pixel arrays.
  EXPECT_TRUE(a.RawData() == b.RawData()) << "the pixels differ";
}

const std::string c_Scenery = std::string(BRACKWING_GAME_ASSETS) + "/Textures/Scenery/";

TEST(SceneryTexturesTest, EveryShippedPictureReadsBackFromTheCacheAsItsRecipeMakesIt) {
  test::TempFolder data;
  int recipes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(c_Scenery)) {
    const std::string file = entry.path().filename().string();
    // Cuts the extension off to get the asset name, so "Clouds.recipe.json" becomes
    // "Textures/Scenery/Clouds". Other files in the folder are skipped.
    const auto at = file.find(SceneryTextures::c_RecipeExtension);
    if (at == std::string::npos) continue;
    ++recipes;
    const std::string asset = "Textures/Scenery/" + file.substr(0, at);
    SCOPED_TRACE(asset);
    const auto made = SceneryTextures::FromRecipeFile(entry.path().string(), asset, "");  // no cache
    ASSERT_NE(made, nullptr);
    const std::string path = SceneryTextures::CachePath(data.Path(), asset);
    // Proves that the next load has to make the picture: the data folder is new, and the load
    // without a cache folder left nothing at this path.
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto first = SceneryTextures::FromRecipeFile(entry.path().string(), asset, data.Path());  // made, kept
    ASSERT_NE(first, nullptr);
    ExpectSamePicture(*first, *made);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    // Comparing contents couldn't show a needless rewrite, since the same recipe gives the same
    // bytes. A file put in place of the old one has another inode.
    const ino_t kept = Inode(path);
    const auto cached = SceneryTextures::FromRecipeFile(entry.path().string(), asset, data.Path());  // read back
    ASSERT_NE(cached, nullptr);
    ExpectSamePicture(*cached, *made);
    EXPECT_EQ(Inode(path), kept) << "a good cache file was written again";
  }
  // Keeps the test from passing when the folder holds no recipes and the loop body never runs.
  EXPECT_GE(recipes, 4);
}

TEST(SceneryTexturesTest, APictureLetsItsPixelsGoOnTheGpuAndReadsThemBackTheSame) {
  engine::Resources resources(BRACKWING_GAME_ASSETS);
  SceneryTextures::Register(resources);
  const auto atlas = resources.Get<Texture>("Textures/Scenery/Clouds");
  ASSERT_NE(atlas, nullptr);
  // A copy, not a reference: the texture drops its own pixels on the next line, and the comparison
  // needs the ones from before.
  const std::vector<std::uint8_t> pixels = atlas->RawData();
  atlas->UploadedToGpu();  // as a GPU backend leaves it
  EXPECT_FALSE(atlas->HasCpuCopy());
  EXPECT_TRUE(atlas->RawData() == pixels) << "made again from its recipe";
}

TEST(SceneryTexturesTest, ADamagedOutdatedOrForeignCacheFileIsMadeAgainAndReplaced) {
  test::TempFolder data;
  // A small recipe of its own, so the test can change it.
  const std::string recipe = data / "Haze.recipe.json";
  const std::string text = R"({ "kind": "noise", "size": [32, 16], "cells": [4, 2], "seed": 5 })";
  WriteBytes(recipe, text);
  const std::string asset = "Textures/Haze";
  const auto made = SceneryTextures::FromRecipeFile(recipe, asset, "");
  ASSERT_NE(made, nullptr);
  const std::string path = SceneryTextures::CachePath(data.Path(), asset);
  ASSERT_NE(SceneryTextures::FromRecipeFile(recipe, asset, data.Path()), nullptr);
  const std::string good = ReadBytes(path);
  // The header takes 40 bytes and the pixels 32 * 16 * 4 = 2048, so a good file has 2088. The
  // offsets in the cases below rely on this layout.
  ASSERT_EQ(good.size(), 40u + 32u * 16u * 4u);

  struct Case {
    const char* what;
    std::string bytes;
    bool damage;  // reported, rather than quietly made again
  };
  // Offsets below 40 hit header fields: 7 the layout, 8 the recipe's key, 16 the width, 24 the
  // format. size() - 7 is byte 2081, well inside the pixels. The last two cases are intact files
  // that merely don't match, hence no damage.
  const Case cases[] = {
      {"empty", "", true},
      {"shorter than its header", good.substr(0, 20), true},
      {"cut off in the pixels", good.substr(0, good.size() - 1), true},
      {"longer than it says", good + "xx", true},
      {"a pixel changed", Flipped(good, good.size() - 7), true},
      {"not a cache file", std::string(good.size(), 'A'), true},
      {"a width beyond the pixels", Flipped(good, 16), true},
      {"an unknown format", Flipped(good, 24), true},
      {"another layout", Flipped(good, 7), false},
      {"another recipe's key", Flipped(good, 8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites the whole file, so no case depends on what the one before it left behind.
    WriteBytes(path, c.bytes);
    test::LogCapture log(LogType::Log);
    const auto texture = SceneryTextures::FromRecipeFile(recipe, asset, data.Path());
    ASSERT_NE(texture, nullptr);
    ExpectSamePicture(*texture, *made);
    // The rewritten file must equal the first one byte for byte, so nothing that varies between
    // runs, such as a time, may go into it.
    EXPECT_EQ(ReadBytes(path), good) << "the file was not replaced";
    if (c.damage) {
      EXPECT_TRUE(log.Contains("Scenery pictures")) << "nothing said why the picture was made again";
    }
  }

  // An edited recipe is never answered with the picture of the old one.
  WriteBytes(recipe, R"({ "kind": "noise", "size": [32, 16], "cells": [4, 2], "seed": 6 })");
  // The loop left the good file for seed 5 at this path. The asset name is unchanged, so only the
  // recipe's key can tell that the file no longer fits.
  const auto edited = SceneryTextures::FromRecipeFile(recipe, asset, data.Path());
  const auto editedMade = SceneryTextures::FromRecipeFile(recipe, asset, "");
  ASSERT_NE(edited, nullptr);
  ASSERT_NE(editedMade, nullptr);
  // Makes sure that seed 6 really gives other pixels; otherwise the comparison below couldn't tell
  // a stale picture from a new one.
  EXPECT_FALSE(edited->RawData() == made->RawData());
  ExpectSamePicture(*edited, *editedMade);
  EXPECT_NE(ReadBytes(path), good);
}

}  // namespace
