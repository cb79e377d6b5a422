// GimbalFollower: on the aiming object ("InputRotation"), hands its rotation every frame to the
// player's aim gimbal ("Player/Gimbal"), which carries the view camera and which the guns follow.
// The gimbal is held within the guns' pitch and yaw limits, so the view and the guns stay lined up
// at the edges too. The aiming controllers turn the aiming object only; this is the one link.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class GimbalFollower : public engine::Component {
 public:
  static constexpr const char* c_PlayerName = "Player";
  static constexpr const char* c_GimbalPath = "Gimbal";

  // The gimbal that follows; when the scene leaves it empty, the gimbal the guns follow, else the
  // one below "Player".
  engine::Ref<engine::Transform> m_gimbal;

  // After the aiming controllers' Update (listed after them on the object), before the guns'
  // LateUpdate reads the gimbal.
  void Update() override;
  static void RegisterType();
};
