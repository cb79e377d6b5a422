// CycleAnimation: a sine wobble of an object's position and angles about where other code puts
// it. Each axis has its own phase speed (per second, times m_speedMultiplier) and amplitude
// (units, degrees); each frame takes back last frame's offset before adding the new one.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

class CycleAnimation : public engine::Component {
 public:
  static constexpr float c_TwoPi = 6.2831855f;

  float m_speedMultiplier = 1.0f;
  engine::Vector3 m_rotSpeed;      // phase speeds, radians per second
  engine::Vector3 m_rotAmount;     // degrees
  engine::Vector3 m_rotCycle;      // phases
  engine::Vector3 m_prevRotAngle;  // degrees applied last frame
  engine::Vector3 m_moveSpeed;
  engine::Vector3 m_moveAmount;  // units
  engine::Vector3 m_moveCycle;
  engine::Vector3 m_prevPos;  // offset applied last frame

  void Update() override;

  static void RegisterType();

  // One wobble step: the phases advance by speed × dt × multiplier (wrapping at 2π) and the
  // offset is amount × sin(phase) per axis.
  static engine::Vector3 Advance(engine::Vector3& cycle, const engine::Vector3& speed, const engine::Vector3& amount,
                                 float dtTimesMultiplier);
  // Moves `transform` along its own axes by -previous, then by offset; previous ← offset.
  static void Shift(engine::Transform& transform, engine::Vector3& previous, const engine::Vector3& offset);
};
