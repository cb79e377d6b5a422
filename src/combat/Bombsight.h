// Bombsight: the sight on the overlay. It drifts on its own towards random points inside the
// bounds (shown by the "TargetPos" marker) while the player steers against the drift, by mouse
// (towards the pointer) or by stick; it never leaves the bounds. Speeds are in units per frame.
//
// Bounds narrower than the sight hold it at their middle on that axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

class Bombsight : public engine::Component {
 public:
  float s_smoothTime = 3.0f;
  engine::Vector2 s_driftDirChangeFreq{1.0f, 2.0f};  // seconds between new drift targets
  float s_driftSpeed = 0.1f;
  float s_userInputMult = 10.0f;
  float s_userDragSpeed = 0.5f;
  float s_maxSpeed = 1.0f;
  float s_minDistanceSq = 90000.0f;  // the drift target counts as reached within 300 units
  engine::Ref<engine::RectTransform> m_boundsRect;
  engine::Vector2 m_driftTargetPos;
  engine::Vector2 m_driftSpeed;
  engine::Vector2 m_userInput;      // the stick
  engine::Vector2 m_userSpeed;      // the player's part of the velocity
  engine::Vector2 m_userTargetPos;  // the pointer, from the screen centre
  engine::Vector2 m_speedDelta;
  engine::Ref<engine::RectTransform> m_rect;
  float m_dirChangeTimer = 0.0f;
  float m_halfSize = 0.0f;
  engine::Ref<engine::RectTransform> m_targetMarker;
  engine::Ref<engine::RectTransform> m_aimMarker;

  // Screen pixels under the sight's centre.
  engine::Vector2 ScreenPos() const;
  // The sight's anchored position, and a move there held inside the bounds.
  engine::Vector2 Position() const;
  void SetPosition(engine::Vector2 position);
  void ChooseDriftTarget();

  void Start() override;
  void Update() override;
  static void RegisterType();

 private:
  void Bind();
};
