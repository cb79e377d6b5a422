/*
 * Computes a collider's world-space geometry from its transform and tells the physics world when
 * the collider appears, changes or goes. Enabling and disabling register and unregister it, and
 * m_proxy is set only while the world holds it. Shape edits just raise a flag for the next sync,
 * while a trigger change rebuilds the Bullet object at once. The geometry methods read the
 * transform directly, so they work without a world and never lag behind a sync.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"

namespace engine {

Collider::~Collider() {
  // Normally gone already (OnDisable); a component removed without its hooks must not linger.
  if (m_proxy) {
    if (BulletWorld* world = BulletWorld::Current()) world->RemoveCollider(*this);
  }
}

void Collider::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  if (BulletWorld* world = BulletWorld::Current()) world->RebuildCollider(*this);
}

void Collider::SetCenter(const Vector3& center) {
  m_center = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Without a proxy the world holds no geometry of this collider that could go stale.
  if (!m_proxy) return;
  if (BulletWorld* world = BulletWorld::Current()) world->MarkShapesChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return m_proxy && m_proxy->body ? m_proxy->body->rigidbody : nullptr; }

Collider::WorldShape Collider::GetWorldShape() const {
  const Transform& transform = GetTransform();
  WorldShape shape;
  shape.center = transform.TransformPoint(m_center);
  shape.rotation = transform.Rotation();
  const Vector3 he = ScaledHalfExtents(transform.LossyScale());
  // A mirrored scale can make an extent negative, say -1. ClosestPoint clamps between -he and he,
  // and std::clamp needs the lower limit first.
  shape.halfExtents = Vector3(std::fabs(he.x), std::fabs(he.y), std::fabs(he.z));
  return shape;
}

Bounds Collider::GetBounds() const {
  const WorldShape shape = GetWorldShape();
  const Quaternion& q = shape.rotation;
  const Vector3& he = shape.halfExtents;
  auto abs = [](const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); };
  Bounds bounds;
  bounds.center = shape.center;
  // Each rotated half axis adds its absolute reach along the world axes. Half extents (2, 1, 0.5)
  // turned 45 degrees about z give about (2.12, 2.12, 0.5).
  bounds.extents = Shape() == e_Shape::Sphere
                       ? he
                       : abs(q * Vector3(he.x, 0, 0)) + abs(q * Vector3(0, he.y, 0)) + abs(q * Vector3(0, 0, he.z));
  return bounds;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const { return GetBounds().ClosestPoint(point); }

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  const WorldShape shape = GetWorldShape();
  if (Shape() == e_Shape::Sphere) {
    const Vector3 offset = point - shape.center;
    const float radius = shape.halfExtents.x;
    // Returning here for inside points also means Normalized never gets a zero offset, even with
    // radius 0.
    if (offset.SqrMagnitude() <= radius * radius) return point;
    return shape.center + offset.Normalized() * radius;
  }
  // In the box's own axes the box is axis-aligned: clamp there.
  const Vector3 local = Quaternion::Inverse(shape.rotation) * (point - shape.center);
  const Vector3& he = shape.halfExtents;
  // With he (1, 1, 1), local (3, 0.2, 0) becomes (1, 0.2, 0).
  const Vector3 clamped(std::clamp(local.x, -he.x, he.x), std::clamp(local.y, -he.y, he.y),
                        std::clamp(local.z, -he.z, he.z));
  return shape.center + shape.rotation * clamped;
}

void Collider::OnEnable() {
  if (BulletWorld* world = BulletWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (BulletWorld* world = BulletWorld::Current()) world->RemoveCollider(*this);
}

void Collider::RegisterType() {
  TypeRegistry::Register<Collider>("Collider")
      .Base<Component>()
      .Field("isTrigger", &Collider::m_isTrigger)
      .Field("center", &Collider::m_center);
}

}  // namespace engine
