// TextAnchor: the nine ways to place something inside a rectangle, used for text alignment and
// for the child alignment of layout groups. Rows run top to bottom, as a reader sees them.
#pragma once

#include <cstdint>

namespace engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float AnchorHorizontal(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (a fraction of the free space to put above).
inline float AnchorVerticalFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace engine
