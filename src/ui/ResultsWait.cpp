/*
 * The flag is polled through its address, so setting it mid-wait ends the wait before the
 * game-time deadline.
 */
#include "ui/ResultsWait.h"

#include "engine/core/Time.h"

engine::Routine ResultsWait(float seconds, const bool& quickFinish) {
  if (quickFinish) co_return;
  const double until = engine::Time::TimeAsDouble() + seconds;
  const bool* flag = &quickFinish;
  co_await engine::WaitUntil([flag, until] { return *flag || engine::Time::Reached(until); });
}
