// Easing: the standard easing curves (Penner's), for tweens and anything else that wants a
// shaped 0→1 progress. Every curve gives 0 at 0 and 1 at 1; Back and Elastic overshoot between.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

class Easing {
 public:
  // The eased progress for progress `t`, clamped to [0, 1] first.
  static float Evaluate(Ease ease, float t);
  // Registers Ease for data files ("OutBack").
  static void RegisterType();
};

}  // namespace engine
