/*
 * Answers each size query by scanning the object's components afresh, one property at a time.
 * Nothing is cached here, and layout groups return stored totals, so their CalculateLayoutInput
 * step for that axis must run before the query.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace engine {
namespace {

template <typename Getter>
float Property(const RectTransform& rect, float fallback, Getter&& get) {
  float value = fallback;
  int bestPriority = -2147483647;
  for (const auto& component : rect.GetGameObject().Components()) {
    if (component->IsDestroyRequested() || !component->Enabled()) continue;
    const ILayoutElement* element = ui_roles::AsElement(*component);
    if (!element) continue;
    const int priority = element->LayoutPriority();
    if (priority < bestPriority) continue;
    const float v = get(*element);
    // Must come before bestPriority is raised, so a silent element cannot shut out lower ones:
    // priority 5 answering -1 and priority 0 answering 40 give 40. Zero counts as a say.
    if (v < 0.0f) continue;
    if (priority > bestPriority) {
      value = v;
      bestPriority = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.MinWidth(); })
                   : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred = axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.PreferredWidth(); })
                                    : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.PreferredHeight(); });
  // The two sizes may come from different components, so they can disagree: minimum 120 with
  // preferred 80 gives 120. With no preferred size stated, the 0 fallback yields the minimum.
  return preferred > GetMinSize(rect, axis) ? preferred : GetMinSize(rect, axis);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(rect, 0.0f, [](const ILayoutElement& e) { return e.FlexibleWidth(); })
                   : Property(rect, 0.0f, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

}  // namespace engine
