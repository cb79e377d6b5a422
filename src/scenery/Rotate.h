// Rotate: a steady spin of 100 degrees a second about the world's vertical axis (a radar dish,
// a windmill), from the world angles the object has at its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class Rotate : public engine::Component {
 public:
  engine::Vector3 angle;  // the world Euler angles it drives, degrees

  void Start() override;
  void Update() override;

  static void RegisterType();
};
