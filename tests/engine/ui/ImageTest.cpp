/*
 * Checks the geometry an Image generates, reading its mesh directly rather than rendering it. Each
 * test sets up one 200 × 100 image, changes its properties and reads the mesh again with GetMesh,
 * with no frame run in between. Extent and Area reduce the mesh to a bounding box and a covered
 * surface; together they catch both a misplaced shape and one with missing or overlapping pieces.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace {

using engine::Image;
using engine::Vector2;

class ImageTest : public test::UiTest {
 protected:
  // A 200 × 100 image centred on screen (its local rectangle runs -100..100 × -50..50).
  Image* MakeImage() {
    engine::RectTransform* rect = MakeRect(*m_canvas, "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    return rect->GetGameObject().AddComponent<Image>();
  }
  // Makes a blank sprite that covers its whole texture. The border is left, bottom, right and top;
  // without one there is nothing to slice.
  static std::shared_ptr<engine::Sprite> Sprite(int w, int h, engine::Vector4 border = {}) {
    auto texture = std::make_shared<engine::Texture>(w, h);
    return std::make_shared<engine::Sprite>(texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                            Vector2(0.5f, 0.5f), 100.0f, border);
  }
  // The local-space box around the mesh.
  static engine::Rect Extent(Image& image) {
    const engine::UiMesh& mesh = image.GetMesh();
    // An empty mesh gives an empty rectangle, as there is no first vertex to start from.
    if (mesh.vertices.empty()) return {};
    // Starting from a real vertex rather than from zero keeps the origin out of the box when the
    // mesh lies to one side of it.
    Vector2 min = mesh.vertices[0].position, max = min;
    for (const auto& v : mesh.vertices) {
      min = Vector2::Min(min, v.position);
      max = Vector2::Max(max, v.position);
    }
    return engine::Rect::MinMaxRect(min.x, min.y, max.x, max.y);
  }
  // Adds up the triangles, each as half the absolute cross product of two edges. The absolute
  // value makes the winding irrelevant, and overlapping triangles count twice. The full image is
  // two triangles of 200 × 100 / 2 = 10000, so 20000.
  static float Area(Image& image) {
    const engine::UiMesh& mesh = image.GetMesh();
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const Vector2 a = mesh.vertices[mesh.indices[i]].position;
      const Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
      const Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }
  engine::Canvas* m_canvas = MakeCanvas();
};

TEST_F(ImageTest, FillAmountShowsPartOfTheImage) {
  Image* image = MakeImage();
  image->SetType(Image::e_Type::Filled);
  struct Case {
    Image::e_FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    engine::Rect extent;
    float area;
  };
  // Extents are x, y, width, height in local space. A quarter filled from the left is 50 of 200
  // wide, x from -100 to -50, with area 50 × 100 = 5000; from the right it starts at x = 50.
  const Case cases[] = {
      {Image::e_FillMethod::Horizontal, Image::c_OriginLeft, true, 0.25f, {-100, -50, 50, 100}, 5000},
      {Image::e_FillMethod::Horizontal, Image::c_OriginRight, true, 0.25f, {50, -50, 50, 100}, 5000},
      {Image::e_FillMethod::Vertical, Image::c_OriginTop, true, 0.5f, {-100, 0, 200, 50}, 10000},
      // Radial from the top, clockwise: a quarter is the top-right quarter of the box.
      {Image::e_FillMethod::Radial360, 2, true, 0.25f, {0, 0, 100, 50}, 5000},
      {Image::e_FillMethod::Radial360, 2, false, 0.25f, {-100, 0, 100, 50}, 5000},
      // From the bottom, half way round clockwise: the left half.
      {Image::e_FillMethod::Radial360, 0, true, 0.5f, {-100, -50, 100, 100}, 10000},
      {Image::e_FillMethod::Radial360, 0, true, 1.0f, {-100, -50, 200, 100}, 20000},
  };
  for (const auto& c : cases) {
    // One image is reused, so every property is set again for each case and nothing carries over.
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    const engine::Rect e = Extent(*image);
    const std::string what =
        std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin) + "/" + std::to_string(c.amount);
    EXPECT_NEAR(e.x, c.extent.x, 0.01f) << what;
    EXPECT_NEAR(e.y, c.extent.y, 0.01f) << what;
    EXPECT_NEAR(e.width, c.extent.width, 0.01f) << what;
    EXPECT_NEAR(e.height, c.extent.height, 0.01f) << what;
    // The box alone can't tell a full quarter from a triangle cut across it: both measure 100 ×
    // 50, but the triangle covers 2500 instead of 5000.
    EXPECT_NEAR(Area(*image), c.area, 0.5f) << what;
  }
  image->SetFillAmount(-3.0f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
  // A negative amount is clamped to 0, and that leaves no geometry at all rather than a flat
  // sliver.
  EXPECT_TRUE(image->GetMesh().Empty());
}

TEST_F(ImageTest, SlicedBordersKeepTheirSizeAndSquashWhenTooBig) {
  Image* image = MakeImage();
  image->SetSprite(Sprite(64, 64, engine::Vector4(16, 8, 16, 8)));
  image->SetType(Image::e_Type::Sliced);
  const engine::UiMesh& mesh = image->GetMesh();
  // Three columns by three rows of quads, with two triangles or six indices in each.
  EXPECT_EQ(mesh.indices.size(), 9u * 6u);
  // The left column of quads is 16 units wide whatever the image's width.
  float leftColumnRight = 1e9f;
  for (const auto& v : mesh.vertices) {
    // Skips the vertices on the left edge itself; the smallest x after them is the inner border,
    // -100 + 16 = -84.
    if (v.position.x > -100.0f + 0.01f) leftColumnRight = std::min(leftColumnRight, v.position.x);
  }
  EXPECT_NEAR(leftColumnRight, -84.0f, 0.01f);
  EXPECT_NEAR(Area(*image), 200.0f * 100.0f, 0.5f);
  image->SetFillCenter(false);
  // Without the centre, eight of the nine quads remain.
  EXPECT_EQ(image->GetMesh().indices.size(), 8u * 6u);
  // Narrower than both borders: they share the width.
  image->GetRectTransform()->SetSizeDelta(Vector2(20, 100));
  // The borders want 16 + 16 = 32 but only 20 is there. Once they share it no width is left for
  // the middle column, so the missing centre costs no area and the sum is the full 2000. Borders
  // kept at 16 would overlap and give more.
  EXPECT_NEAR(Area(*image), 20.0f * 100.0f, 0.5f);
  EXPECT_NEAR(Extent(*image).width, 20.0f, 0.01f);
}

TEST_F(ImageTest, NaturalSizeAndPreservedAspectFollowTheSprite) {
  Image* image = MakeImage();
  image->SetSprite(Sprite(50, 100));
  image->SetPreserveAspect(true);
  const engine::Rect fitted = Extent(*image);  // 1:2 inside 200 × 100: 50 × 100, centred
  EXPECT_NEAR(fitted.width, 50.0f, 0.01f);
  EXPECT_NEAR(fitted.height, 100.0f, 0.01f);
  EXPECT_NEAR(fitted.center().x, 0.0f, 0.01f);
  // The preferred size comes from the sprite, not from the 200-wide rectangle it is drawn in.
  EXPECT_FLOAT_EQ(image->PreferredWidth(), 50.0f);
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->Size(), Vector2(50, 100));
}

}  // namespace
