// StandIns: where the foundation calls into parts of the game that are not written yet (menus,
// the player, the enemy manager, sounds, the game flows). Each stand-in reports its call —
// once in the debug log, and every time in a count per call and a short list of the latest
// calls that a run or a test can read — and does nothing else: no stand-in pretends the work
// was done. Some stand-ins are reached every frame, so nothing here grows with the calls: the
// counts grow with the distinct names only, and the list keeps the latest few.
//
// Every part of the game is written now, so nothing calls a stand-in; the record stays so the
// tests and the soak run keep asserting that no call reaches one (a part added later that starts
// as a stand-in reports here).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class StandIns {
 public:
  // "Class.Method" of the call that was reached.
  static void Reached(std::string_view call);
  // The latest calls kept in the list: at least this many, fewer than twice as many.
  static constexpr std::size_t c_RecentCalls = 256;

  // The latest calls reached since the last Clear, in order: all of them up to c_RecentCalls,
  // then at least the last c_RecentCalls.
  static const std::vector<std::string>& Calls();
  // How often `call` was reached since the last Clear (every time, not only the listed ones).
  static int Count(std::string_view call);
  static void Clear();
  // Told of every call as it is reached, so a test can place the calls among the real effects
  // around them. One listener at a time; an empty one removes it. Clear leaves it in place.
  static void Listen(std::function<void(std::string_view call)> listener);
};
