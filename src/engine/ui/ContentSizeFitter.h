// ContentSizeFitter: sizes its own object to what its content asks for — a label to its text,
// a scroll view's content to the rows a layout group stacks in it.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class ContentSizeFitter final : public Component, public ILayoutSelfController {
 public:
  enum class e_FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

  ContentSizeFitter();
  ~ContentSizeFitter() override;
  static void RegisterType();

  e_FitMode HorizontalFit() const { return m_horizontalFit; }
  e_FitMode VerticalFit() const { return m_verticalFit; }
  void SetHorizontalFit(e_FitMode fit) { m_horizontalFit = fit; }
  void SetVerticalFit(e_FitMode fit) { m_verticalFit = fit; }

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);

  e_FitMode m_horizontalFit = e_FitMode::Unconstrained;
  e_FitMode m_verticalFit = e_FitMode::Unconstrained;
};

}  // namespace engine
