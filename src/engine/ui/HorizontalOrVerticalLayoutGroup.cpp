/*
 * Arranges children in a line for both the row and the column group, which differ only in the
 * isVertical flag they pass down. For each axis, CalcAlongAxis first reduces the children to a
 * minimum, preferred and flexible total, and SetChildrenAlongAxis later shares out the real size
 * using those totals. The calculation for an axis must therefore come before its layout.
 * GetChildSizes serves both steps, so measuring and placing follow the same rules for each child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Reflection.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::RegisterType() {
  TypeRegistry::Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::m_spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_childForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::m_childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::m_childControlHeight)
      .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::m_reverseArrangement);
}

// Yields the three sizes the layout works with. A child whose size is not controlled reports its
// current size as both minimum and preferred, so nothing here can shrink its slot.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    min = child.GetRect().size()[axis];
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Raises flexibility to at least 1 and keeps larger values: 0 becomes 1, while 3 stays 3. It
  // also applies to children that are not controlled; their slot grows, though they keep their own
  // size.
  if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
  const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
  const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when the axis runs across the line: height for a row, width for a column. Across, the
  // largest child decides; along, the children add up. Preferred sizes 50 and 80 with spacing 10
  // and padding 20 give 100 across and 160 along.
  const bool alongOtherAxis = isVertical != (axis == 1);
  for (const RectTransform* child : m_rectChildren) {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = Mathf::Max(min + combinedPadding, totalMin);
      totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
      totalFlexible = Mathf::Max(flexible, totalFlexible);
    } else {
      totalMin += min + m_spacing;
      totalPreferred += preferred + m_spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after every child, one more than there are gaps. With no children
  // there is none to take back.
  if (!alongOtherAxis && !m_rectChildren.empty()) {
    totalMin -= m_spacing;
    totalPreferred -= m_spacing;
  }
  // A child may report a minimum above its preferred size. Keeping the preferred total at or above
  // the minimum keeps the later blend between the two from running backwards.
  totalPreferred = Mathf::Max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* own = OwnRect();
  if (!own) return;
  const float size = own->GetRect().size()[axis];
  const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
  const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float combinedPadding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
  const std::size_t count = m_rectChildren.size();
  // Reversing changes only the order of reading, not the list: with 3 children, slot 0 takes child
  // 2.
  auto childAt = [&](std::size_t i) -> RectTransform& {
    return *m_rectChildren[m_reverseArrangement ? count - 1 - i : i];
  };

  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (std::size_t i = 0; i < count; ++i) {
      RectTransform& child = childAt(i);
      float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child may fill the inner size, others stop at their preferred size, and the
      // minimum wins over both. With minimum 30 and preferred 50, an inner size of 80 gives 50, or
      // 80 if flexible; an inner size of 20 gives 30, which overflows.
      const float max = flexible > 0.0f ? size : preferred;
      const float required = innerSize < min ? min : (innerSize > max ? max : innerSize);
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its size and is aligned within its slot: a child of 50 in a slot of 80
        // moves by 15 at alignment 0.5.
        const float offsetInCell = (required - child.GetRect().size()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
  float flexibleMultiplier = 0.0f;
  const float totalMin = axis == 0 ? MinWidth() : MinHeight();
  const float totalPreferred = axis == 0 ? PreferredWidth() : PreferredHeight();
  const float totalFlexible = axis == 0 ? FlexibleWidth() : FlexibleHeight();
  const float surplus = size - totalPreferred;
  // Spare room is used in one of two ways. If no child is flexible, the whole block is shifted by
  // the alignment; otherwise the room is divided by flexibility, so a surplus of 100 over flexible
  // sizes 1 and 3 adds 25 and 75.
  if (surplus > 0.0f) {
    if (totalFlexible == 0.0f) {
      pos = GetStartOffset(axis, totalPreferred - combinedPadding);
    } else if (totalFlexible > 0.0f) {
      flexibleMultiplier = surplus / totalFlexible;
    }
  }
  float minMaxLerp = 0.0f;
  // Says how far each child gets from minimum to preferred: size 150 between totals of 100 and 200
  // gives 0.5. Below the minimum total it stays 0 and the children overflow. Equal totals are
  // skipped to avoid dividing by zero.
  if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (std::size_t i = 0; i < count; ++i) {
    RectTransform& child = childAt(i);
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child.GetRect().size()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Moves on by the slot, not by the child's own size, so the next child starts where the
    // measured layout expects it.
    pos += childSize + m_spacing;
  }
}

// Adds no fields, since the settings are registered once on the shared base.
void HorizontalLayoutGroup::RegisterType() {
  TypeRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base pass has to come before CalcAlongAxis, which walks m_rectChildren. The vertical
  // calculation reuses that list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::RegisterType() {
  TypeRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  // With isVertical set, axis 0 runs across the column, so the width comes from the widest child
  // and the height from the sum.
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace engine
