/*
 * Adds each turn to the current rotation and stores no angle, so turns made by other code are
 * kept.
 */
#include "scenery/RotateThis.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

void RotateThis::Update() { GetTransform().Rotate(rotateVector * speed, Space::Self); }

void RotateThis::RegisterType() {
  TypeRegistry::Register<RotateThis>("RotateThis")
      .Base<Component>()
      .Field("rotateVector", &RotateThis::rotateVector)
      .Field("speed", &RotateThis::speed);
}
