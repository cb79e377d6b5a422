/*
 * Lays children out as equal cells, measuring first and then writing to the children. The input
 * methods turn the number of children in m_rectChildren into a wanted width and height, and both
 * layout methods go through SetCellsAlongAxis, which sizes cells on axis 0 and places them on axis
 * 1. The passes must run horizontal input, horizontal layout, vertical input, vertical layout,
 * because a flexible grid counts its rows from the width the group has by then.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::RegisterType() {
  TypeRegistry::RegisterEnum<e_Corner>("GridLayoutGroup.e_Corner",
                                       {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
  TypeRegistry::RegisterEnum<e_Axis>("GridLayoutGroup.e_Axis", {{"Horizontal", 0}, {"Vertical", 1}});
  TypeRegistry::RegisterEnum<e_Constraint>("GridLayoutGroup.e_Constraint",
                                           {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
  TypeRegistry::Register<GridLayoutGroup>("GridLayoutGroup")
      .Base<LayoutGroup>()
      .Field("startCorner", &GridLayoutGroup::m_startCorner)
      .Field("startAxis", &GridLayoutGroup::m_startAxis)
      .Field("cellSize", &GridLayoutGroup::m_cellSize)
      .Field("spacing", &GridLayoutGroup::m_spacing)
      .Field("constraint", &GridLayoutGroup::m_constraint)
      .Field("constraintCount", &GridLayoutGroup::m_constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base pass runs before the child count is read. The vertical pass makes no such call and
  // uses m_rectChildren as it stands.
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int children = static_cast<int>(m_rectChildren.size());
  int minColumns = 0;
  int preferredColumns = 0;
  if (m_constraint == e_Constraint::FixedColumnCount) {
    minColumns = preferredColumns = m_constraintCount;
  } else if (m_constraint == e_Constraint::FixedRowCount) {
    // Columns needed to hold the children in the fixed rows, rounded up: 7 children in 3 rows give
    // 3 columns. Taking off 0.001 keeps a float error on an exact division, such as 6 in 3, from
    // adding a column.
    minColumns = preferredColumns =
        static_cast<int>(std::ceil(children / static_cast<float>(m_constraintCount) - 0.001f));
  } else {
    minColumns = 1;
    // Prefers a grid about as wide as it is tall: 10 children give 4 columns. The minimum stays at
    // one column, so the group can still be narrowed.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(children))));
  }
  const float padding = static_cast<float>(m_padding.Horizontal());
  // Each column brings a spacing, but the last has none after it, so one is taken off: 3 columns
  // of 100 with spacing 10 and padding 20 ask for 20 + 330 - 10 = 340.
  SetLayoutInputForAxis(padding + (m_cellSize.x + m_spacing.x) * minColumns - m_spacing.x,
                        padding + (m_cellSize.x + m_spacing.x) * preferredColumns - m_spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int children = static_cast<int>(m_rectChildren.size());
  int minRows = 0;
  if (m_constraint == e_Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(children / static_cast<float>(m_constraintCount) - 0.001f));
  } else if (m_constraint == e_Constraint::FixedRowCount) {
    minRows = m_constraintCount;
  } else {
    // The row count follows from the current width, so the width must be settled before this runs,
    // or the height is worked out for the wrong number of columns.
    const RectTransform* own = OwnRect();
    const float width = own ? own->GetRect().width : 0.0f;
    // One spacing is added to the room because the last column needs none: width 340, padding 20,
    // cell 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 lets an exact fit count
    // despite rounding, and a narrow group still gets one column.
    const int cellCountX =
        std::max(1, static_cast<int>(std::floor((width - m_padding.Horizontal() + m_spacing.x + 0.001f) /
                                                (m_cellSize.x + m_spacing.x))));
    minRows = static_cast<int>(std::ceil(children / static_cast<float>(cellCountX)));
  }
  const float space = static_cast<float>(m_padding.Vertical()) + (m_cellSize.y + m_spacing.y) * minRows - m_spacing.y;
  SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  // The first pass only sizes the cells; the second places them, when both sizes are known.
  if (axis == 0) {
    for (RectTransform* child : m_rectChildren) {
      child->SetInsetAndSizeFromParentEdge(RectTransform::e_Edge::Left, 0.0f, m_cellSize.x);
      child->SetInsetAndSizeFromParentEdge(RectTransform::e_Edge::Top, 0.0f, m_cellSize.y);
    }
    return;
  }
  const RectTransform* own = OwnRect();
  if (!own) return;
  const Rect rect = own->GetRect();
  const int children = static_cast<int>(m_rectChildren.size());
  int cellCountX = 1;
  int cellCountY = 1;
  if (m_constraint == e_Constraint::FixedColumnCount) {
    cellCountX = m_constraintCount;
    // Whole-number division rounded up: 7 children in 3 columns take 2 full rows and one more for
    // the remainder. Children that fit in a single row leave the count at 1.
    if (children > cellCountX) cellCountY = children / cellCountX + (children % cellCountX > 0 ? 1 : 0);
  } else if (m_constraint == e_Constraint::FixedRowCount) {
    cellCountY = m_constraintCount;
    if (children > cellCountY) cellCountX = children / cellCountY + (children % cellCountY > 0 ? 1 : 0);
  } else {
    // Cells that take up no room would divide by zero or give a negative count, so the count
    // becomes unlimited and is cut down to what the children need further on.
    cellCountX =
        m_cellSize.x + m_spacing.x <= 0.0f
            ? INT_MAX
            : std::max(1, static_cast<int>(std::floor((rect.width - m_padding.Horizontal() + m_spacing.x + 0.001f) /
                                                      (m_cellSize.x + m_spacing.x))));
    cellCountY =
        m_cellSize.y + m_spacing.y <= 0.0f
            ? INT_MAX
            : std::max(1, static_cast<int>(std::floor((rect.height - m_padding.Vertical() + m_spacing.y + 0.001f) /
                                                      (m_cellSize.y + m_spacing.y))));
  }
  // Splits the corner's number into right (1) and lower (1): LowerLeft is 2, giving cornerX 0 and
  // cornerY 1. This relies on the order of e_Corner.
  const int cornerX = static_cast<int>(m_startCorner) % 2;
  const int cornerY = static_cast<int>(m_startCorner) / 2;
  int cellsPerMainAxis = 0;
  int actualX = 0;
  int actualY = 0;
  const int safeChildren = std::max(children, 1);
  // Cuts the grid to the cells in use, so alignment works on what is visible: 2 children in a row
  // with room for 5 are centred as 2 cells.
  if (m_startAxis == e_Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, safeChildren);
    actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(children / static_cast<float>(cellsPerMainAxis))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, safeChildren);
    actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(children / static_cast<float>(cellsPerMainAxis))));
  }
  if (actualY < 1) actualY = 1;
  if (actualX < 1) actualX = 1;
  // Size of the used block without padding: 3 columns of 100 with spacing 10 make 320.
  const Vector2 required(actualX * m_cellSize.x + (actualX - 1) * m_spacing.x,
                         actualY * m_cellSize.y + (actualY - 1) * m_spacing.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < children; ++i) {
    int x = 0;
    int y = 0;
    if (m_startAxis == e_Axis::Horizontal) {
      // With 3 cells to a row, child 4 lands in column 1 of row 1.
      x = i % cellsPerMainAxis;
      y = i / cellsPerMainAxis;
    } else {
      x = i / cellsPerMainAxis;
      y = i % cellsPerMainAxis;
    }
    // Mirrors inside the used block, so a part-filled last row starts at the right edge too:
    // column 0 of 3 becomes column 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *m_rectChildren[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (m_cellSize.x + m_spacing.x) * x, m_cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (m_cellSize.y + m_spacing.y) * y, m_cellSize.y);
  }
}

}  // namespace engine
