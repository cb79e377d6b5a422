// LayoutRebuilder: runs the layout of a UI branch in the four steps that let sizes depend on
// each other: widths asked bottom-up, widths set top-down, then heights asked bottom-up (text
// wraps at the widths just set) and set top-down. The UI pass runs every branch that has a
// layout group or fitter each frame; game code that needs the result at once (a toast that
// sizes its box to a new text) calls ForceRebuildLayoutImmediate.
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  // Lays out `root` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  // Lays out every branch below `root` whose top object has a layout controller.
  static void RebuildTree(RectTransform& root);
};

}  // namespace engine
