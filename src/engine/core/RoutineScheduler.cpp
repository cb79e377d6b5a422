/*
 * Owns the coroutine frames of started routines and drives them from first run to destruction.
 * Starting a routine creates a record and resumes it at once; from then on, passes at set points
 * of the frame test each record's wait and resume those that are ready. A routine that ends by
 * itself resumes its waiters immediately, while stopping destroys its frame and stops its awaited
 * children. Resumed code and destructors may call back into the scheduler, so records are held by
 * shared pointer during use and removal from the list waits until no pass is active.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr double c_TimeSlack = Time::c_DeadlineSlack;

// Goes through `hostRef` because the host may already be gone; the raw `host` pointer serves only
// for identity comparison.
std::string HostName(const RoutineRecord& record) {
  if (Component* host = record.hostRef.Get()) return host->GetGameObject().Name();
  return "(destroyed object)";
}

bool FrameReady(const RoutineRecord& r, int frame, double time, double realTime) {
  switch (r.wait) {
    case RoutineWait::Frame:
      return frame >= r.minFrame;
    case RoutineWait::ScaledTime:
      // The slack is added to the clock, so a deadline missed by no more than a rounding-sized
      // margin still resumes in this frame.
      return frame >= r.minFrame && time + c_TimeSlack >= r.until;
    case RoutineWait::RealTime:
      return frame >= r.minFrame && realTime + c_TimeSlack >= r.until;
    case RoutineWait::Condition:
      if (frame < r.minFrame) return false;
      try {
        return r.condition && r.condition();
      } catch (const std::exception& e) {
        Log::Exception(fmt::format("Wait condition of a routine on '{}' threw: {}", HostName(r), e.what()));
        // Counting a throwing condition as met lets the routine go on, instead of throwing and
        // logging again every frame.
        return true;
      }
    case RoutineWait::Routine:
      // Stopping a routine does not notify its waiters, so this check picks them up in a later
      // frame pass.
      return !r.waitingOn || r.waitingOn->finished;
    default:
      return false;
  }
}

bool FixedReady(const RoutineRecord& r, int, double, double) { return r.wait == RoutineWait::FixedUpdate; }
bool EndOfFrameReady(const RoutineRecord& r, int, double, double) { return r.wait == RoutineWait::EndOfFrame; }

}  // namespace

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler& RoutineScheduler::Current() { return Engine::Current().Routines(); }

std::weak_ptr<RoutineRecord> RoutineScheduler::SelfOf(RoutineRecord& record) const { return record.self; }

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.Valid()) return {};
  if (!host.GetGameObject().ActiveInHierarchy() || host.IsDestroyRequested()) {
    Log::Warningf("A routine cannot start on '{}': the object is inactive or being destroyed",
                  host.GetGameObject().Name());
    return {};
  }
  auto record = std::make_shared<RoutineRecord>();
  record->handle = routine.Release();
  // The link must be set before the first resume, since the awaiters reach the record through the
  // promise.
  record->handle.promise().record = record.get();
  record->host = &host;
  record->hostRef.Reset(&host);
  record->self = record;
  m_records.push_back(record);
  Resume(*record);
  return RoutineHandle(record);
}

bool RoutineScheduler::StartChild(RoutineRecord& parent, Routine child) {
  if (parent.stopRequested || !parent.hostRef) return true;  // the parent is going; so is the child
  auto record = std::make_shared<RoutineRecord>();
  record->handle = child.Release();
  record->handle.promise().record = record.get();
  record->host = parent.host;
  record->hostRef = parent.hostRef;
  record->self = record;
  m_records.push_back(record);
  parent.children.push_back(record);
  Resume(*record);
  // The parent is registered as a waiter only after this check. A child that ends at once
  // therefore finds no waiter to resume, and the parent continues through the false result
  // instead.
  if (record->finished) return false;  // finished without waiting: the parent goes straight on
  parent.wait = RoutineWait::Routine;
  parent.waitingOn = record;
  record->waiters.push_back(parent.self);
  return true;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  // Keep the record alive even if a compaction runs while it executes.
  std::shared_ptr<RoutineRecord> keep = record.self.lock();
  // The old wait is cleared before resuming because the coroutine sets its next one inside
  // resume(); clearing afterwards would erase it.
  record.wait = RoutineWait::None;
  record.waitingOn.reset();
  record.condition = nullptr;
  record.running = true;
  record.handle.resume();
  record.running = false;
  if (record.handle.done()) {
    Finish(record);
  } else if (record.stopRequested) {
    DestroyFrame(record);
  }
}

void RoutineScheduler::Finish(RoutineRecord& record) {
  if (auto exception = record.handle.promise().exception) {
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      Log::Exception(fmt::format("Routine on '{}' threw: {}", HostName(record), e.what()));
    } catch (...) {
      Log::Exception(fmt::format("Routine on '{}' threw a non-standard exception", HostName(record)));
    }
  }
  // The frame goes first, so the routine's locals are destroyed before any waiter continues.
  DestroyFrame(record);
  NotifyWaiters(record);
}

void RoutineScheduler::NotifyWaiters(RoutineRecord& record) {
  // Natural end: whoever awaits this routine goes on now, in the same pass.
  std::vector<std::weak_ptr<RoutineRecord>> waiters;
  waiters.swap(record.waiters);
  for (auto& weak : waiters) {
    auto waiter = weak.lock();
    if (!waiter || waiter->finished || waiter->running) continue;
    // The waiter may have moved on to another wait since it registered; resuming it then would cut
    // that wait short.
    if (waiter->wait != RoutineWait::Routine || waiter->waitingOn.get() != &record) continue;
    Resume(*waiter);
  }
}

void RoutineScheduler::DestroyFrame(RoutineRecord& record) {
  if (record.handle) {
    // The handle is emptied and the record marked finished before destroy(), because destructors
    // of the routine's locals may call Stop on this same record, which must then do nothing.
    Routine::Handle handle = std::exchange(record.handle, {});
    record.finished = true;
    handle.destroy();
  }
  record.finished = true;
  record.condition = nullptr;
  record.waitingOn.reset();
  std::vector<std::weak_ptr<RoutineRecord>> children;
  children.swap(record.children);
  for (auto& weak : children) {
    // Stop recurses through DestroyFrame: if A awaits B and B awaits C, stopping A ends all three.
    if (auto child = weak.lock()) Stop(child);
  }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineRecord>& record) {
  if (!record || record->finished) return;
  record->stopRequested = true;
  // A routine that is executing right now is destroyed once it reaches its next wait.
  if (record->running) return;
  DestroyFrame(*record);
}

void RoutineScheduler::StopAllOn(const Component& host) {
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    // Indexing and a copied pointer are needed here: destructors run by Stop may start routines,
    // and the growing vector would invalidate iterators and references.
    std::shared_ptr<RoutineRecord> record = m_records[i];
    if (record->host == &host && !record->finished) Stop(record);
  }
}

void RoutineScheduler::ResumeWhere(bool (*ready)(const RoutineRecord&, int, double, double)) {
  ++m_passDepth;
  const int frame = Time::FrameCount();
  const double time = Time::TimeAsDouble();
  const double realTime = Time::UnscaledTimeAsDouble();
  // Routines started during the pass sit past `count` and wait for the next one.
  const std::size_t count = m_records.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineRecord> record = m_records[i];
    if (record->finished || record->running || record->stopRequested) continue;
    if (ready(*record, frame, time, realTime)) Resume(*record);
  }
  // Passes can nest when resumed code triggers another one. Compacting only at the outermost level
  // keeps the indices of the outer loops valid.
  if (--m_passDepth == 0) Compact();
}

void RoutineScheduler::ResumeFrameWaits() { ResumeWhere(&FrameReady); }
void RoutineScheduler::ResumeFixedUpdateWaits() { ResumeWhere(&FixedReady); }
void RoutineScheduler::ResumeEndOfFrameWaits() { ResumeWhere(&EndOfFrameReady); }

void RoutineScheduler::Compact() {
  std::erase_if(m_records, [](const std::shared_ptr<RoutineRecord>& r) { return r->finished; });
}

void RoutineScheduler::Clear() {
  // Destroying a frame can run destructors that start routines; loop until quiet.
  for (int pass = 0; pass < 8 && !m_records.empty(); ++pass) {
    // The list is moved out first, so routines started by destructors land in the emptied member
    // and are handled by the next round.
    auto records = std::move(m_records);
    m_records.clear();
    for (auto& record : records) {
      // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
      // passed over.
      if (!record->running) DestroyFrame(*record);
    }
  }
  m_records.clear();
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (auto& record : m_records) n += record->finished ? 0 : 1;
  return n;
}

}  // namespace engine
