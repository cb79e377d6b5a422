// UpDownAnimation: a bob up and down by animationDistance above where the object starts, a fixed
// step each frame (animationSpeed × 0.02 units), so it keeps moving while the game is paused and
// runs faster at higher frame rates.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class UpDownAnimation : public engine::Component {
 public:
  engine::Vector3 posStart;  // world position at the first frame
  engine::Vector3 posEnd;    // posStart raised by animationDistance
  engine::Vector3 posNow;
  float animationSpeed = 1.5f;      // step per frame ÷ 0.02
  float animationDistance = 0.75f;  // units
  bool bUp = true;

  void Start() override;
  void Update() override;

  static void RegisterType();
};
