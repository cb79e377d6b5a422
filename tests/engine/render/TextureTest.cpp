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

// A 3 × 2 picture whose pixel (x, y) is (x, y, 7, 255), made again by its source on demand.
struct SourcedPicture {
  SourcedPicture() : texture(3, 2, TextureFormat::RGBA8, false) {
    Fill(texture);
    texture.DropCpuCopyOnUpload([this](Texture& t) {
      ++calls;
      if (failing) return false;
      Fill(t);
      return true;
    });
  }
  static void Fill(Texture& t) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) t.SetPixel(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255));
    }
  }
  Texture texture;
  int calls = 0;
  bool failing = false;
};

TEST_F(TextureTest, APictureWithASourceLetsItsPixelsGoOnceUploadedAndMakesThemAgainWhenRead) {
  Texture plain(2, 2, TextureFormat::RGBA8, false);
  plain.UploadedToGpu();
  EXPECT_TRUE(plain.HasCpuCopy()) << "without a source nothing could bring the pixels back";

  SourcedPicture picture;
  Texture& t = picture.texture;
  t.UploadedToGpu();
  EXPECT_FALSE(t.HasCpuCopy());
  EXPECT_EQ(picture.calls, 0);
  EXPECT_EQ(t.GetPixel(2, 1), Color32(2, 1, 7, 255));
  EXPECT_EQ(picture.calls, 1);
  EXPECT_TRUE(t.HasCpuCopy()) << "kept for the next reads, until the next upload";
  EXPECT_EQ(t.RawData().size(), 24u);
  EXPECT_EQ(picture.calls, 1);

  // A whole new picture needs no source; a single pixel does (the rest must be there).
  t.UploadedToGpu();
  const std::vector<Color32> red(6, Color32(255, 0, 0, 255));
  t.SetPixels32(red.data());
  EXPECT_EQ(picture.calls, 1);
  EXPECT_EQ(t.GetPixel(0, 0), Color32(255, 0, 0, 255));
  t.UploadedToGpu();
  t.SetPixel(0, 0, Color32(1, 1, 1, 1));
  EXPECT_EQ(picture.calls, 2);
  EXPECT_EQ(t.GetPixel(1, 0), Color32(1, 0, 7, 255)) << "the source's picture under the new pixel";

  // A source that fails leaves a texture that reads as clear, says so, and tries again later.
  t.UploadedToGpu();
  picture.failing = true;
  test::LogCapture log(LogType::Warning);
  EXPECT_EQ(t.GetPixel(1, 1), Color32(0, 0, 0, 0));
  EXPECT_TRUE(t.RawData().empty());
  EXPECT_FALSE(t.WritePng(::testing::TempDir() + "/render-dropped/never.png"));
  EXPECT_FALSE(log.Messages().empty());
  picture.failing = false;
  EXPECT_EQ(t.GetPixel(1, 1), Color32(1, 1, 7, 255));

  // Freed at once (no upload yet), it stays freed through block writes: its source has them.
  const int calls = picture.calls;
  t.FreeCpuCopy();
  const std::uint8_t block[4] = {9, 9, 9, 9};
  t.SetPixelsRegion(0, 0, 1, 1, block);
  EXPECT_FALSE(t.HasCpuCopy());
  EXPECT_TRUE(t.PendingRegions().empty());
  EXPECT_EQ(picture.calls, calls);

  // A new size is a new picture: the old source no longer applies.
  t.Reinitialize(4, 4);
  t.UploadedToGpu();
  EXPECT_TRUE(t.HasCpuCopy());
}

TEST_F(TextureTest, BlocksAreCutToTheTextureAndQueuedOnlyForAGpuCopy) {
  Texture t(4, 2, TextureFormat::R8, false);
  const std::uint8_t block[6] = {1, 2, 3, 4, 5, 6};  // 3 × 2, bottom row first
  t.SetPixelsRegion(2, 1, 3, 2, block);              // only (2, 1) and (3, 1) lie inside
  EXPECT_EQ(t.RawData(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 2}));
  EXPECT_TRUE(t.PendingRegions().empty()) << "nothing on a GPU yet: the first upload takes all";

  // With a GPU copy (as a backend leaves it) the block is queued for it, cut the same way.
  int dummy = 0;
  t.Gpu().data = &dummy;
  t.SetPixelsRegion(-1, 0, 3, 2, block);
  ASSERT_EQ(t.PendingRegions().size(), 1u);
  const Texture::Region& region = t.PendingRegions()[0];
  EXPECT_EQ(std::vector<int>({region.x, region.y, region.width, region.height}), std::vector<int>({0, 0, 2, 2}));
  EXPECT_EQ(region.pixels, (std::vector<std::uint8_t>{2, 3, 5, 6}));
  EXPECT_EQ(t.GetPixel(1, 1).r, 6);
  t.SetPixelsRegion(9, 9, 3, 2, block);
  EXPECT_EQ(t.PendingRegions().size(), 1u) << "a block wholly outside is no block";
  t.UploadedToGpu();
  EXPECT_TRUE(t.PendingRegions().empty()) << "a whole upload carried it";
  t.Gpu().data = nullptr;
}

}  // namespace
