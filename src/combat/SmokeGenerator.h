// SmokeGenerator: a smoke trail built as a ribbon of cards behind a moving object (engine smoke,
// rocket trails, contrails). So far only what the enemy engines call is declared here.
#pragma once

#include "engine/core/Component.h"

class SmokeGenerator : public engine::Component {
 public:
  // Fades the trail out over `seconds`.
  void Fade(float seconds);
  // Leaves the trail where it is to finish on its own.
  void Detach();
  // Units per second the trail's cards drift along z.
  void SetZOffsetSpeed(float speed);
  // Turns the trail's cards toward the gun camera.
  void FaceGunCamera();
};
