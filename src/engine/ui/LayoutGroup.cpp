/*
 * Common ground for layout groups: it gathers the children to arrange, stores the size totals per
 * axis and turns alignment and padding into child positions. Axis 0 is horizontal and 1 vertical
 * throughout. CalculateLayoutInputHorizontal must run before anything reads m_rectChildren, since
 * it alone refills that list here.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

LayoutGroup::LayoutGroup() { LayoutRebuilder::AddController(*this); }
LayoutGroup::~LayoutGroup() { LayoutRebuilder::RemoveController(*this); }

void LayoutGroup::RegisterType() {
  TypeRegistry::Register<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  TypeRegistry::Register<LayoutGroup>("LayoutGroup")
      .Base<Component>()
      .Field("padding", &LayoutGroup::m_padding)
      .Field("childAlignment", &LayoutGroup::m_childAlignment);
}

RectTransform* LayoutGroup::OwnRect() const { return RectTransform::Of(GetGameObject()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  m_rectChildren.clear();
  for (Transform* child : GetTransform().Children()) {
    GameObject& object = child->GetGameObject();
    if (!object.ActiveInHierarchy()) continue;
    auto* rect = RectTransform::Of(object);
    if (!rect) continue;
    bool ignore = false;
    for (const auto& component : object.Components()) {
      // A disabled component, or one about to be destroyed, has no say; one remaining ignorer is
      // enough to leave the child out.
      if (!component->Enabled() || component->IsDestroyRequested()) continue;
      if (const ILayoutIgnorer* ignorer = ui_roles::AsIgnorer(*component); ignorer && ignorer->IgnoreLayout()) {
        ignore = true;
      }
    }
    if (!ignore) m_rectChildren.push_back(rect);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  m_totalMin[axis] = totalMin;
  m_totalPreferred[axis] = totalPreferred;
  m_totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorHorizontal(m_childAlignment) : AnchorVerticalFromTop(m_childAlignment);
}

// In a 200 wide rectangle with padding 10 left and 20 right, children needing 100 leave a surplus
// of 70; alignment 0.5 starts them at 10 + 35 = 45. When they need more than there is, the surplus
// is negative and an alignment above 0 moves the start back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
  const float required = requiredSpaceWithoutPadding + padding;
  const RectTransform* own = OwnRect();
  const float available = own ? own->GetRect().size()[axis] : 0.0f;
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  // Passing the child's present size back in changes its position only.
  SetChildAlongAxis(child, axis, pos, child.GetRect().size()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  // Vertical positions count down from the top edge, matching the top padding that GetStartOffset
  // begins with.
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::e_Edge::Left : RectTransform::e_Edge::Top, pos, size);
}

}  // namespace engine
