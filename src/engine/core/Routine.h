// Routines: C++20 coroutines that a component hosts and that run over several frames.
//
//   Routine Plane::iFlyBy() {
//     co_await WaitForSeconds(2.0f);      // scaled time: stops while the game is paused
//     co_await iBank(30.0f);              // runs another routine to its end
//     co_await NextFrame();
//   }
//   StartRoutine(iFlyBy());
//
// A routine runs synchronously up to its first wait. It ends when it returns, when it is
// stopped, when its host is destroyed or when the host's object is deactivated. An exception is
// logged with the host's name and ends that routine only.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineRecord;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // Lazy: nothing runs until the routine is started or awaited.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(m_handle); }
  // Gives up ownership of the frame (to the scheduler).
  Handle Release() { return std::exchange(m_handle, {}); }

  // `co_await iOther()` inside a routine: runs it, hosted by the same component, to its end.
  // Stopping the outer routine stops the inner one too.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  Handle m_handle;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// A weak handle to a started routine: false once it has ended. Awaiting it waits for its end
// (it may be hosted anywhere); it is not stopped with the waiter.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineRecord> record) : m_record(std::move(record)) {}

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  void Stop() const;
  std::shared_ptr<RoutineRecord> Record() const { return m_record.lock(); }

  struct Awaiter {
    std::shared_ptr<RoutineRecord> target;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{m_record.lock()}; }

 private:
  std::weak_ptr<RoutineRecord> m_record;
};

// What a routine can wait for. Each is used as `co_await WaitForSeconds(1.5f)`.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

// Seconds of scaled game time; a time scale of 0 holds it.
struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(float seconds) : seconds(seconds) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};

// Seconds of real time; goes on while the game is paused.
struct WaitForSecondsRealtime : WaitBase {
  explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};

// Resumes after the next frame's Update.
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};

// Resumes once the current frame has been rendered.
struct WaitForEndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};

// Resumes after the next fixed step (FixedUpdate and physics).
struct WaitForFixedUpdate : WaitBase {
  void await_suspend(Routine::Handle h) const;
};

// Resumes in the first frame in which `condition` is true (checked once a frame).
// g++ 12 destroys a lambda that is a temporary inside a co_await operand twice: a capture that
// owns something (a shared_ptr, a string, a Ref) is then released twice. Name the condition first:
//   auto loaded = [load] { return load->IsDone(); };
//   co_await WaitUntil(loaded);
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes in the first frame in which `condition` is false.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace engine
