// RoutineScheduler: keeps the started routines and resumes each at its point of the frame.
// Engine-internal; game code uses Component::StartRoutine and the waits in Routine.h.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

enum class RoutineWait : unsigned char {
  None,         // running, or just started
  Frame,        // after Update of a later frame
  ScaledTime,   // Time::Time() reaches `until`
  RealTime,     // Time::UnscaledTime() reaches `until`
  EndOfFrame,   // after rendering
  FixedUpdate,  // after a fixed step
  Condition,    // `condition` true (checked once a frame)
  Routine,      // `waitingOn` has ended
};

struct RoutineRecord {
  Routine::Handle handle;
  Component* host = nullptr;
  Ref<Component> hostRef;
  RoutineWait wait = RoutineWait::None;
  double until = 0.0;
  int minFrame = 0;  // frame waits never resume in the frame they were set
  std::function<bool()> condition;
  std::shared_ptr<RoutineRecord> waitingOn;
  std::vector<std::weak_ptr<RoutineRecord>> waiters;  // records awaiting this one's end
  std::weak_ptr<RoutineRecord> self;
  std::vector<std::weak_ptr<RoutineRecord>> children;  // awaited as `co_await iChild()`: stop with us
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  // Takes the routine's frame and runs it up to its first wait.
  RoutineHandle Start(Component& host, Routine routine);
  // Starts `child` for `parent` (same host); returns true when the parent must wait.
  bool StartChild(RoutineRecord& parent, Routine child);

  void Stop(const std::shared_ptr<RoutineRecord>& record);
  void StopAllOn(const Component& host);

  // Points of the frame (see Engine::RunFrame).
  void ResumeFrameWaits();
  void ResumeFixedUpdateWaits();
  void ResumeEndOfFrameWaits();

  // Ends every routine (engine shutdown).
  void Clear();

  std::size_t RunningCount() const;
  // The shared pointer the scheduler keeps for `record`.
  std::weak_ptr<RoutineRecord> SelfOf(RoutineRecord& record) const;

  static RoutineScheduler& Current();

 private:
  void Resume(RoutineRecord& record);
  void Finish(RoutineRecord& record);
  void DestroyFrame(RoutineRecord& record);
  void NotifyWaiters(RoutineRecord& record);
  void ResumeWhere(bool (*ready)(const RoutineRecord&, int frame, double time, double realTime));
  void Compact();

  std::vector<std::shared_ptr<RoutineRecord>> m_records;
  int m_passDepth = 0;
};

}  // namespace engine
