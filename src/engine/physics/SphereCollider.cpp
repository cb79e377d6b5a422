/*
 * Sizes a ball collider from its radius and the object's scale, and reports radius changes to the
 * collider base through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  m_radius = radius;
  ShapeChanged();
}

Vector3 SphereCollider::ScaledHalfExtents(const Vector3& lossyScale) const {
  // Absolute values let mirrored objects work: radius 0.5 under scale (1, -3, 2) gives 1.5.
  const float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
  const float radius = std::fabs(m_radius) * scale;
  return Vector3(radius, radius, radius);
}

void SphereCollider::RegisterType() {
  TypeRegistry::Register<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::m_radius);
}

}  // namespace engine
