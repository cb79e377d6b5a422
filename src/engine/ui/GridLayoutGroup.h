// GridLayoutGroup: children in cells of one size, filled row by row (or column by column) from
// a start corner, with spacing between cells; the grid as a whole is placed by the child
// alignment. Columns or rows can be fixed in number, else as many fit as the width allows.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class e_Corner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class e_Axis : std::uint8_t { Horizontal, Vertical };
  enum class e_Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

  static void RegisterType();

  e_Corner StartCorner() const { return m_startCorner; }
  void SetStartCorner(e_Corner corner) { m_startCorner = corner; }
  // Which way cells fill first: along rows (Horizontal) or down columns (Vertical).
  e_Axis StartAxis() const { return m_startAxis; }
  void SetStartAxis(e_Axis axis) { m_startAxis = axis; }
  const Vector2& CellSize() const { return m_cellSize; }
  void SetCellSize(const Vector2& size) { m_cellSize = size; }
  const Vector2& Spacing() const { return m_spacing; }
  void SetSpacing(const Vector2& spacing) { m_spacing = spacing; }
  e_Constraint Constraint() const { return m_constraint; }
  void SetConstraint(e_Constraint constraint) { m_constraint = constraint; }
  int ConstraintCount() const { return m_constraintCount; }
  void SetConstraintCount(int count) { m_constraintCount = count < 1 ? 1 : count; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);

  e_Corner m_startCorner = e_Corner::UpperLeft;
  e_Axis m_startAxis = e_Axis::Horizontal;
  Vector2 m_cellSize{100.0f, 100.0f};
  Vector2 m_spacing{0.0f, 0.0f};
  e_Constraint m_constraint = e_Constraint::Flexible;
  int m_constraintCount = 2;
};

}  // namespace engine
