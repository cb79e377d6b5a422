// Reachability: whether the network is reachable — a network interface other than loopback is
// up and has an address. Tests and the debug overlay can override the answer.
#pragma once

#include <optional>

namespace engine {

class Reachability {
 public:
  static bool IsReachable();
  // nullopt: ask the system again.
  static void SetOverride(std::optional<bool> reachable);
  static std::optional<bool> Override();
  // The system's answer, ignoring any override.
  static bool SystemReachable();
};

}  // namespace engine
