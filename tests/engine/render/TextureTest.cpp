/*
 * Checks how pictures are loaded as textures and sprites, how pixels are written back out, and how
 * single-channel textures store and sample them. Pixel coordinates count from the bottom-left
 * corner throughout. The tests go through the same cycle a texture has in use: fill the CPU copy,
 * read it back, then call Apply to raise the version.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class TextureTest : public test::RenderTest {};

TEST_F(TextureTest, PicturesLoadBottomRowFirstAndSpritesShareTheirTexture) {
  auto rows = Resources::Load<Texture>("Render/Rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Width(), 3);
  EXPECT_EQ(rows->Height(), 2);
  EXPECT_EQ(rows->Name(), "Rows");
  // The file's top row (red, green, blue) is row 1; its bottom row (white, black, grey) row 0.
  EXPECT_EQ(rows->GetPixel(0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(rows->GetPixel(2, 1), Color32(0, 0, 255, 255));
  EXPECT_EQ(rows->GetPixel(1, 0), Color32(0, 0, 0, 255));
  // Each axis is clamped by itself: x 9 becomes 2 and y -3 becomes 0, which is the grey pixel at
  // the bottom right.
  EXPECT_EQ(rows->GetPixel(9, -3), Color32(128, 128, 128, 255)) << "clamped to the edge";

  auto sprite = Resources::Load<Sprite>("Render/Rows");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->SharedTexture(), rows);
  EXPECT_EQ(sprite->Size(), Vector2(3, 2));
  EXPECT_EQ(sprite->Pivot(), Vector2(0.5f, 0.5f));

  Sprite part(rows, Rect(1, 0, 2, 1), Vector2(0, 0), 50.0f, Vector4(1, 0, 0, 0));
  // Divides the pixel rectangle by the 3 × 2 texture: x is 1/3, the width 2/3 and the height 1/2.
  EXPECT_EQ(part.UvRect(), Rect(1.0f / 3, 0, 2.0f / 3, 0.5f));
  // At 50 pixels per unit, 2 × 1 pixels measure 2/50 = 0.04 by 1/50 = 0.02.
  EXPECT_EQ(part.WorldSize(), Vector2(0.04f, 0.02f));
}

TEST_F(TextureTest, PngWritingRoundTripsAndLeavesNoTemporaryFile) {
  Texture texture(4, 3, TextureFormat::RGBA8, false);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      texture.SetPixel(x, y, Color32(static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 100), 7, 200));
    }
  }
  const std::string path = ::testing::TempDir() + "/render-roundtrip/picture.png";
  ASSERT_TRUE(texture.WritePng(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  auto back = Texture::LoadImageFile(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->RawData(), texture.RawData());

  test::LogCapture log(LogType::Warning);
  EXPECT_EQ(Texture::LoadImageFile(::testing::TempDir() + "/no-such-picture.png"), nullptr);
  EXPECT_FALSE(log.Messages().empty());
}

TEST_F(TextureTest, SingleChannelTexturesKeepRedAndSampleBilinearly) {
  Texture mask(2, 1, TextureFormat::R8, false);
  const Color32 pixels[2] = {Color32(0, 9, 9, 9), Color32(200, 9, 9, 9)};
  mask.SetPixels32(pixels);
  EXPECT_EQ(mask.RawData(), (std::vector<std::uint8_t>{0, 200}));
  // Red is repeated in green and blue, and alpha reads as opaque, since the other channels were
  // dropped on writing.
  EXPECT_EQ(mask.GetPixel(1, 0), Color32(200, 200, 200, 255));
  // Halfway between the two texel centres.
  EXPECT_NEAR(mask.GetPixelBilinear(0.5f, 0.5f).r, 100.0f / 255.0f, 1e-4f);
  EXPECT_NEAR(mask.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-6f);

  const std::uint64_t version = mask.Version();
  mask.SetPixel(0, 0, Color32(50, 0, 0, 0));
  EXPECT_EQ(mask.Version(), version) << "pixels reach the GPU with Apply only";
  mask.Apply();
  EXPECT_GT(mask.Version(), version);
  mask.Reinitialize(8, 4);
  // One byte per pixel without mipmaps: 8 × 4 × 1 = 32.
  EXPECT_EQ(mask.RawData().size(), 32u);
}

}  // namespace
