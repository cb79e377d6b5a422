/*
 * Start fixes a lower and an upper height, and Update steps the object's world y between them,
 * flipping bUp once a step has passed either end.
 */
#include "scenery/UpDownAnimation.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
constexpr float c_StepPerSpeed = 0.02f;  // units a frame per unit of animationSpeed
}

void UpDownAnimation::Start() {
  posStart = GetTransform().Position();
  posEnd = posStart + Vector3(0.0f, animationDistance, 0.0f);
}

void UpDownAnimation::Update() {
  // Read afresh each frame, so x and z moves made elsewhere are kept.
  posNow = GetTransform().Position();
  const float step = animationSpeed * c_StepPerSpeed;
  if (bUp) {
    // At the defaults a step is 1.5 × 0.02 = 0.03 units, so the 0.75 rise takes about 25 frames.
    posNow.y += step;
    if (posNow.y > posEnd.y) bUp = false;
  } else {
    posNow.y -= step;
    if (posNow.y < posStart.y) bUp = true;
  }
  GetTransform().SetPosition(posNow);
}

void UpDownAnimation::RegisterType() {
  TypeRegistry::Register<UpDownAnimation>("UpDownAnimation")
      .Base<Component>()
      .Field("animationSpeed", &UpDownAnimation::animationSpeed)
      .Field("animationDistance", &UpDownAnimation::animationDistance)
      .Field("bUp", &UpDownAnimation::bUp);
}
