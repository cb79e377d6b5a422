// LayoutRebuilder: runs the layout of a UI branch in the four steps that let sizes depend on
// each other: widths asked bottom-up, widths set top-down, then heights asked bottom-up (text
// wraps at the widths just set) and set top-down. The UI pass runs every branch that has a
// layout group or fitter each frame; game code that needs the result at once (a toast that
// sizes its box to a new text) calls ForceRebuildLayoutImmediate.
//
// The branches are found from a list of the layout controllers that exist (each signs on when
// made and off when destroyed), not by looking at every component of every object each frame,
// and kept, with the layout roles of their objects, until the object tree changes.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class RectTransform;

class LayoutRebuilder {
 public:
  // Lays out `root` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  // Lays out every branch below `root` whose top object has a layout controller.
  static void RebuildTree(RectTransform& root);
  // The same for several roots at once (the UI pass: every root canvas), finding the layout
  // controllers in use once for all of them.
  static void RebuildTrees(const std::vector<RectTransform*>& roots);
  // How many times RebuildTrees has walked the tree for its branches; it only does when the
  // tree (hierarchy::Changes) or the roots changed since, and lays out the branches it has
  // otherwise (for tests).
  static std::uint64_t BranchWalks();

  // Engine side: every layout controller component (LayoutGroup, ContentSizeFitter; any new
  // kind must do the same) calls these from its constructor and destructor.
  static void AddController(Component& controller);
  static void RemoveController(Component& controller);
};

}  // namespace engine
