// CycleAnimation2: CycleAnimation's position wobble, with angles either wobbling (PingPong) or
// spinning steadily at m_rotSpeed degrees a second (Incremental), set absolutely; phases may start
// at random so a row of objects does not move in step.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class CycleAnimation2 : public engine::Component {
 public:
  enum class e_type { Incremental = 0, PingPong = 1 };

  e_type m_animType = e_type::Incremental;
  float m_speedMultiplier = 1.0f;
  bool m_randomizeCycle = true;
  engine::Vector3 m_rotSpeed;   // PingPong: radians a second; Incremental: degrees a second
  engine::Vector3 m_rotAmount;  // degrees (PingPong)
  engine::Vector3 m_rotCycle;
  engine::Vector3 m_moveSpeed;
  engine::Vector3 m_moveAmount;
  engine::Vector3 m_moveCycle;
  engine::Vector3 m_prevPos;
  bool m_rotates = true;
  bool m_moves = true;

  void Start() override;
  void Update() override;

  static void RegisterType();
};
