// Collider: the base of the physics shapes (BoxCollider, SphereCollider). A collider belongs to
// the nearest Rigidbody on its object or above it (a compound body), or stands alone as a static one.
//
// A collider follows its transform every fixed step (position, rotation and scale) and before
// every query. Solid colliders collide; triggers only report OnTriggerEnter/Stay/Exit, to the
// components of both objects (and of the body's object, for a collider on a child). As in other
// engines, two colliders without a body never meet: one side needs a Rigidbody. Which layers
// meet is the collision matrix of Physics (by layer name); each collider counts on its own
// object's layer, also inside a body.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  enum class e_Shape { Box, Sphere };

  ~Collider() override;

  virtual e_Shape Shape() const = 0;

  bool IsTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape in the object's local space (scaled with the object).
  const Vector3& Center() const { return m_center; }
  void SetCenter(const Vector3& center);

  // The body this collider moves with, or nullptr (static, or not taking part: disabled, or no
  // physics installed).
  Rigidbody* AttachedRigidbody() const;

  // World-space axis-aligned box around the shape.
  Bounds GetBounds() const;
  // The point of GetBounds() nearest to `point` (the point itself when inside).
  Vector3 ClosestPointOnBounds(const Vector3& point) const;
  // The point of the shape itself nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;

  // The shape in world space: its centre, rotation and half extents (a sphere: the radius on
  // every axis). Scale is the transform's lossy scale; a sphere takes the largest axis.
  struct WorldShape {
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
  };
  WorldShape GetWorldShape() const;

  void OnEnable() override;
  void OnDisable() override;

  static void RegisterType();

 protected:
  // Half extents in the object's own axes before scaling (a sphere: the radius on each axis).
  virtual Vector3 LocalHalfExtents() const = 0;
  // Scales local half extents by the lossy scale (a sphere stays round: its largest axis).
  virtual Vector3 ScaledHalfExtents(const Vector3& lossyScale) const = 0;
  // A field that shapes the collider changed at run time.
  void ShapeChanged();

 private:
  friend class BulletWorld;
  bool m_isTrigger = false;
  Vector3 m_center;
  ColliderProxy* m_proxy = nullptr;  // owned by the physics world while the collider takes part
};

}  // namespace engine
