/*
 * Outlines the object's collider through the debug drawing. LateUpdate calls Draw each frame,
 * which gets the collider from CollisionShape and picks the wire box or the sphere by its shape.
 */
#include "scenery/DrawCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugDraw.h"
#include "scenery/DrawGizmo.h"

using namespace engine;

Collider* DrawCollider::CollisionShape() {
  if (!m_collider && !m_lookedUp) {
    // Set before the search, so an object without a collider is searched once and not every frame.
    // A collider already assigned to the field skips the search.
    m_lookedUp = true;
    m_collider.Reset(GetComponent<Collider>());
  }
  return m_collider.Get();
}

void DrawCollider::Draw() {
  if (!m_always || !DebugDraw::Enabled()) return;
  Collider* collider = CollisionShape();
  if (!collider) return;
  if (collider->Shape() == Collider::e_Shape::Box) {
    DrawGizmo::Box(static_cast<const BoxCollider&>(*collider), DrawGizmo::c_green, false);
  } else {
    // The physics' own idea of the ball: the offset turned and scaled with the object, the
    // radius by its largest axis.
    const Collider::WorldShape shape = collider->GetWorldShape();
    DebugDraw::WireSphere(shape.center, shape.halfExtents.x, DrawGizmo::c_green);
  }
}

void DrawCollider::LateUpdate() { Draw(); }

void DrawCollider::RegisterType() {
  TypeRegistry::Register<DrawCollider>("DrawCollider")
      .Base<Component>()
      .Field("m_always", &DrawCollider::m_always)
      .Field("m_collider", &DrawCollider::m_collider);
}
