// InstanceCount: how many objects of a class exist, live or on their way out. A component that
// code looks up through a search of every loaded object (a settings object, the loaded world) can
// derive from it so that the lookup is skipped while there are none — benches, menus and tests
// without one would otherwise search every frame. Single-threaded, like the objects it counts.
#pragma once

namespace engine {

template <typename T>
class InstanceCount {
 public:
  static int Existing() { return s_existing; }

 protected:
  InstanceCount() { ++s_existing; }
  InstanceCount(const InstanceCount&) { ++s_existing; }
  InstanceCount& operator=(const InstanceCount&) = default;
  ~InstanceCount() { --s_existing; }

 private:
  static inline int s_existing = 0;
};

}  // namespace engine
