// RocketLauncher: a launcher on an enemy static target that fires an enemy rocket after a delay
// and then at a steady rate, for as long as its target is active. The static target sets the
// rate factor by its appearance, clears m_active when it is destroyed and sets it again when its
// entry move ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class RocketLauncher : public engine::Component {
 public:
  // The shortest time between two launches, seconds: a frequency of 0 (or a factor of 0) in the
  // data must not fire a rocket every frame.
  static constexpr float c_minLaunchInterval = 0.5f;

  // One enemy rocket from this launcher's pose, with its launch sound.
  void Fire();

  // Starts the launch routine afresh (stopping a running one), with the rate factor as it is
  // now: a static target calls it once it has set m_freqMult for its appearance, so the first
  // delay does not depend on which spawn notification came first.
  void Restart();

  void OnSpawned() override;
  void OnDespawned() override;
  static void RegisterType();

  float m_launchDelay = 0.0f;  // scene: seconds before the first launch
  float m_launchFreq = 0.0f;   // scene: seconds between launches
  float m_freqMult = 1.0f;     // factor on both times
  bool m_active = true;
  engine::RoutineHandle m_launchTimer;

 private:
  engine::Routine LaunchTimer();
  bool m_started = false;  // a launch routine was started once: a later spawn does not restart it
};
