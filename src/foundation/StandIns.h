// StandIns: where the foundation calls into parts of the game that are not written yet (menus,
// the player, the enemy manager, sounds, the game flows). Each stand-in reports its call —
// once in the debug log, and every time in a list that a run or a test can read — and does
// nothing else: no stand-in pretends the work was done.
//
// A class that arrives takes over its calls: delete its stand-ins from StandIns.cpp (the linker
// reports the duplicate definition otherwise).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class StandIns {
 public:
  // "Class.Method" of the call that was reached.
  static void Reached(std::string_view call);
  // Every call reached since the last Clear, in order.
  static const std::vector<std::string>& Calls();
  static int Count(std::string_view call);
  static void Clear();
  // Told of every call as it is reached, so a test can place the calls among the real effects
  // around them. One listener at a time; an empty one removes it. Clear leaves it in place.
  static void Listen(std::function<void(std::string_view call)> listener);
};
