// RotateThis: turns its object by speed × rotateVector degrees (about its own axes) every frame.
// Per frame, not per second: it keeps turning while the game is paused and turns faster at
// higher frame rates.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class RotateThis : public engine::Component {
 public:
  engine::Vector3 rotateVector{0.0f, 0.0f, -1.0f};
  float speed = 5.0f;  // degrees a frame along rotateVector

  void Update() override;

  static void RegisterType();
};
