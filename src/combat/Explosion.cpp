#include "combat/Explosion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/FXManager.h"
#include "combat/TargetComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/GameSettings.h"

using namespace engine;

namespace {

bool TakesSplash(EnemyPlane::e_state state) {
  switch (state) {
    case EnemyPlane::e_state::approaching:
    case EnemyPlane::e_state::attacking:
    case EnemyPlane::e_state::stunned:
    case EnemyPlane::e_state::special:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Explosion::Play() {
  m_autoPlayDue = false;
  ++m_playCount;
  m_age = 0.0f;
  GetTransform().SetRotation(Quaternion::Identity());
  m_currentOffsetSpeed = Vector3::Zero();
  if (m_spawnDebris) ThrowDebris();
  if (m_damage > 0) SplashDamage(GetTransform().Position(), m_radius, m_damage);
}

void Explosion::ThrowDebris() {
  const Vector3 centre = GetTransform().Position();
  // Each further piece needs a fresh draw (a float, both ends possible) at least its number: with
  // (3, 5) three always, a fourth in about half of the blasts, a fifth hardly ever.
  const Vector2 range = GameSettings::MaxExplosionDebrisCount;
  for (int piece = 1;; ++piece) {
    if (Random::Range(range.x, range.y) < static_cast<float>(piece)) break;
    Transform* debris = FXManager::AddFXAtPosition(FXManager::FxType::ExplosionDebris, centre);
    if (!debris) break;  // no template: logged by the manager, and every further piece would fail too
    if (Rigidbody* body = debris->GetGameObject().GetComponent<Rigidbody>()) {
      body->AddExplosionForce(static_cast<float>(m_debrisForce), centre + Random::InsideUnitSphere(),
                              c_debrisForceRadius);
    }
  }
}

void Explosion::SplashDamage(const Vector3& position, float radius, int damage) const {
  if (!EnemyPlaneMgr::CurrentWave()) return;
  // A plane's own damageable parts (a static target's nacelles and engines) take the blast with
  // m_componentScaler of the radius and of the damage (cut to a whole number): with the stock
  // damage of 3 a part takes 1 at most, so a rocket chips at a Ju390 rather than felling it.
  const float partRadius = m_componentScaler * radius;
  const int partDamage = static_cast<int>(m_componentScaler * static_cast<float>(damage));
  std::vector<EnemyPlane*> hit;
  std::vector<TargetComponent*> parts;
  for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
    if (!plane || !TakesSplash(plane->State())) continue;
    if (std::find(hit.begin(), hit.end(), plane) != hit.end()) continue;
    hit.push_back(plane);
    // Every plane in the wave is hit, also for 0: the blast counts as a hit wherever it lands.
    plane->ApplyDamage(
        static_cast<float>(CalculateSplashDamage(position, radius, plane->GetTransform().Position(), damage)));
    // Its parts likewise, each counting a critical hit. Taken first: the last part to go kills
    // the target, and its death must not change the list being walked.
    parts.clear();
    for (const auto& ref : plane->m_components) {
      if (TargetComponent* part = ref.Get()) parts.push_back(part);
    }
    for (TargetComponent* part : parts) {
      part->ApplyDamage(CalculateSplashDamage(position, partRadius, part->GetTransform().Position(), partDamage));
    }
    if (plane->IsAlive()) plane->State(EnemyPlane::e_state::stunned);
  }
}

int Explosion::CalculateSplashDamage(const Vector3& from, float radius, const Vector3& to, int damage) {
  if (!(radius > 0.0f)) return 0;
  const float distance = Vector3::Distance(from, to);
  if (distance >= radius) return 0;
  const float factor = 1.0f - distance / radius;
  // The very centre takes nothing, as the game has always scored it.
  if (factor == 1.0f) return 0;
  return static_cast<int>(std::ceil(factor * static_cast<float>(damage)));
}

void Explosion::OnSpawned() {
  m_playCount = 0;
  m_autoPlayDue = m_autoPlay;
}

void Explosion::Update() {
  if (m_autoPlayDue) Play();
  const float dt = Time::DeltaTime();
  m_age += dt;
  Transform& transform = GetTransform();
  if (transform.Position().z > FXManager::MaxDistance) {
    FXManager::Despawn(&transform);
    return;
  }
  const float ramp = m_accelTime > 0.0f ? std::min(1.0f, m_age / m_accelTime) : 1.0f;
  m_currentOffsetSpeed = m_offsetSpeed * ramp;
  transform.SetPosition(transform.Position() + m_currentOffsetSpeed * dt);
}

void Explosion::RegisterType() {
  TypeRegistry::Register<Explosion>("Explosion")
      .Base<Component>()
      .Field("m_autoPlay", &Explosion::m_autoPlay)
      .Field("m_radius", &Explosion::m_radius)
      .Field("m_damage", &Explosion::m_damage)
      .Field("m_componentScaler", &Explosion::m_componentScaler)
      .Field("m_debrisForce", &Explosion::m_debrisForce)
      .Field("m_offsetSpeed", &Explosion::m_offsetSpeed)
      .Field("m_smokeFadeTime", &Explosion::m_smokeFadeTime)
      .Field("m_spawnDebris", &Explosion::m_spawnDebris)
      .Field("m_accelTime", &Explosion::m_accelTime);
}
