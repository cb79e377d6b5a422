// Fonts keep the glyphs they render in the data folder: a font made again reads them back and
// fills its atlas exactly as rendering would, without writing the file again; a damaged or
// outdated file is ignored, its glyphs rendered again and the file replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Font.h"
#include "support/CacheFiles.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace {

using engine::Font;

const std::vector<std::string> c_Regular = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const std::vector<std::string> c_Bold = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Capitals, a descender, a space, bold, and a character the face lacks (its missing-glyph box).
const std::u32string c_Text = U"Gq y,Ж\u4e2d";

using test::Flipped;
using test::Inode;
using test::ReadBytes;
using test::WriteBytes;

// Everything the text renderer reads of the glyphs, and the atlas pixels under them.
struct Drawn {
  std::vector<float> metrics;
  std::vector<std::uint8_t> atlas;
  bool operator==(const Drawn&) const = default;
};
Drawn Draw(Font& font) {
  Drawn out;
  for (const bool bold : {false, true}) {
    for (const char32_t c : c_Text) {
      const Font::Glyph& g = font.GetGlyph(c, bold);
      out.metrics.insert(out.metrics.end(), {g.advance, g.plane.x, g.plane.y, g.plane.width, g.plane.height, g.uv.x,
                                             g.uv.y, g.uv.width, g.uv.height, g.texture ? 1.0f : 0.0f});
    }
  }
  for (int page = 0; page < font.PageCount(); ++page) {
    EXPECT_FALSE(font.Page(page)->HasCpuCopy()) << "a page's pixels are made from its glyphs when read";
    const auto& pixels = font.Page(page)->RawData();
    out.atlas.insert(out.atlas.end(), pixels.begin(), pixels.end());
  }
  return out;
}

class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& file : {c_Regular[0], c_Bold[0]}) {
      if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not installed";
    }
    engine::DataFolder::SetOverride(m_data.Path());
  }
  void TearDown() override { engine::DataFolder::SetOverride(std::nullopt); }

  // Draws the text with a new font and lets the font go, which keeps what it rendered.
  static Drawn DrawWithNewFont() {
    std::shared_ptr<Font> font = Font::FromFiles("Cache Test Sans", c_Regular, c_Bold);
    EXPECT_NE(font, nullptr);
    return font ? Draw(*font) : Drawn{};
  }
  std::string CacheFile() const { return m_data.Path() + "/cache/glyphs/Cache_Test_Sans.glyphs"; }

  test::TempFolder m_data;
};

TEST_F(FontCacheTest, AFontMadeAgainReadsItsGlyphsBackAndDrawsTheSameAtlas) {
  const Drawn rendered = DrawWithNewFont();
  ASSERT_FALSE(rendered.atlas.empty());
  ASSERT_TRUE(std::filesystem::is_regular_file(CacheFile()));
  const ino_t kept = Inode(CacheFile());
  EXPECT_EQ(DrawWithNewFont(), rendered);
  EXPECT_EQ(Inode(CacheFile()), kept) << "nothing new was rendered, yet the file was written again";

  // Without a data folder nothing is kept, and the font draws the same.
  engine::DataFolder::SetOverride(std::string());
  EXPECT_EQ(DrawWithNewFont(), rendered);
}

TEST_F(FontCacheTest, ADamagedOrOutdatedCacheIsIgnoredAndReplaced) {
  const Drawn rendered = DrawWithNewFont();
  const std::string good = ReadBytes(CacheFile());
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"shorter than its header", good.substr(0, 12)},
      {"cut off in a glyph", good.substr(0, good.size() - 3)},
      {"longer than its glyphs", good + "xyz"},
      {"a pixel changed", Flipped(good, good.size() - 2)},
      {"not a glyph cache", std::string(good.size(), 'B')},
      {"another layout", Flipped(good, 7)},
      {"another font file or FreeType", Flipped(good, 9)},
      {"more glyphs than it holds", Flipped(good, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(CacheFile(), c.bytes);
    EXPECT_EQ(DrawWithNewFont(), rendered);
    EXPECT_EQ(ReadBytes(CacheFile()), good) << "the file was not replaced";
  }
}

}  // namespace
