// LayoutGroup: the base of the layout groups. It sizes and places the object's active children
// (those with a RectTransform that do not ignore layout) inside its padding, and reports the
// size it needs to whoever lays it out in turn. Children are placed from the top-left corner:
// the group sets their anchors to the parent's top-left and drives their positions and sizes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a group's rectangle, in units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  LayoutGroup();
  ~LayoutGroup() override;
  static void RegisterType();

  const RectOffset& Padding() const { return m_padding; }
  void SetPadding(const RectOffset& padding) { m_padding = padding; }
  TextAnchor ChildAlignment() const { return m_childAlignment; }
  void SetChildAlignment(TextAnchor alignment) { m_childAlignment = alignment; }

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return m_totalMin[0]; }
  float PreferredWidth() const override { return m_totalPreferred[0]; }
  float FlexibleWidth() const override { return m_totalFlexible[0]; }
  float MinHeight() const override { return m_totalMin[1]; }
  float PreferredHeight() const override { return m_totalPreferred[1]; }
  float FlexibleHeight() const override { return m_totalFlexible[1]; }

  // The children laid out last time (collected by CalculateLayoutInputHorizontal).
  const std::vector<RectTransform*>& RectChildren() const { return m_rectChildren; }

 protected:
  RectTransform* OwnRect() const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content `requiredSpaceWithoutPadding` long starts on an axis, after the padding and
  // the child alignment's share of the free space (from the left / from the top).
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1 of the free space goes before the content on this axis.
  float GetAlignmentOnAxis(int axis) const;
  // Places `child` `pos` units from the left (axis 0) or top (axis 1) edge; with a size, sizes it.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;

  RectOffset m_padding;
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
  std::vector<RectTransform*> m_rectChildren;

 private:
  float m_totalMin[2] = {0.0f, 0.0f};
  float m_totalPreferred[2] = {0.0f, 0.0f};
  float m_totalFlexible[2] = {0.0f, 0.0f};
};

}  // namespace engine
