// HorizontalLayoutGroup and VerticalLayoutGroup: children in a row or a column with spacing
// between them, sized from what they prefer and how flexible they are, and aligned in the free
// space. The two share everything but the axis, so they live here together with their base.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row (horizontal) or a column (vertical), with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  static void RegisterType();

  float Spacing() const { return m_spacing; }
  void SetSpacing(float spacing) { m_spacing = spacing; }
  // Give children the free space (as if each were flexible).
  bool ChildForceExpandWidth() const { return m_childForceExpandWidth; }
  bool ChildForceExpandHeight() const { return m_childForceExpandHeight; }
  void SetChildForceExpandWidth(bool expand) { m_childForceExpandWidth = expand; }
  void SetChildForceExpandHeight(bool expand) { m_childForceExpandHeight = expand; }
  // Set the children's sizes (else only their positions; they keep their own sizes).
  bool ChildControlWidth() const { return m_childControlWidth; }
  bool ChildControlHeight() const { return m_childControlHeight; }
  void SetChildControlWidth(bool control) { m_childControlWidth = control; }
  void SetChildControlHeight(bool control) { m_childControlHeight = control; }
  bool ReverseArrangement() const { return m_reverseArrangement; }
  void SetReverseArrangement(bool reverse) { m_reverseArrangement = reverse; }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

  float m_spacing = 0.0f;
  bool m_childForceExpandWidth = true;
  bool m_childForceExpandHeight = true;
  bool m_childControlWidth = true;
  bool m_childControlHeight = true;
  bool m_reverseArrangement = false;

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  static void RegisterType();
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  static void RegisterType();
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace engine
