#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

void ExpectRect(const Rect& got, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, expected.height, 1e-3f) << what;
}

class RectTransformTest : public test::UiTest {};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceRectanglesAtTwoWindowSizes) {
  engine::Canvas* canvas = MakeCanvas();
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, position, size, pivot;
    Rect at1280x720;
    Rect at1920x1080;
  };
  const Case cases[] = {
      // Stretched over the whole canvas, 20 units in from every edge.
      {"Inset", {0, 0}, {1, 1}, {0, 0}, {-40, -40}, {0.5f, 0.5f}, {20, 20, 1240, 680}, {20, 20, 1880, 1040}},
      // Pinned to the top-right corner by its own top-right corner.
      {"TopRight", {1, 1}, {1, 1}, {-10, -10}, {200, 50}, {1, 1}, {1070, 660, 200, 50}, {1710, 1020, 200, 50}},
      // Centred, pivot at the bottom-left: the corner sits on the centre.
      {"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}, {0, 0}, {640, 360, 100, 60}, {960, 540, 100, 60}},
      // The bottom strip: full width, 80 high, lifted 5.
      {"Bottom", {0, 0}, {1, 0}, {0, 5}, {0, 80}, {0.5f, 0}, {0, 5, 1280, 80}, {0, 5, 1920, 80}},
      // A quarter of the width from the left, half the height, centred vertically.
      {"Column", {0, 0.25f}, {0.25f, 0.75f}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 180, 320, 360}, {0, 270, 480, 540}},
  };
  std::vector<RectTransform*> rects;
  for (const auto& c : cases)
    rects.push_back(MakeRect(*canvas, c.name, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot));
  // A child of the stretched panel follows its parent, not the screen.
  RectTransform* child = MakeRect(*rects[0], "Child", {1, 0}, {1, 0}, {-5, 5}, {30, 30}, {1, 0});

  Step();
  for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->WorldRect(), cases[i].at1280x720, cases[i].name);
  ExpectRect(child->WorldRect(), {1225, 25, 30, 30}, "Child");

  engine::Screen::SetSize(1920, 1080);
  Step();
  for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->WorldRect(), cases[i].at1920x1080, cases[i].name);
  ExpectRect(child->WorldRect(), {1865, 25, 30, 30}, "Child");
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsKeepTheOppositeSideWhereItIs) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel->SetOffsetMin(Vector2(10, 20));
  panel->SetOffsetMax(Vector2(-30, -40));
  ExpectRect(panel->WorldRect(), {10, 20, 1240, 660}, "offsets");
  EXPECT_NEAR(panel->OffsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(panel->OffsetMax().y, -40, 1e-4f);

  RectTransform* bar = MakeRect(*canvas, "Bar");
  bar->SetInsetAndSizeFromParentEdge(RectTransform::e_Edge::Top, 15, 50);
  bar->SetInsetAndSizeFromParentEdge(RectTransform::e_Edge::Left, 100, 300);
  ExpectRect(bar->WorldRect(), {100, 655, 300, 50}, "edge insets");

  RectTransform* stretched = MakeRect(*canvas, "Stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  stretched->SetSizeWithCurrentAnchors(RectTransform::e_Axis::Horizontal, 400);
  EXPECT_NEAR(stretched->GetRect().width, 400, 1e-3f);
  EXPECT_NEAR(stretched->GetRect().height, 720, 1e-3f);
}

TEST_F(RectTransformTest, DrivesTheTransformAndFollowsMovesMadeThroughIt) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect(*canvas, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {40, 20});
  engine::Transform& t = rect->GetTransform();
  EXPECT_EQ(t.Position(), Vector3(740, 410, 0));

  // A tween or script moving the Transform moves the layout position too; z stays the Transform's.
  t.SetLocalPosition(Vector3(-20, 10, 5));
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(-20, 10));
  rect->SetSizeDelta(Vector2(60, 20));
  EXPECT_EQ(t.LocalPosition(), Vector3(-20, 10, 5));

  // Re-parented keeping its world pose: same place on screen, anchored to the new parent.
  RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {0, 0}, {200, 200}, {100, 100}, {0, 0});
  const Rect before = rect->WorldRect();
  t.SetParent(&panel->GetTransform(), true);
  rect->SyncTransform();
  ExpectRect(rect->WorldRect(), before, "re-parented");
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(620 - 250, 370 - 250));
}

TEST_F(RectTransformTest, WorldCornersFollowNonUniformScaleAndZRotation) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect(*canvas, "Box", {0, 0}, {0, 0}, {100, 100}, {40, 20});
  rect->SetLocalScale(Vector3(2, 3, 1));
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], Vector3(60, 70, 0));
  EXPECT_EQ(corners[2], Vector3(140, 130, 0));

  rect->SetLocalScale(Vector3(1, 1, 1));
  rect->SetLocalRotationZ(90);
  rect->GetWorldCorners(corners);
  // Turned a quarter counter-clockwise about its pivot: bottom-left goes to bottom-right.
  EXPECT_EQ(corners[0], Vector3(110, 80, 0));
  EXPECT_EQ(corners[2], Vector3(90, 120, 0));
  EXPECT_TRUE(rect->ContainsScreenPoint(Vector2(105, 115)));
  EXPECT_FALSE(rect->ContainsScreenPoint(Vector2(115, 105)));
}

TEST_F(RectTransformTest, AnUnchangedTreeSyncsNothingAndChangesReachChildrenAndHitTestsAtOnce) {
  engine::Canvas* canvas = MakeCanvas();
  // A stretched panel holding a stretched frame holding a button in its top-right corner: the
  // button's place hangs off both sizes above it.
  RectTransform* panel = MakeRect(*canvas, "Panel", {0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0});
  RectTransform* frame = MakeRect(*panel, "Frame", {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  engine::Button* button = MakeButton(*frame, "Button", {0, 0}, {40, 20});
  RectTransform* rect = button->GetComponent<RectTransform>();
  rect->SetAnchors(Vector2(1, 1), Vector2(1, 1));
  rect->SetPivot(Vector2(1, 1));
  // A second tree that nobody touches.
  RectTransform* other = MakeRect(*canvas, "Other", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  for (int i = 0; i < 50; ++i) MakeRect(*other, "Row" + std::to_string(i), {0, 1}, {1, 1}, {0, -20.0f * i}, {0, 20});
  Step(2);
  ExpectRect(rect->WorldRect(), {450, 370, 40, 20}, "before");

  const std::uint64_t synced = RectTransform::SyncCount();
  Step(5);
  EXPECT_EQ(RectTransform::SyncCount(), synced) << "an unchanged canvas re-synced its rectangles";

  // Resized and moved: the button's world rectangle and what the pointer hits follow before
  // any UI pass runs.
  panel->SetSizeDelta(Vector2(600, 500));
  panel->SetAnchoredPosition(Vector2(200, 50));
  ExpectRect(rect->WorldRect(), {750, 520, 40, 20}, "resized");
  EXPECT_EQ(engine::EventSystem::RaycastTopmost(Vector2(770, 530)), &button->GetGameObject());
  EXPECT_EQ(engine::EventSystem::RaycastTopmost(Vector2(470, 380)), nullptr);
  // Only the changed branch was synced: the panel's two changes, the frame and the button.
  EXPECT_LE(RectTransform::SyncCount() - synced, 4u);

  // Moved into another parent and placed in it: the frame stretches over the new parent at
  // once, and the button below it follows that new size too.
  RectTransform* dock = MakeRect(*canvas, "Dock", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
  frame->GetTransform().SetParent(&dock->GetTransform(), false);
  frame->SetAnchoredPosition(Vector2(0, 0));
  ExpectRect(frame->WorldRect(), {10, 10, 180, 80}, "re-parented frame");
  ExpectRect(rect->WorldRect(), {150, 70, 40, 20}, "button in the re-parented frame");
  EXPECT_EQ(engine::EventSystem::RaycastTopmost(Vector2(170, 80)), &button->GetGameObject());

  // A canvas that changes size re-lays what hangs off its edges in the same pass.
  engine::Screen::SetSize(1920, 1080);
  Step();
  ExpectRect(other->WorldRect(), {0, 0, 1920, 1080}, "canvas resized");
  const std::uint64_t afterResize = RectTransform::SyncCount();
  Step(3);
  EXPECT_EQ(RectTransform::SyncCount(), afterResize);
}

}  // namespace
