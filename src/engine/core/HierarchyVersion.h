// HierarchyVersion: a count of the changes to what a walk of the object tree meets — objects
// becoming active or inactive in the hierarchy, components enabled, disabled, added, removed or
// marked for destruction, parents and sibling orders changed. A pass that gathers something
// from the tree each frame (the UI layout pass's branches) keeps what it gathered while the
// count stays. Whoever adds another way to change one of these bumps it.
#pragma once

#include <cstdint>

namespace engine::hierarchy {

inline std::uint64_t s_changes = 0;

inline void Changed() { ++s_changes; }
inline std::uint64_t Changes() { return s_changes; }

}  // namespace engine::hierarchy
