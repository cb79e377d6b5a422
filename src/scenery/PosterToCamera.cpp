/*
 * Turns the object once per LateUpdate without moving it. The target's position and the object's
 * own are mixed axis by axis into one look-at point, and m_upVector settles the roll about that
 * line. The enum numbers in RegisterType must match those in the class.
 */
#include "scenery/PosterToCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
Vector3 UpOf(PosterToCamera::e_upVector up) {
  switch (up) {
    case PosterToCamera::e_upVector::down:
      return Vector3::Down();
    case PosterToCamera::e_upVector::forward:
      return Vector3::Forward();
    case PosterToCamera::e_upVector::back:
      return Vector3::Back();
    case PosterToCamera::e_upVector::left:
      return Vector3::Left();
    case PosterToCamera::e_upVector::right:
      return Vector3::Right();
    case PosterToCamera::e_upVector::up:
      break;
  }
  return Vector3::Up();  // an undefined value counts as up
}
}  // namespace

void PosterToCamera::LateUpdate() {
  // A camera found here stays in m_target, so later frames skip the search while it is set; with
  // none, the rotation is left alone and the next frame tries again.
  if (!m_target) {
    Camera* camera = Camera::Current();
    if (!camera) camera = Camera::Main();
    if (camera) m_target.Reset(&camera->GetGameObject());
  }
  GameObject* target = m_target.Get();
  if (!target) return;
  Transform& transform = GetTransform();
  const Vector3 own = transform.Position();
  const Vector3 at = target->GetTransform().Position();
  // An axis switched off adds nothing to the direction: with y off, own (0, 2, 0) and target (3,
  // 10, 4) give (3, 2, 4), a level look.
  const Vector3 lookAt(m_xAxis ? at.x : own.x, m_yAxis ? at.y : own.y, m_zAxis ? at.z : own.z);
  transform.LookAt(lookAt, UpOf(m_upVector));
}

void PosterToCamera::RegisterType() {
  TypeRegistry::RegisterEnum<e_upVector>(
      "PosterToCamera.e_upVector", {{"up", 0}, {"down", 1}, {"forward", 2}, {"back", 3}, {"left", 4}, {"right", 5}});
  TypeRegistry::Register<PosterToCamera>("PosterToCamera")
      .Base<Component>()
      .Field("m_target", &PosterToCamera::m_target)
      .Field("m_xAxis", &PosterToCamera::m_xAxis)
      .Field("m_yAxis", &PosterToCamera::m_yAxis)
      .Field("m_zAxis", &PosterToCamera::m_zAxis)
      .Field("m_upVector", &PosterToCamera::m_upVector);
}
