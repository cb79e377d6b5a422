// LayoutUtility: what the layout elements on an object say about its size, all told: the
// highest-priority element with a say wins (the largest value among equals).
#pragma once

namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  // axis 0: width, 1: height.
  static float GetMinSize(const RectTransform& rect, int axis);
  // Never below the minimum.
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
};

}  // namespace engine
