// FlakAttack: the flak-barrage power-up in the world — ten shell bursts walking out from the
// guns, and a pass over the wave's planes that damages three in four of them and stuns the ones
// that live. Its routines run on the scene object "FlakAttack", made on first use.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

class FlakAttack : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "FlakAttack";
  static constexpr int BurstCount = 10;                // bursts per attack
  static constexpr float DelayTime = 0.25f;            // seconds between bursts and between planes
  static constexpr int HitPercentOfPlanes = 75;        // chance of each active plane to be hit
  static constexpr float c_firstBurstDepth = 1000.0f;  // world z of the first burst
  static constexpr float c_burstDepthStep = 300.0f;    // each burst that much further out
  // Damage at level 0 and at level 9.
  static inline engine::Vector2 c_damageRange{1.0f, 3.0f};

  // The cached instance, else the component of "FlakAttack", else a new object of that name.
  static FlakAttack* Instance();
  // Starts a barrage.
  static void Play();
  // Seconds the bursts take (BurstCount × DelayTime).
  static float Duration() { return static_cast<float>(BurstCount) * DelayTime; }
  // Damage to each plane hit, from the flak power-up's level: 1 at level 0 to 3 at level 9.
  static float DamageCaused();

  void OnApplicationQuit() override;
  static void RegisterType();

 private:
  engine::Routine iPlay();
  engine::Routine iStunPlanes();

  static inline engine::Ref<FlakAttack> instance;
};
