#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

using engine::GridLayoutGroup;
using engine::RectTransform;
using engine::Vector2;

class LayoutTest : public test::UiTest {
 protected:
  // Initialised after the UiTest base is constructed, and anew for each test, since gtest builds a
  // fresh fixture every time.
  engine::Canvas* m_canvas = MakeCanvas();

  // A 400 × 300 panel with its bottom-left corner at (100, 100) on screen.
  RectTransform* Panel() { return MakeRect(*m_canvas, "Panel", {0, 0}, {0, 0}, {100, 100}, {400, 300}, {0, 0}); }
  // Returned in creation order, which the tests rely on when they match children to expected
  // values by index.
  static std::vector<RectTransform*> Children(RectTransform& parent, int count, Vector2 size = {10, 10}) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < count; ++i)
      out.push_back(MakeRect(parent, "C" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size));
    return out;
  }
  // Bottom-left corner of a child relative to the panel's top-left, y downwards (as a reader
  // counts rows), rounded to whole units.
  static Vector2 FromTopLeft(const RectTransform& child, const RectTransform& panel) {
    // Both yMax values are top edges: with the panel's top at 400 and a child's at 395, the child
    // is 5 down.
    const engine::Rect p = panel.WorldRect();
    const engine::Rect c = child.WorldRect();
    return Vector2(std::round(c.x - p.x), std::round(p.yMax() - c.yMax()));
  }
};

TEST_F(LayoutTest, GridPlacesCellsFromItsStartCornerAlongItsStartAxis) {
  using Corner = GridLayoutGroup::e_Corner;
  using Axis = GridLayoutGroup::e_Axis;
  using Constraint = GridLayoutGroup::e_Constraint;
  // A count of 0 means the constraint count is left unset; expected follows creation order, so
  // with an upper-right start cell 0 is the one at x = 225.
  struct Case {
    const char* what;
    Corner corner;
    Axis axis;
    Constraint constraint;
    int count;
    engine::TextAnchor alignment;
    std::vector<Vector2> expected;  // top-left corners of the five cells, from the panel's top-left
  };
  // Cells 100 × 50, spacing 10 × 5, padding 5 all round: three columns fit in 400.
  const Case cases[] = {
      {"rows from the top-left",
       Corner::UpperLeft,
       Axis::Horizontal,
       Constraint::Flexible,
       0,
       engine::TextAnchor::UpperLeft,
       {{5, 5}, {115, 5}, {225, 5}, {5, 60}, {115, 60}}},
      {"rows from the top-right",
       Corner::UpperRight,
       Axis::Horizontal,
       Constraint::Flexible,
       0,
       engine::TextAnchor::UpperLeft,
       {{225, 5}, {115, 5}, {5, 5}, {225, 60}, {115, 60}}},
      {"rows from the bottom-left, aligned lower-left",
       Corner::LowerLeft,
       Axis::Horizontal,
       Constraint::Flexible,
       0,
       engine::TextAnchor::LowerLeft,
       {{5, 245}, {115, 245}, {225, 245}, {5, 190}, {115, 190}}},
      {"columns of two",
       Corner::UpperLeft,
       Axis::Vertical,
       Constraint::FixedRowCount,
       2,
       engine::TextAnchor::UpperLeft,
       {{5, 5}, {5, 60}, {115, 5}, {115, 60}, {225, 5}}},
      {"two columns, centred",
       Corner::UpperLeft,
       Axis::Horizontal,
       Constraint::FixedColumnCount,
       2,
       engine::TextAnchor::MiddleCenter,
       {{95, 70}, {205, 70}, {95, 125}, {205, 125}, {95, 180}}},
  };
  for (const auto& c : cases) {
    RectTransform* panel = Panel();
    auto* grid = panel->GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(Vector2(100, 50));
    grid->SetSpacing(Vector2(10, 5));
    grid->SetPadding(engine::RectOffset{5, 5, 5, 5});
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetConstraint(c.constraint);
    if (c.count > 0) grid->SetConstraintCount(c.count);
    grid->SetChildAlignment(c.alignment);
    const auto cells = Children(*panel, 5);
    // No frame is stepped in this loop, so the pass has to be forced before positions are read.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Vector2 at = FromTopLeft(*cells[i], *panel);
      // Two centred columns take 210 of the 390 inside the padding; half the spare 180 plus 5 of
      // padding gives 95.
      EXPECT_NEAR(at.x, c.expected[i].x, 0.51f) << c.what << " cell " << i;
      EXPECT_NEAR(at.y, c.expected[i].y, 0.51f) << c.what << " cell " << i;
      // The children start at 10 × 10, so this size can only come from the grid.
      EXPECT_EQ(cells[i]->Size(), Vector2(100, 50)) << c.what;
    }
    engine::Object::DestroyImmediate(&panel->GetGameObject());
  }
}

TEST_F(LayoutTest, RowsAndColumnsShareSpaceByPreferredAndFlexibleSizes) {
  RectTransform* row = Panel();
  auto* group = row->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
  group->SetPadding(engine::RectOffset{10, 10, 20, 20});
  group->SetSpacing(5);
  // Spare width then goes by the flexible values alone, and the first item, with 0, stays at 100.
  group->SetChildForceExpandWidth(false);
  const auto items = Children(*row, 3);
  // A fixed 100, a preferred 50 that may grow, and one that takes twice the growth.
  auto element = [](RectTransform* r, float preferred, float flexible) {
    auto* e = r->GetGameObject().AddComponent<engine::LayoutElement>();
    e->SetPreferredWidth(preferred);
    e->SetFlexibleWidth(flexible);
  };
  element(items[0], 100, 0);
  element(items[1], 50, 1);
  element(items[2], 50, 2);
  Step();
  // 380 inside the padding, 10 of spacing, 200 preferred: 170 to share 1 : 2.
  const float widths[] = {100, 50 + 170.0f / 3.0f, 50 + 340.0f / 3.0f};
  float x = 10;
  for (int i = 0; i < 3; ++i) {
    // The expected widths are 100, 106.67 and 163.33, which with 10 of spacing add up to 380.
    EXPECT_NEAR(items[i]->Size().x, widths[i], 0.01f) << i;
    // The third item starts at 226.67, which FromTopLeft rounds to 227; the tolerance covers that
    // rounding.
    EXPECT_NEAR(FromTopLeft(*items[i], *row).x, x, 0.51f) << i;
    EXPECT_NEAR(items[i]->Size().y, 260, 0.01f) << i;  // heights fill the row inside the padding
    x += widths[i] + 5;
  }

  // A column that does not size its children only stacks them, aligned in the free space.
  engine::Object::DestroyImmediate(&row->GetGameObject());
  RectTransform* column = Panel();
  auto* stack = column->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  stack->SetChildControlWidth(false);
  stack->SetChildControlHeight(false);
  // Keeps the spare height from being shared out, so the two boxes stay together as one block.
  stack->SetChildForceExpandHeight(false);
  stack->SetSpacing(10);
  stack->SetChildAlignment(engine::TextAnchor::LowerRight);
  const auto boxes = Children(*column, 2, {60, 40});
  Step();
  // The block is 40 + 10 + 40 = 90 high, so it starts 300 - 90 = 210 down, and 400 - 60 = 340
  // across.
  EXPECT_EQ(FromTopLeft(*boxes[0], *column), Vector2(340, 210));
  EXPECT_EQ(FromTopLeft(*boxes[1], *column), Vector2(340, 260));
  EXPECT_EQ(boxes[1]->Size(), Vector2(60, 40));
}

TEST_F(LayoutTest, FitterSizesALabelToItsTextAndRebuildsOnRequest) {
  RectTransform* box = MakeRect(*m_canvas, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* column = box->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->SetPadding(engine::RectOffset{8, 8, 8, 8});
  // Sits on the same object as the column: the group works out the preferred size from the label
  // and its padding, and the fitter applies it to the box.
  auto* fitter = box->GetGameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->SetHorizontalFit(engine::ContentSizeFitter::e_FitMode::PreferredSize);
  fitter->SetVerticalFit(engine::ContentSizeFitter::e_FitMode::PreferredSize);
  RectTransform* labelRect = MakeRect(*box, "Label");
  auto* label = labelRect->GetGameObject().AddComponent<engine::Text>();
  label->SetFontSize(30);
  label->SetText("Get ready");
  Step();
  const float oneLine = box->Size().y;
  // The 16 is the padding of 8 on both sides.
  EXPECT_NEAR(box->Size().x, label->PreferredWidth() + 16, 0.01f);
  // Guards the check above, which a label measuring zero would also pass with a box 16 wide.
  EXPECT_GT(label->PreferredWidth(), 60.0f);
  EXPECT_NEAR(oneLine, label->PreferredHeight() + 16, 0.01f);

  // A longer text, laid out at once rather than at the next frame.
  label->SetText("Get ready\nWave 12");
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
  // A second line at font size 30 should add more than 25; without the forced pass the box would
  // still have its old height.
  EXPECT_GT(box->Size().y, oneLine + 25.0f);
}

// A stack that keeps its children's sizes and places them from the top-left, 10 apart.
template <typename Group>
Group* Stack(RectTransform& rect) {
  auto* group = rect.GetGameObject().AddComponent<Group>();
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  group->SetSpacing(10);
  return group;
}

TEST_F(LayoutTest, EveryBranchUnderEveryCanvasIsLaidOutWhileItsControllerIsOn) {
  // A column on this canvas with a row nested in it (laid out with the column's branch), and a
  // row on a second canvas below an object that lays nothing out.
  RectTransform* column = Panel();
  auto* columnGroup = Stack<engine::VerticalLayoutGroup>(*column);
  const auto cells = Children(*column, 2, {60, 40});
  RectTransform* nested = MakeRect(*column, "Nested", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 30});
  Stack<engine::HorizontalLayoutGroup>(*nested);
  const auto nestedCells = Children(*nested, 2, {30, 30});
  engine::Canvas* other = MakeCanvas("Other");
  RectTransform* holder = MakeRect(*other, "Holder", {0, 0}, {0, 0}, {600, 100}, {300, 100}, {0, 0});
  RectTransform* row = MakeRect(*holder, "Row", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Stack<engine::HorizontalLayoutGroup>(*row);
  const auto rowCells = Children(*row, 3, {50, 20});
  Step();
  EXPECT_EQ(FromTopLeft(*cells[0], *column), Vector2(0, 0));
  EXPECT_EQ(FromTopLeft(*cells[1], *column), Vector2(0, 50));
  EXPECT_EQ(FromTopLeft(*nested, *column), Vector2(0, 100));
  EXPECT_EQ(FromTopLeft(*nestedCells[1], *nested), Vector2(40, 0));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FromTopLeft(*rowCells[i], *row).x, 60.0f * i) << i;

  // Switched off, the column leaves a moved child where it was put; back on, it takes it back.
  columnGroup->SetEnabled(false);
  cells[1]->SetAnchoredPosition(Vector2(150, 0));
  Step();
  EXPECT_NE(FromTopLeft(*cells[1], *column), Vector2(0, 50));
  columnGroup->SetEnabled(true);
  Step();
  EXPECT_EQ(FromTopLeft(*cells[1], *column), Vector2(0, 50));

  // A group added while running lays out from the next frame; one destroyed is simply gone.
  RectTransform* late = MakeRect(*other, "Late", {0, 0}, {0, 0}, {0, 400}, {300, 200}, {0, 0});
  const auto lateCells = Children(*late, 2, {40, 40});
  Step();
  Stack<engine::VerticalLayoutGroup>(*late);
  Step();
  EXPECT_EQ(FromTopLeft(*lateCells[1], *late), Vector2(0, 50));
  engine::Object::DestroyImmediate(&row->GetGameObject());
  column->GetGameObject().SetActive(false);
  Step();
  column->GetGameObject().SetActive(true);
  cells[0]->SetAnchoredPosition(Vector2(150, 0));
  Step();
  EXPECT_EQ(FromTopLeft(*cells[0], *column), Vector2(0, 0));
}

// The UI pass walks the tree for its branches only when the tree has changed; in between it
// lays out what it gathered, every frame. Each kind of change shows in the next frame's layout.
TEST_F(LayoutTest, BranchesAreWalkedAgainOnlyWhenTheTreeChangesAndEachChangeIsLaidOut) {
  RectTransform* column = Panel();
  Stack<engine::VerticalLayoutGroup>(*column);
  const auto cells = Children(*column, 3, {60, 40});
  engine::Canvas* other = MakeCanvas("Other");
  Step();
  auto top = [&](RectTransform* cell) { return FromTopLeft(*cell, *column).y; };
  EXPECT_EQ(top(cells[2]), 100);

  const std::uint64_t walks = engine::LayoutRebuilder::BranchWalks();
  cells[0]->SetAnchoredPosition(Vector2(150, 150));  // a move is no change of the tree
  Step(3);
  EXPECT_EQ(engine::LayoutRebuilder::BranchWalks(), walks) << "nothing in the tree changed";
  EXPECT_EQ(FromTopLeft(*cells[0], *column), Vector2(0, 0)) << "still laid out every frame";

  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<void()> check;
  };
  RectTransform* late = nullptr;
  const Change changes[] = {
      {"a cell switched off", [&] { cells[1]->GetGameObject().SetActive(false); },
       [&] { EXPECT_EQ(top(cells[2]), 50); }},
      {"switched on again", [&] { cells[1]->GetGameObject().SetActive(true); }, [&] { EXPECT_EQ(top(cells[2]), 100); }},
      {"the last cell made the first", [&] { cells[2]->GetTransform().SetSiblingIndex(0); },
       [&] {
         EXPECT_EQ(top(cells[2]), 0);
         EXPECT_EQ(top(cells[0]), 50);
       }},
      {"a cell added", [&] { late = Children(*column, 1, {60, 40})[0]; }, [&] { EXPECT_EQ(top(late), 150); }},
      {"a cell moved to another canvas",
       [&] {
         late->GetTransform().SetParent(&other->GetTransform(), false);
         cells[0]->GetTransform().SetParent(&other->GetTransform(), false);
         late->SetAnchoredPosition(Vector2(5, 5));
       },
       [&] {
         EXPECT_EQ(late->AnchoredPosition(), Vector2(5, 5)) << "no longer laid out by the column";
         EXPECT_EQ(top(cells[1]), 50);
       }},
      {"a cell destroyed", [&] { engine::Object::DestroyImmediate(&cells[2]->GetGameObject()); },
       [&] { EXPECT_EQ(top(cells[1]), 0); }},
      {"the column's group switched off",
       [&] {
         column->GetGameObject().GetComponent<engine::VerticalLayoutGroup>()->SetEnabled(false);
         cells[1]->SetAnchoredPosition(Vector2(0, 0));
       },
       [&] { EXPECT_NE(top(cells[1]), 0) << "left where it was put"; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::uint64_t before = engine::LayoutRebuilder::BranchWalks();
    change.make();
    Step();
    EXPECT_GT(engine::LayoutRebuilder::BranchWalks(), before);
    change.check();
  }
}

}  // namespace
