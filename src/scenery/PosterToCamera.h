// PosterToCamera: a billboard that turns its forward axis towards the camera (or m_target) after
// every frame's movement, per axis either following the target or keeping its own coordinate (a
// tree card that only turns about its trunk follows x and z only).
//
// The engine has no hook after each camera's drawing, so the card faces the camera that draws
// the world (the current camera, else the main one) once a frame, after all movement.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PosterToCamera : public engine::Component {
 public:
  enum class e_upVector { up = 0, down = 1, forward = 2, back = 3, left = 4, right = 5 };

  engine::Ref<engine::GameObject> m_target;  // the camera's object when not set in the scene
  bool m_xAxis = true;
  bool m_yAxis = true;
  bool m_zAxis = true;
  e_upVector m_upVector = e_upVector::up;

  void LateUpdate() override;

  static void RegisterType();
};
