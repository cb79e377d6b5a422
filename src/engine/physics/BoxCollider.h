// BoxCollider: a box of `size` (local units, scaled with the object) around `center`. Also
// serves as a volume to pick random points in (spawn boxes).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  e_Shape Shape() const override { return e_Shape::Box; }

  const Vector3& Size() const { return m_size; }
  void SetSize(const Vector3& size);

  // A point drawn uniformly from the box (world space), with the shared generator.
  Vector3 RandomPoint() const;

  static void RegisterType();

 protected:
  Vector3 LocalHalfExtents() const override { return m_size * 0.5f; }
  Vector3 ScaledHalfExtents(const Vector3& lossyScale) const override;

 private:
  Vector3 m_size = Vector3::One();
};

}  // namespace engine
