// Time: the frame clock the game reads. Values come only from the engine loop (never from the
// wall clock directly), so a test that steps exact frames sees exact times.
#pragma once

namespace engine {

class Time {
 public:
  // Waits are given in float seconds (0.1f is 0.100000001...) against summed double frame
  // times: a deadline counts as reached within this many seconds, so a 0.1 s wait over frames
  // of 0.02 s ends on the fifth frame, not the sixth.
  static constexpr double c_DeadlineSlack = 1e-5;
  static bool Reached(double deadline) { return TimeAsDouble() + c_DeadlineSlack >= deadline; }

  // Seconds of scaled time since the last frame; inside FixedUpdate, the fixed step.
  static float DeltaTime() { return s_inFixedStep ? s_fixedDeltaTime * s_timeScale : s_deltaTime; }
  static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
  // Seconds per fixed step (0.02 by default).
  static float FixedDeltaTime() { return s_fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds) { s_fixedDeltaTime = seconds; }
  // Scaled seconds since start-up; inside FixedUpdate, the time of the fixed step.
  static float TimeSinceStart() { return static_cast<float>(s_inFixedStep ? s_fixedTime : s_time); }
  static double TimeAsDouble() { return s_inFixedStep ? s_fixedTime : s_time; }
  static float FixedTime() { return static_cast<float>(s_fixedTime); }
  static float UnscaledTime() { return static_cast<float>(s_unscaledTime); }
  static double UnscaledTimeAsDouble() { return s_unscaledTime; }
  // Real seconds since start-up, as the engine's clock reads them now.
  static float RealtimeSinceStartup();
  static float TimeSinceLevelLoad() { return static_cast<float>(s_time - s_levelLoadTime); }
  static float TimeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
  static int FrameCount() { return s_frameCount; }
  static bool InFixedStep() { return s_inFixedStep; }
  // Longest frame the scaled clock will advance by (a hitch is not replayed as many fixed steps).
  static float MaximumDeltaTime() { return s_maximumDeltaTime; }

 private:
  friend class Engine;
  friend class SceneManager;
  static void Reset();

  static inline float s_deltaTime = 0.0f;
  static inline float s_unscaledDeltaTime = 0.0f;
  static inline float s_fixedDeltaTime = 0.02f;
  static inline float s_timeScale = 1.0f;
  static inline float s_maximumDeltaTime = 1.0f / 3.0f;
  static inline double s_time = 0.0;
  static inline double s_fixedTime = 0.0;
  static inline double s_unscaledTime = 0.0;
  static inline double s_levelLoadTime = 0.0;
  static inline int s_frameCount = 0;
  static inline bool s_inFixedStep = false;
};

}  // namespace engine
