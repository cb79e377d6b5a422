/*
 * Reached feeds a bounded call list, a tally per name and one optional listener; the other
 * functions read, replace or empty these.
 */
#include "foundation/StandIns.h"

#include <cstddef>
#include <limits>
#include <map>
#include <utility>

#include "foundation/GUIDebug.h"

namespace {

std::vector<std::string> s_recent;
// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, int, std::less<>> s_counts;
std::function<void(std::string_view)> s_listener;

}  // namespace

void StandIns::Reached(std::string_view call) {
  // Dropping the older half when the list doubles keeps each call O(1) on average.
  if (s_recent.size() >= 2 * c_RecentCalls) {
    // At 512 entries the oldest 256 go, so the append below leaves 257.
    s_recent.erase(s_recent.begin(), s_recent.end() - static_cast<std::ptrdiff_t>(c_RecentCalls));
  }
  s_recent.emplace_back(call);
  auto count = s_counts.find(call);
  const bool first = count == s_counts.end();
  if (first) count = s_counts.emplace(std::string(call), 0).first;
  if (count->second < std::numeric_limits<int>::max()) ++count->second;
  // Runs after the updates above, so the listener already finds this call in Calls and Count.
  if (s_listener) s_listener(call);
  if (first) GUIDebug::LogWarning("{0}: not part of this build yet", {call});
}

const std::vector<std::string>& StandIns::Calls() { return s_recent; }

int StandIns::Count(std::string_view call) {
  const auto count = s_counts.find(call);
  return count == s_counts.end() ? 0 : count->second;
}

void StandIns::Listen(std::function<void(std::string_view)> listener) { s_listener = std::move(listener); }

// Forgetting the names also makes each one's next call log its warning again.
void StandIns::Clear() {
  s_recent.clear();
  s_counts.clear();
}
