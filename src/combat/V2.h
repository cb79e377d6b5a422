// V2: the special target of qualifying attack waves — a rocket that rises from a special spawn
// box, climbs steeply with growing speed while drifting back with the scenery, and escapes
// above y 7000. Destroying one restores a shield (or, in campaign games at full shields,
// awards a power-up). It keeps its wave active while it flies but is not one of its planes.
#pragma once

#include "combat/EnemyPlane.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

class V2 : public EnemyPlane {
 public:
  static constexpr float c_escapeHeight = 7000.0f;

  void Awake() override;
  void OnSpawned() override;
  void Specialing() override;
  void Die(bool criticalHit) override;
  static void RegisterType();
  // Whether its speed ever gets above 0, so that it climbs toward the escape height.
  bool CanClimb() const;
  // The reward of a destroyed special target: in campaign games a shield below full shields,
  // else a random power-up; in other modes a shield for the wave's first special kill only, or
  // for every kill with `shieldOnEveryKill` (the UFO). Counts the special kill.
  static void RewardSpecialKill(bool shieldOnEveryKill);

  float m_startSpeed = 200.0f;   // units per second at launch
  float m_acceleration = 20.0f;  // units per second gained each second
  float m_spinRate = 15.0f;      // degrees per second of the "Spin" part
  float m_fallBackRate = 1.0f;   // share of the player's speed it drifts back along +z
  float m_soundFadeInTime = 3.0f;
  float m_speed = 0.0f;
  engine::Ref<engine::Transform> m_spinBone;
  engine::Ref<engine::AudioSource> m_sound;

 private:
  engine::Routine iSoundFadeIn();
};
