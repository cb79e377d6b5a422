// HitTargets: a count of the changes that can alter what a pointer hits besides the moves of the
// hit test's own transforms — a graphic, canvas, canvas group or mask switched on or off (objects
// activated, deactivated or destroyed switch them too), a graphic's raycast-target flag, a
// group's blocks-raycasts settings, a canvas's sorting, a rectangle of a raycast target or mask
// re-synced (a new size, a new parent size). Together with Transform::HitPoseVersion (moves of
// raycast targets and masks, sibling re-orders) and the screen size it tells the event system
// that the answer of its last hit test still holds, so a pointer resting over an unchanged UI is
// not re-tested every frame while the world, and UI pictures nothing can click, move on.
// Whoever adds a setter that changes what is hit bumps it. Internal to the UI module.
#pragma once

#include <cstdint>

namespace engine::hit_targets {

inline std::uint64_t s_changes = 0;

inline void Changed() { ++s_changes; }
inline std::uint64_t Changes() { return s_changes; }

}  // namespace engine::hit_targets
