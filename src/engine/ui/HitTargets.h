// HitTargets: a count of the changes that can alter what a pointer hits without moving or
// resizing a rectangle — a graphic, canvas, canvas group or mask switched on or off (objects
// activated, deactivated or destroyed switch them too), a graphic's raycast-target flag, a
// group's blocks-raycasts settings, a canvas's sorting. Together with the UI pose count
// (Transform::UiPoseVersion) and the rectangle syncs (RectTransform::SyncCount) it tells the
// event system that the answer of its last hit test still holds, so a pointer resting over an
// unchanged UI is not re-tested every frame. Whoever adds a setter that changes what is hit
// bumps it. Internal to the UI module.
#pragma once

#include <cstdint>

namespace engine::hit_targets {

inline std::uint64_t s_changes = 0;

inline void Changed() { ++s_changes; }
inline std::uint64_t Changes() { return s_changes; }

}  // namespace engine::hit_targets
