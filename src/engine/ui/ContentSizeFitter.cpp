/*
 * Registers with LayoutRebuilder as a controller for as long as it exists; its layout callbacks
 * then set its own rect to the minimum or preferred size measured on that same rect, one axis at a
 * time.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflection.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() { LayoutRebuilder::AddController(*this); }
ContentSizeFitter::~ContentSizeFitter() { LayoutRebuilder::RemoveController(*this); }

void ContentSizeFitter::RegisterType() {
  // These numbers repeat the order of the enumerators in e_FitMode, so a new or moved mode has to
  // change in both places.
  TypeRegistry::RegisterEnum<e_FitMode>("ContentSizeFitter.e_FitMode",
                                        {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
  TypeRegistry::Register<ContentSizeFitter>("ContentSizeFitter")
      .Base<Component>()
      .Field("horizontalFit", &ContentSizeFitter::m_horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::m_verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
  const e_FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
  if (mode == e_FitMode::Unconstrained) return;
  RectTransform* rect = RectTransform::Of(GetGameObject());
  if (!rect) return;
  const float size = mode == e_FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
  // The cast relies on axis 0 and 1 being e_Axis's horizontal and vertical values.
  rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::e_Axis>(axis), size);
}

}  // namespace engine
