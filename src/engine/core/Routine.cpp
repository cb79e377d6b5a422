/*
 * Connects co_await expressions to the scheduler. Each await_suspend writes into the waiting
 * routine's record what it waits for, and the scheduler later reads that record to decide when to
 * resume. Routine itself owns a coroutine frame only until it is released to the scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

RoutineRecord& RecordOf(Routine::Handle h) { return *h.promise().record; }

// Setting `minFrame` to the next frame makes even a zero-second wait yield: suspended in frame 10,
// the routine resumes in frame 11 at the earliest.
void SetFrameWait(Routine::Handle h, RoutineWait wait) {
  RoutineRecord& record = RecordOf(h);
  record.wait = wait;
  record.minFrame = Time::FrameCount() + 1;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Routine::~Routine() {
  // Never started: the frame is still ours.
  if (m_handle) m_handle.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  // The result goes straight to the coroutine machinery: true keeps the parent suspended, false
  // lets it continue at once because the child already ended.
  return RoutineScheduler::Current().StartChild(RecordOf(parent), std::move(child));
}

bool RoutineHandle::IsRunning() const {
  auto record = m_record.lock();
  return record && !record->finished;
}

void RoutineHandle::Stop() const {
  if (auto record = m_record.lock()) RoutineScheduler::Current().Stop(record);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !target || target->finished; }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiter) {
  RoutineRecord& record = RecordOf(waiter);
  record.wait = RoutineWait::Routine;
  record.waitingOn = target;
  // The waiter is registered weakly, so waiting on a routine does not keep the waiter's record
  // alive, while `waitingOn` does hold the target's record.
  target->waiters.push_back(RoutineScheduler::Current().SelfOf(record));
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  SetFrameWait(h, RoutineWait::ScaledTime);
  RecordOf(h).until = Time::TimeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  SetFrameWait(h, RoutineWait::RealTime);
  RecordOf(h).until = Time::UnscaledTimeAsDouble() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { SetFrameWait(h, RoutineWait::Frame); }

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { RecordOf(h).wait = RoutineWait::EndOfFrame; }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { RecordOf(h).wait = RoutineWait::FixedUpdate; }

void WaitUntil::await_suspend(Routine::Handle h) {
  SetFrameWait(h, RoutineWait::Condition);
  RecordOf(h).condition = std::move(condition);
}

void WaitWhile::await_suspend(Routine::Handle h) {
  SetFrameWait(h, RoutineWait::Condition);
  // Stored negated, so the scheduler needs just one kind of condition check.
  RecordOf(h).condition = [c = std::move(condition)] { return !c(); };
}

}  // namespace engine
