// PitchAndRoll: a gentle bobbing of a model (or of one bone of it, m_rollBone) about its local
// x (pitch), z (roll) and y (yaw), each a sine of its own speed and amount, scaled overall by
// m_speed and m_amount. Each frame takes back the last frame's angles before adding the new ones,
// so other turns of the bone are left alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

class PitchAndRoll : public engine::Component {
 public:
  engine::Ref<engine::Transform> m_rollBone;  // the object itself when not set
  float m_amount = 1.0f;                      // overall multipliers
  float m_speed = 1.0f;
  float m_pitchSpeed = 0.0f;   // radians per second
  float m_pitchAmount = 0.0f;  // degrees
  float m_rollSpeed = 0.0f;
  float m_rollAmount = 0.0f;
  float m_yawSpeed = 0.0f;
  float m_yawAmount = 0.0f;
  float m_heightOffset = 0.0f;  // not read
  float m_rollCycle = 0.0f;     // phases, radians
  float m_pitchCycle = 0.0f;
  float m_yawCycle = 0.0f;
  float m_oldRollAngle = 0.0f;  // degrees applied last frame
  float m_oldPitchAngle = 0.0f;
  float m_oldYawAngle = 0.0f;
  engine::Vector3 m_startPos;  // the bone's local position at the first frame, not read
  static inline engine::Vector2 defaultPitchSpeedRange{0.6f, 1.05f};
  static inline engine::Vector2 defaultPitchAmountRange{0.7f, 1.1f};
  static inline engine::Vector2 defaultRollSpeedRange{0.9f, 1.5f};
  static inline engine::Vector2 defaultRollAmountRange{1.1f, 1.5f};

  // Pitch and roll speeds and amounts from the default ranges, blended at `value` (0..1).
  void Init(float value);

  void Start() override;
  void Update() override;
  virtual void UpdateRotation();

  static void RegisterType();
};
