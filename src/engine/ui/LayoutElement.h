// LayoutElement: sizes a layout group should give this object, over what its text or image
// would ask for (a value below 0 leaves that size to them), or "leave me out of the layout".
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
 public:
  static void RegisterType();

  bool IgnoreLayout() const override { return m_ignoreLayout; }
  void SetIgnoreLayout(bool ignore) { m_ignoreLayout = ignore; }
  float MinWidth() const override { return m_minWidth; }
  float MinHeight() const override { return m_minHeight; }
  float PreferredWidth() const override { return m_preferredWidth; }
  float PreferredHeight() const override { return m_preferredHeight; }
  float FlexibleWidth() const override { return m_flexibleWidth; }
  float FlexibleHeight() const override { return m_flexibleHeight; }
  int LayoutPriority() const override { return m_layoutPriority; }
  void SetMinWidth(float v) { m_minWidth = v; }
  void SetMinHeight(float v) { m_minHeight = v; }
  void SetPreferredWidth(float v) { m_preferredWidth = v; }
  void SetPreferredHeight(float v) { m_preferredHeight = v; }
  void SetFlexibleWidth(float v) { m_flexibleWidth = v; }
  void SetFlexibleHeight(float v) { m_flexibleHeight = v; }

 private:
  bool m_ignoreLayout = false;
  float m_minWidth = -1.0f;
  float m_minHeight = -1.0f;
  float m_preferredWidth = -1.0f;
  float m_preferredHeight = -1.0f;
  float m_flexibleWidth = -1.0f;
  float m_flexibleHeight = -1.0f;
  int m_layoutPriority = 1;
};

}  // namespace engine
