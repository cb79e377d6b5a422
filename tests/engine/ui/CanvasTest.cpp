/*
 * Checks how a canvas is scaled, placed, faded, sorted and animated by building small UI trees in
 * code and reading the results back. Most tests change a property, call Step so that the engine
 * runs frames, then compare rectangles, draw list vertices or tints with values worked out by
 * hand. Sorting differs: its order is read straight after the setters, with no frame between. The
 * camera test counts on a 1280 by 720 window without setting it, so the size left by the scaler
 * test must not carry over.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::CanvasScaler;
using engine::Vector2;

class CanvasTest : public test::UiTest {};

TEST_F(CanvasTest, ScalerFitsAReferenceLayoutToEveryWindowShape) {
  using Mode = CanvasScaler::e_ScaleMode;
  using Match = CanvasScaler::e_ScreenMatchMode;
  // A match weight of 0 follows the width and 1 follows the height: a 1024x768 window gives 1024 /
  // 1920 = 0.533 or 768 / 1080 = 0.711.
  struct Case {
    Mode mode;
    Match match;
    float matchWidthOrHeight;
    int width, height;
    float expected;
  };
  // At 2560x1080 the width ratio is 1.333 and the height ratio 1. Expand takes the smaller, Shrink
  // the larger, and a weight of 0.5 their geometric mean, sqrt(1.333 × 1) = 1.1547.
  // ConstantPixelSize ignores the window and yields the scale factor of 1.5 set below.
  const Case cases[] = {
      {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.0f, 1280, 720, 1280.0f / 1920.0f},
      {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, 1280, 720, 720.0f / 1080.0f},
      {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1.0f, 1024, 768, 768.0f / 1080.0f},  // 4:3
      {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.0f, 1024, 768, 1024.0f / 1920.0f},
      // Halfway on a log scale: twice as wide and as tall as the reference counts double.
      {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 3840, 2160, 2.0f},
      {Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, 2560, 1080, 1.1547005f},  // ultra-wide
      {Mode::ScaleWithScreenSize, Match::Expand, 0.0f, 2560, 1080, 1.0f},
      {Mode::ScaleWithScreenSize, Match::Shrink, 0.0f, 2560, 1080, 2560.0f / 1920.0f},
      {Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0.0f, 2560, 1080, 1.5f},
  };
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution(Vector2(1920, 1080));
  scaler->SetScaleFactor(1.5f);
  // Anchors and pivot at (1, 1) with no offset pin the box's top right corner to the canvas's, so
  // its far edges must meet the window's at any scale.
  engine::RectTransform* corner = MakeRect(*canvas, "Corner", {1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1});
  for (const auto& c : cases) {
    // One scaler serves the whole table, so mode, match and weight are set again for each row; a
    // skipped setter would let the previous row's value through.
    scaler->SetScaleMode(c.mode);
    scaler->SetScreenMatchMode(c.match);
    scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
    engine::Screen::SetSize(c.width, c.height);
    Step();
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f) << what;
    // The canvas covers the screen in its own units, and corners stay in the corners.
    const engine::Rect size = canvas->GetComponent<engine::RectTransform>()->GetRect();
    // At 1280x720 the scale is 0.667, so the canvas must measure 1920 units to give 1280 pixels,
    // and the 100 unit box below comes out 66.7 pixels wide.
    EXPECT_NEAR(size.width * c.expected, static_cast<float>(c.width), 0.01f) << what;
    const engine::Rect box = corner->WorldRect();
    EXPECT_NEAR(box.xMax(), static_cast<float>(c.width), 0.01f) << what;
    EXPECT_NEAR(box.yMax(), static_cast<float>(c.height), 0.01f) << what;
    EXPECT_NEAR(box.width, 100.0f * c.expected, 0.01f) << what;
  }
}

TEST_F(CanvasTest, ACameraCanvasCoversItsCamerasPartOfTheScreen) {
  Canvas* canvas = MakeCanvas();
  auto* camera = engine::GameObject::Create("PlaneCamera")->AddComponent<engine::Camera>();
  camera->SetRect(engine::Rect(0.5f, 0.0f, 0.5f, 1.0f));  // the right half
  canvas->SetRenderMode(Canvas::e_RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  engine::RectTransform* corner = MakeRect(*canvas, "Corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
  Step();
  // The camera's rectangle is in fractions of the window: 0.5 × 1280 puts the left edge at 640 and
  // makes the width 640.
  EXPECT_EQ(canvas->PixelRect(), engine::Rect(640, 0, 640, 720));
  EXPECT_EQ(corner->WorldRect(), engine::Rect(640, 0, 10, 10));
  // Without its camera it covers the screen.
  engine::Object::Destroy(&camera->GetGameObject());
  // Nothing resets the canvas's camera by hand, so the canvas itself has to cope with the
  // destroyed one.
  Step(2);
  EXPECT_EQ(corner->WorldRect(), engine::Rect(0, 0, 10, 10));
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownTheTreeIntoTheDrawList) {
  Canvas* canvas = MakeCanvas();
  engine::RectTransform* outer = MakeRect(*canvas, "Outer");
  engine::RectTransform* inner = MakeRect(*outer, "Inner");
  engine::RectTransform* free = MakeRect(*inner, "Free");
  auto* outerGroup = outer->GetGameObject().AddComponent<CanvasGroup>();
  auto* innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
  auto* freeGroup = free->GetGameObject().AddComponent<CanvasGroup>();
  outerGroup->SetAlpha(0.5f);
  innerGroup->SetAlpha(0.5f);
  freeGroup->SetAlpha(0.8f);
  freeGroup->SetIgnoreParentGroups(true);
  auto* innerImage = inner->GetGameObject().AddComponent<engine::Image>();
  innerImage->SetColor(engine::Color(1, 1, 1, 0.8f));
  free->GetGameObject().AddComponent<engine::Image>();
  Step();

  const engine::UiDrawList& list = canvas->DrawList();
  // Two images with four vertices each, as Outer has no graphic. A parent comes before its child,
  // so vertices 0 to 3 are Inner's and 4 to 7 are Free's.
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].color.a, 51);   // 0.8 × 0.5 × 0.5
  EXPECT_EQ(list.vertices[4].color.a, 204);  // 0.8: a group that ignores its parents
  // This covers the groups alone, 0.5 × 0.5; the image's own alpha of 0.8 comes in only for the
  // vertices.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(inner->GetGameObject()), 0.25f);

  // A fully transparent branch is not drawn at all.
  outerGroup->SetAlpha(0.0f);
  Step();
  // The four left belong to Free, whose group ignores Outer's zero although it sits inside that
  // branch.
  EXPECT_EQ(canvas->DrawList().vertices.size(), 4u);
}

TEST_F(CanvasTest, EqualSortingOrdersPutTheMostRecentlySetOnTop) {
  Canvas* a = MakeCanvas("A", 5);
  Canvas* b = MakeCanvas("B", 5);
  Canvas* c = MakeCanvas("C", 1);
  std::vector<Canvas*> order;
  auto names = [&] {
    // The vector is reused between calls, so the call must replace its contents; appending would
    // repeat earlier names in the string.
    Canvas::GetCanvasesInDrawOrder(order);
    std::string s;
    for (Canvas* canvas : order) s += canvas->GetGameObject().Name();
    return s;
  };
  EXPECT_EQ(names(), "CAB");
  // Lowering and raising again brings a canvas to the front of its equals.
  a->SetSortingOrder(a->SortingOrder() - 1);
  a->SetSortingOrder(a->SortingOrder() + 1);
  EXPECT_EQ(names(), "CBA");
  c->SetSortingOrder(10);
  // With C at 10 the orders are B 5, A 5, C 10; moving C leaves the tie between B and A as it was.
  EXPECT_EQ(names(), "BAC");
  // A nested canvas draws with its root unless it overrides the sorting.
  Canvas* nested = engine::GameObject::Create("Nested", &b->GetTransform())->AddComponent<Canvas>();
  EXPECT_EQ(nested->SortingOrder(), 5);
  // Nested reports its root's order of 5 but is not listed by itself until it overrides the
  // sorting.
  EXPECT_EQ(names(), "BAC");
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(7);
  EXPECT_EQ(names(), "BANestedC");
}

TEST_F(CanvasTest, TintFadesRunOnlyWhileTheirGraphicIsShown) {
  Canvas* canvas = MakeCanvas();
  auto* image = MakeRect(*canvas, "Box")->GetGameObject().AddComponent<engine::Image>();
  auto* other = MakeRect(*canvas, "Other")->GetGameObject().AddComponent<engine::Image>();
  image->CrossFadeColor(engine::Color(1, 0, 0, 1), 1.0f);
  other->CrossFadeAlpha(0.0f, 1.0f);
  Step(25);  // half a second
  // The tolerance of 0.03 is wider than one frame's change: 25 frames in half a second make 0.02
  // per frame.
  EXPECT_NEAR(image->Tint().g, 0.5f, 0.03f);
  // Hidden with its canvas, the fade waits; so does one of a graphic switched off.
  canvas->SetEnabled(false);
  Step(25);
  EXPECT_NEAR(image->Tint().g, 0.5f, 0.03f);
  canvas->SetEnabled(true);
  other->SetEnabled(false);
  Step(25);
  // The image has now run 25 + 25 visible frames, its full second, while the frames under the
  // disabled canvas did not count.
  EXPECT_NEAR(image->Tint().g, 0.0f, 1e-4f);
  EXPECT_NEAR(other->Tint().a, 0.5f, 0.03f);
  // A graphic destroyed mid-fade leaves nothing behind for the pass to touch.
  other->SetEnabled(true);
  // The fade still has half its second to go and is switched on again first, so it is a running
  // one that gets destroyed.
  engine::Object::Destroy(&other->GetGameObject());
  Step(3);
  image->CrossFadeAlpha(0.5f, 0.1f);
  Step(10);
  EXPECT_NEAR(image->Tint().a, 0.5f, 1e-4f);
}

}  // namespace
