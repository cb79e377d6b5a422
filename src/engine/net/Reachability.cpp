/*
 * Answers from a stored override when one is set, and otherwise walks the interface list from
 * getifaddrs until one entry qualifies.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {
std::optional<bool> s_override;
}

bool Reachability::IsReachable() { return s_override ? *s_override : SystemReachable(); }

void Reachability::SetOverride(std::optional<bool> reachable) { s_override = reachable; }

std::optional<bool> Reachability::Override() { return s_override; }

bool Reachability::SystemReachable() {
  ifaddrs* list = nullptr;
  // A failed call counts as unreachable.
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    // ifa_addr may be null for an interface without an address, so it is tested before sa_family
    // is read.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable;
}

}  // namespace engine
