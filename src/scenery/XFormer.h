// XFormer: a steady drift along the object's own axes and a steady turn of its local angles, in
// game time or (m_ignoreTimeScale) real time, so a screen's decoration keeps moving while paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class XFormer : public engine::Component {
 public:
  bool m_ignoreTimeScale = false;
  engine::Vector3 m_moveSpeed;    // units a second along the object's own axes
  engine::Vector3 m_rotateSpeed;  // degrees a second added to the local angles

  void Update() override;

  static void RegisterType();
};
