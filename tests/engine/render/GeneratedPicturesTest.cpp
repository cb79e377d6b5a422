/*
 * Checks textures built from pixels in memory and resource folders whose pictures are drawn by a
 * function instead of loaded from files. A folder is registered with a generator, after which
 * Resources serves both Texture and Sprite under its paths, the sprite sharing the texture's
 * object.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class GeneratedPicturesTest : public test::RenderTest {};

// A 2 × 1 picture whose left pixel encodes the length of the name it was asked for.
std::shared_ptr<Texture> Draw(std::string_view name) {
  // Returning null is how a generator says that it has no such picture; the lookups of "Unknown"
  // below then give null as well.
  if (name == "Unknown") return nullptr;
  // Makes the name visible in a pixel: "Dot" gives red 3, whereas the full path "Made/Here/Dot"
  // would give 13.
  const auto mark = static_cast<std::uint8_t>(name.size());
  return GeneratedPictures::MakeTexture(std::string(name), 2, 1, {Color32(mark, 0, 0, 255), Color32(0, 0, 0, 0)},
                                        TextureWrapMode::Clamp);
}

TEST_F(GeneratedPicturesTest, MakeTextureKeepsPixelsNameAndWrap) {
  auto texture = GeneratedPictures::MakeTexture(
      "Grid", 2, 2, {Color32(1, 2, 3, 4), Color32(5, 6, 7, 8), Color32(9, 10, 11, 12), Color32(13, 14, 15, 16)},
      TextureWrapMode::Clamp, false);
  EXPECT_EQ(texture->Name(), "Grid");
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_EQ(texture->GetWrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(texture->GetPixel(1, 0), Color32(5, 6, 7, 8));
  // Pixels are stored row by row from the bottom, so (0, 1) is element 1 * 2 + 0 = 2, the third
  // colour.
  EXPECT_EQ(texture->GetPixel(0, 1), Color32(9, 10, 11, 12)) << "bottom row first";
}

TEST_F(GeneratedPicturesTest, FolderServesTexturesAndSpritesSharingThem) {
  Resources resources(BRACKWING_TEST_ASSETS);
  GeneratedPictures::RegisterFolder(resources, "Made/Here/", Draw);
  GeneratedPictures::RegisterFolder(resources, "Made/Paths/", Draw, GeneratedPictures::SpriteName::Path);

  auto texture = resources.Get<Texture>("Made/Here/Dot");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetPixel(0, 0).r, 3) << "the generator is given the name without its folder";
  // Once on a GPU it keeps no pixels; read, they are drawn again.
  texture->UploadedToGpu();
  EXPECT_FALSE(texture->HasCpuCopy());
  EXPECT_EQ(texture->GetPixel(0, 0).r, 3);
  auto sprite = resources.Get<Sprite>("Made/Here/Dot");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->SharedTexture(), texture);
  EXPECT_EQ(sprite->Name(), "Dot");

  auto byPath = resources.Get<Sprite>("Made/Paths/Ring");
  // Registered with SpriteName::Path, so the sprite carries its full path where the other folder
  // gives the bare name.
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(byPath->Name(), "Made/Paths/Ring");
  EXPECT_EQ(byPath->SharedTexture(), resources.Get<Texture>("Made/Paths/Ring"));

  test::LogCapture log;
  EXPECT_EQ(resources.Get<Texture>("Made/Here/Unknown"), nullptr);
  EXPECT_EQ(resources.Get<Sprite>("Made/Here/Unknown"), nullptr);
  EXPECT_EQ(resources.Get<Texture>("Elsewhere/Dot"), nullptr) << "paths outside the folder are not ours";
  // This path lies above both registered folders; sharing the beginning "Made/" is not enough to
  // match.
  EXPECT_EQ(resources.Get<Sprite>("Made/Dot"), nullptr);
}

}  // namespace
