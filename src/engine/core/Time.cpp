/*
 * Reads real time from the current engine's clock and puts the shared frame times back to their
 * starting values.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::RealtimeSinceStartup() {
  // Without an engine there is no clock, hence 0.
  return Engine::HasCurrent() ? static_cast<float>(Engine::Current().GetClock().Now()) : 0.0f;
}

void Time::Reset() {
  s_deltaTime = 0.0f;
  s_unscaledDeltaTime = 0.0f;
  s_fixedDeltaTime = 0.02f;
  s_timeScale = 1.0f;
  s_time = 0.0;
  s_fixedTime = 0.0;
  s_unscaledTime = 0.0;
  s_levelLoadTime = 0.0;
  s_frameCount = 0;
  s_inFixedStep = false;
}

}  // namespace engine
