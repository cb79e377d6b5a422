// RotationScaler: follows another object's local angles, scaled (a gauge needle, a linked flap).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

class RotationScaler : public engine::Component {
 public:
  float m_scaleFactor = 1.0f;
  engine::Ref<engine::Transform> m_inputRotation;  // set in the scene

  void Update() override;

  static void RegisterType();
};
