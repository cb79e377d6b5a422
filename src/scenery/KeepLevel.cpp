/*
 * Splits the object's world rotation into Euler angles on each update, zeroes the flagged ones and
 * rebuilds the rotation.
 */
#include "scenery/KeepLevel.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace engine;

void KeepLevel::Update() {
  Transform& transform = GetTransform();
  Vector3 angles = transform.Rotation().EulerAngles();
  if (m_levelX) angles.x = 0.0f;
  if (m_levelY) angles.y = 0.0f;
  if (m_levelZ) angles.z = 0.0f;
  // With the default flags, angles of (10, 90, 5) are written back as (10, 0, 5).
  transform.SetRotation(Quaternion::Euler(angles));
}

void KeepLevel::RegisterType() {
  TypeRegistry::Register<KeepLevel>("KeepLevel")
      .Base<Component>()
      .Field("m_levelX", &KeepLevel::m_levelX)
      .Field("m_levelY", &KeepLevel::m_levelY)
      .Field("m_levelZ", &KeepLevel::m_levelZ);
}
