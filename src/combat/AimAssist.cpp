#include "combat/AimAssist.h"

#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "foundation/GameSettings.h"
#include "ui/HUD.h"

using namespace engine;

float AimAssist::OpacityLevel() {
  const auto setting = static_cast<HUD::e_AimAssist>(GameSettings::AimAssist());
  if (setting == HUD::e_AimAssist::Off) return 0.0f;
  if (GameSettings::CampaignMode() && setting == HUD::e_AimAssist::Always) return 1.0f;
  if (!GameSettings::CompetitiveOrBlitzMode()) {
    // Wave 1 gives 0.75 and wave 3 gives 0.25. A campaign game whose setting is neither Off nor
    // Always fades the same way.
    return Mathf::Lerp(1.0f, 0.0f, 0.25f * static_cast<float>(EnemyPlaneMgr::WaveNumber()));
  }
  return 0.0f;
}

void AimAssist::SetOpacity(float a) {
  // Awake may have run before the renderer held its material, so the binding is tried again here.
  if (!m_targetMat) BindMaterial();
  if (m_targetMat) m_targetMat->SetMainColor(Color(1.0f, 0.0f, 0.0f, a));
}

void AimAssist::Awake() {
  m_plane.Reset(GetGameObject().ParentObject() ? GetGameObject().ParentObject()->GetComponent<EnemyPlane>() : nullptr);
  m_target.Reset(GetTransform().Find("Target"));
  BindMaterial();
}

void AimAssist::BindMaterial() {
  Transform* marker = m_target ? m_target->Find("Poster/Marker") : nullptr;
  Renderer* renderer = marker ? marker->GetGameObject().GetComponent<Renderer>() : nullptr;
  // Each plane fades its own marker: take this renderer's own copy of the material. The
  // renderer wakes after us (children wake after their parents) and only then holds its
  // material, so a copy made at creation may have to wait for the first use.
  if (renderer && renderer->GetMaterial()) m_targetMat = renderer->SharedMaterial();
}

void AimAssist::OnSpawned() {
  const float opacity = OpacityLevel();
  if (opacity <= 0.0f) {
    Object::Destroy(&GetGameObject());
    return;
  }
  SetOpacity(opacity);
}

void AimAssist::LateUpdate() {
  EnemyPlane* plane = m_plane.Get();
  if (!plane) return;
  // The alpha stays at 0 until the next spawn sets it again.
  if (plane->m_health <= 0.0f || plane->State() == EnemyPlane::e_state::passed) SetOpacity(0.0f);
  PlaceMarker();
}

void AimAssist::PlaceMarker() {
  EnemyPlane* plane = m_plane.Get();
  Transform* target = m_target.Get();
  if (!plane || !target) return;
  const Rigidbody* body = plane->m_rigidbody.Get();
  const Vector3 velocity = body ? body->Velocity() : Vector3::Zero();
  GetTransform().SetRotation(Quaternion::LookRotation(velocity, Vector3::Up()));
  // Ahead along the plane's flight and above it by what a round really does on its way there
  // (from the guns, with its drop and drift): a round aimed at the marker meets the plane.
  target->SetPosition(Bullet::AimPoint(GunPosition(), GetTransform().Position(), velocity));
}

Vector3 AimAssist::GunPosition() {
  // Rounds leave from the projectile pool's origin; the guns sit at the world's origin when the
  // pool is not there yet.
  Gun* gun = Gun::Instance();
  const SpawnPool* pool = gun ? gun->m_pool.Get() : nullptr;
  return pool ? pool->GetTransform().Position() : Vector3::Zero();
}

void AimAssist::RegisterType() { TypeRegistry::Register<AimAssist>("AimAssist").Base<Component>(); }
