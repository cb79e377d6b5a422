// AAGun: anti-aircraft fire as particle bursts. From its first frame it fires bursts of 0.5 to
// 1.5 s with pauses of 0.1 to 0.75 s between them, switching the emission of every particle
// system on its object and below; a gun disabled mid-burst finishes that burst and its pause.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class AAGun : public engine::Component {
 public:
  float m_fireBurstLengthMin = 0.5f;  // seconds
  float m_fireBurstLengthMax = 1.5f;
  float m_fireBurstDelayMin = 0.1f;  // seconds
  float m_fireBurstDelayMax = 0.75f;
  // The particle systems whose emission the bursts switch (collected at the first frame).
  std::vector<engine::Ref<engine::ParticleSystem>> m_emissions;
  engine::RoutineHandle m_burstRoutine;

  // Switches the emission of every collected particle system.
  void EnableParticles(bool enable);

  void Start() override;

  static void RegisterType();

 private:
  engine::Routine iBurst();
};
