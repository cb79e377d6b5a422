// Clock: where the engine loop gets real time from. The app uses the steady clock, or a fixed
// step per frame (--fixed-fps); tests use ManualClock and advance it by exact amounts.
#pragma once

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since some fixed start.
  virtual double Now() = 0;
  // Called once a frame before Now(); fixed-step clocks advance here.
  virtual void OnFrame() {}
  // Whether the loop should sleep to keep real time (false for stepped clocks).
  virtual bool IsRealTime() const { return false; }
};

class SteadyClock final : public Clock {
 public:
  double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }
  bool IsRealTime() const override { return true; }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Advances by exactly 1/fps every frame, however long the frame really took.
class FixedStepClock final : public Clock {
 public:
  explicit FixedStepClock(double framesPerSecond) : m_step(1.0 / framesPerSecond) {}
  double Now() override { return m_now; }
  void OnFrame() override { m_now += m_step; }

 private:
  double m_step;
  double m_now = 0.0;
};

class ManualClock final : public Clock {
 public:
  double Now() override { return m_now; }
  void Advance(double seconds) { m_now += seconds; }

 private:
  double m_now = 0.0;
};

}  // namespace engine
