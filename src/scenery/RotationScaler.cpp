/*
 * Overwrites the local angles every Update, each axis scaled separately: at 0.5, an input of (0,
 * 0, 90) gives (0, 0, 45). Without an input the rotation stays.
 */
#include "scenery/RotationScaler.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

void RotationScaler::Update() {
  if (Transform* input = m_inputRotation.Get())
    GetTransform().SetLocalEulerAngles(input->LocalEulerAngles() * m_scaleFactor);
}

void RotationScaler::RegisterType() {
  TypeRegistry::Register<RotationScaler>("RotationScaler")
      .Base<Component>()
      .Field("m_scaleFactor", &RotationScaler::m_scaleFactor)
      .Field("m_inputRotation", &RotationScaler::m_inputRotation);
}
