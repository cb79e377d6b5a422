#include "combat/Bullet.h"

#include <algorithm>
#include <cmath>

#include "combat/FXManager.h"
#include "combat/Gun.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Objects with this tag take bullets without a hit effect and without stopping them.
constexpr const char* c_NoHitFXTag = "NoHitFX";
constexpr const char* c_ArmorTag = "Armor";

}  // namespace

int Bullet::Damage() const { return m_damage * GameSettings::bulletDamageMult; }

float Bullet::Drop(float distance) { return GameSettings::BulletMaxDrop * distance / GameSettings::MaxDistance; }

Vector3 Bullet::AimPoint(const Vector3& muzzle, const Vector3& at, const Vector3& velocity) {
  // The round flies at BulletSpeed along its barrel and falls and drifts by half its rates times
  // the time squared, so the aim point p(t) lies BulletSpeed x t from the muzzle. The flight time
  // is found by fixed-point steps from the straight-line time: planes fly at a twentieth of the
  // round's speed, so each step shrinks the error about twentyfold.
  const float speed = GameSettings::BulletSpeed;
  if (!(speed > 0.0f)) return at;
  Vector3 aim = at;
  float t = (at - muzzle).Magnitude() / speed;
  for (int i = 0; i < 6; ++i) {
    const float half = 0.5f * t * t;
    aim = at + velocity * t + Vector3(0.0f, DropRate * half, -FallbackRate * half);
    t = (aim - muzzle).Magnitude() / speed;
  }
  return aim;
}

void Bullet::Awake() { m_anim.Reset(GetComponent<Animation>()); }

void Bullet::OnSpawned() {
  m_struck = false;
  m_distance = 0.0f;
  m_fallbackSpeed = 0.0f;
  m_dropSpeed = 0.0f;
  SetScale(ScaleRange.x);
  // Bullets leave from the projectile pool's origin, which the scene places at the guns.
  GetTransform().SetLocalPosition(Vector3::Zero());
  m_stepStart = m_lastStepAt = GetTransform().Position();
  if (Animation* anim = m_anim.Get()) anim->Play();
}

void Bullet::FixedUpdate() {
  // The round moves in Update, so where it stands now is where this step's physics finds it.
  m_stepStart = m_lastStepAt;
  m_lastStepAt = GetTransform().Position();
}

float Bullet::Radius() const {
  const Collider* trigger = GetGameObject().GetComponent<Collider>();
  return trigger ? trigger->GetWorldShape().halfExtents.x : 0.0f;
}

std::optional<float> Bullet::PathEntry(const Collider& collider) const {
  const Vector3 from = StepStart();
  Vector3 direction = (GetTransform().Position() - from).Normalized();
  if (direction.SqrMagnitude() == 0.0f) direction = GetTransform().Forward();
  const Collider::WorldShape shape = collider.GetWorldShape();
  // A box-shaped part is taken by the sphere around it.
  const float size = collider.Shape() == Collider::e_Shape::Sphere ? shape.halfExtents.x : shape.halfExtents.Magnitude();
  const float reach = size + Radius();
  const float along = Vector3::Dot(shape.center - from, direction);
  const float missSq = (shape.center - (from + direction * along)).SqrMagnitude();
  if (missSq > reach * reach) return std::nullopt;
  const float halfChord = std::sqrt(reach * reach - missSq);
  if (along + halfChord < 0.0f) return std::nullopt;  // wholly behind where the round was
  return along - halfChord;
}

void Bullet::Update() {
  Gun* gun = m_sourceGun.Get();
  if (m_struck) {
    if (gun) {
      gun->DespawnBullet(GetTransform());
    } else {
      ReturnToPool();
    }
    return;
  }
  if (!gun) {
    // The gun went (its scene was unloaded): the bullet stops, but it must not stay out of its
    // pool for good, or every lost gun would leak its bullets in flight.
    ReturnToPool();
    return;
  }
  const float dt = Time::DeltaTime();
  const float step = GameSettings::BulletSpeed * dt;
  m_distance += step;
  m_fallbackSpeed += FallbackRate * dt;
  m_dropSpeed += DropRate * dt;
  Transform& transform = GetTransform();
  transform.SetPosition(transform.Position() + transform.Forward() * step +
                        Vector3(0.0f, -m_dropSpeed * dt, m_fallbackSpeed * dt));
  if (m_distance > GameSettings::MaxDistance) {
    gun->DespawnBullet(transform);
    return;
  }
  SetScale(Mathf::Lerp(ScaleRange.x, ScaleRange.y, m_distance / MaxScaleDistance));
}

void Bullet::SetScale(float scale) {
  // The tracer streams behind the round; on the frame it leaves a full-length tail would reach
  // back past the muzzle and the gunner's eye, and its hexagonal end would sit across the view
  // as a flat white disc. The round shows nothing until it is clear of the muzzle (the flash
  // covers that frame), and its tail is only as long as the way it has come.
  const float travelled = std::max(m_distance, 0.0f);
  const float width = scale * Mathf::Clamp01(travelled / ClearOfTheMuzzle);
  const float length = std::min(scale, travelled / TracerTailLength);
  GetTransform().SetLocalScale(Vector3(std::max(width, 1e-5f), std::max(width, 1e-5f), std::max(length, 1e-5f)));
}

void Bullet::OnTriggerEnter(Collider& other) {
  GameObject& struck = other.GetGameObject();
  if (struck.CompareTag(c_NoHitFXTag)) return;
  GameSettings* settings = GameSettings::Instance();
  if (settings && settings->m_particlesEnabled) {
    const FXManager::FxType effect =
        struck.CompareTag(c_ArmorTag) ? FXManager::FxType::BulletHitArmor : FXManager::FxType::BulletHit;
    FXManager::AddFXAtPosition(effect, other.ClosestPointOnBounds(GetTransform().Position()));
  }
  // The round goes back to its pool at its next frame, not here: contacts reach the older
  // collider first, and a round that left at once would never reach a part made after it (a
  // plane taken from its pool while the round was in flight), so that hit would be lost.
  if (GetGameObject().ActiveInHierarchy()) m_struck = true;
}

void Bullet::ReturnToPool() {
  if (!PoolManager::HasCurrent()) return;
  SpawnPool* pool = PoolManager::Current().Get(Gun::c_PoolName);
  if (pool && pool->IsSpawned(GetGameObject())) pool->Despawn(GetGameObject());
}

void Bullet::RegisterType() {
  TypeRegistry::Register<Bullet>("Bullet").Base<Component>().Field("m_damage", &Bullet::m_damage);
}
