// RectMask2D: clips everything below it to its rectangle — drawing (a scissor rectangle) and
// pointer input alike. Scroll views use it on their viewport. The clip is the axis-aligned
// screen rectangle around the mask, so masks are meant for unrotated panels.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

class RectMask2D final : public Component {
 public:
  static void RegisterType();
  // The screen rectangle it clips to.
  Rect ClipRect() const;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
