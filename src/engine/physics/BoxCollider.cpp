/*
 * Supplies a collider with box dimensions, scaled half extents and random points, all taken from
 * one size vector.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  m_size = size;
  ShapeChanged();
}

Vector3 BoxCollider::ScaledHalfExtents(const Vector3& lossyScale) const {
  const Vector3 he = Vector3::Scale(m_size, lossyScale) * 0.5f;
  // A mirrored object has a negative scale: size 2 at scale -3 gives 3, not -3.
  return Vector3(std::fabs(he.x), std::fabs(he.y), std::fabs(he.z));
}

Vector3 BoxCollider::RandomPoint() const {
  const Vector3 half = m_size * 0.5f;
  const Vector3 local(Random::Range(-half.x, half.x), Random::Range(-half.y, half.y), Random::Range(-half.z, half.z));
  // The transform comes last, so the point follows the box's rotation and scale.
  return GetTransform().TransformPoint(Center() + local);
}

void BoxCollider::RegisterType() {
  TypeRegistry::Register<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::m_size);
}

}  // namespace engine
