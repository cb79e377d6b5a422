// SphereCollider: a ball of `radius` (local units) around `center`; a scaled object scales the
// radius by its largest axis, so the ball stays round.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  e_Shape Shape() const override { return e_Shape::Sphere; }

  float Radius() const { return m_radius; }
  void SetRadius(float radius);

  static void RegisterType();

 protected:
  Vector3 LocalHalfExtents() const override { return Vector3(m_radius, m_radius, m_radius); }
  Vector3 ScaledHalfExtents(const Vector3& lossyScale) const override;

 private:
  float m_radius = 0.5f;
};

}  // namespace engine
