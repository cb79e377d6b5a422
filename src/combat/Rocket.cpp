/*
 * Launches, flies and ends the rockets of both sides. A launch takes a pooled copy through Spawn;
 * OnSpawned then resets its flight state and starts the drop routine, and Update accelerates and
 * moves it frame by frame. A flight ends by timeout, by an enemy rocket passing the player's z, or
 * by a contact that leads to Burst, and each ending goes through Despawn. The shared m_burst flag
 * keeps a rocket that has already gone off from bursting again.
 */
#include "combat/Rocket.h"

#include <algorithm>
#include <cmath>

#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Explosion.h"
#include "combat/FXManager.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "foundation/Numbers.h"
#include "foundation/PoolMgr.h"
#include "foundation/PrefabManager.h"
#include "foundation/SoundManager.h"
#include "ui/OffScreenMarker.h"

using namespace engine;

// --- Launching ----------------------------------------------------------------------------------

Rocket* Rocket::SpawnFriendly(float damageRadius) {
  Player* player = Player::Instance();
  std::vector<Transform*> points;
  if (player) {
    for (const Ref<Transform>& point : player->m_rocketSpawnPoints) {
      if (Transform* t = point.Get()) points.push_back(t);
    }
  }
  if (points.empty()) {
    Log::Warning("Rocket: the player has no rocket spawn points; no rocket launched");
    return nullptr;
  }
  // The index is shared and may have been left past the end by a rig with more points.
  if (m_currentSpawnPointIndex < 0 || m_currentSpawnPointIndex >= static_cast<int>(points.size())) {
    m_currentSpawnPointIndex = 0;
  }
  Transform& point = *points[static_cast<std::size_t>(m_currentSpawnPointIndex)];
  // Takes the points in turn: with three of them the index runs 0, 1, 2, 0. It moves on even when
  // the spawn below yields no rocket.
  m_currentSpawnPointIndex = (m_currentSpawnPointIndex + 1) % static_cast<int>(points.size());
  Rocket* rocket = Spawn(PrefabManager::GetPrefab(PrefabManager::e_Prefab::Rocket), point);
  // Set at every launch, because OnSpawned does not reset the radius and a reused copy would keep
  // its last one.
  if (rocket) rocket->m_damageRadius = damageRadius;
  return rocket;
}

Rocket* Rocket::Spawn(const std::shared_ptr<Template>& prefab, const Transform& spawnPoint) {
  if (!prefab) return nullptr;
  SpawnPool* pool = PoolMgr::Pool();
  if (!pool) return nullptr;
  GameObject* copy = pool->Spawn(prefab, spawnPoint.Position(), spawnPoint.Rotation());
  if (!copy) return nullptr;
  Rocket* rocket = copy->GetComponent<Rocket>();
  if (!rocket) {
    Log::Warningf("Rocket: the template '{}' has no Rocket", copy->Name());
    // The copy is already out of the pool here, so it has to go back or it would stay in the
    // scene.
    pool->Despawn(*copy);
    return nullptr;
  }
  if (!rocket->m_friendly) EnemyPlaneMgr::AddRocket(*copy);
  return rocket;
}

void Rocket::Despawn() {
  if (OffScreenMarker* marker = m_offScreenMarker.Get()) marker->Remove();
  m_offScreenMarker.Reset();
  SpawnPool* pool = PoolMgr::Pool();
  // A rocket that the pool does not list as spawned, or one without a pool, is only switched off.
  if (pool && pool->IsSpawned(GetGameObject())) {
    pool->Despawn(GetGameObject());
  } else {
    GetGameObject().SetActive(false);
  }
}

// --- Pool ---------------------------------------------------------------------------------------

void Rocket::OnSpawned() {
  // A reused copy still carries the values of its last flight; a leftover m_burst would make it
  // ignore all contacts.
  m_speed = 0.0f;
  m_lifetime = 0.0f;
  m_burst = false;
  StartRoutine(iDrop());
  if (!m_friendly) m_offScreenMarker.Reset(OffScreenMarker::Add(GetTransform()));
}

void Rocket::OnDespawned() {
  if (!m_friendly) EnemyPlaneMgr::CheckWaveState();
}

// --- Flight -------------------------------------------------------------------------------------

void Rocket::Update() {
  const float dt = Time::DeltaTime();
  m_lifetime += dt;
  const float lifetime = m_friendly ? MaxLifetime : m_maxEnemyLifetime;
  // A timeout removes the rocket quietly, with no explosion, sound or loss of health.
  if (m_lifetime > lifetime) {
    Despawn();
    return;
  }
  Transform& transform = GetTransform();
  // At the default 250 per second squared, the top speed of 2000 is reached after 8 seconds.
  m_speed = std::clamp(m_speed + m_acceleration * dt, 0.0f, m_maxSpeed);
  Vector3 position = transform.Position() + transform.Forward() * (m_speed * dt);
  if (!m_friendly) {
    // Toward the centre line, at full speed from 500 to the side; never past it in a long frame.
    const float pull = Mathf::Clamp01(std::fabs(position.x) / c_steerFullAt) * m_maxSpeed * dt;
    // With x at 250, a top speed of 2000 and a frame of 0.02 s, the pull is 0.5 * 2000 * 0.02 =
    // 20, so x becomes 230; at -250 it becomes -230.
    position.x = position.x > 0.0f ? std::max(0.0f, position.x - pull) : std::min(0.0f, position.x + pull);
  }
  transform.SetPosition(position);
  // Spinning about the rocket's own z axis leaves Forward, and so the course, unchanged.
  transform.Rotate(Vector3(0.0f, 0.0f, m_spinRate * dt), Space::Self);
  if (!m_friendly && transform.Position().z < c_playerReachedZ) {
    m_burst = true;
    Player::DeductHealth();
    SoundManager::PlayClipAtPosition(transform.Position(), "Explosion", c_explosionSoundRange);
    Despawn();
  }
}

Routine Rocket::iDrop() {
  if (m_dropDistance == 0.0f) co_return;
  // Each step sets y from this fixed height, not from the current one, so steps do not add up
  // errors; x and z stay with Update.
  const float startY = GetTransform().Position().y;
  float elapsed = 0.0f;
  while (true) {
    // A drop time of 0 drops at once; a long frame never takes it past its distance.
    const float t = m_dropTime > 0.0f ? Mathf::Clamp01(elapsed / m_dropTime) : 1.0f;
    Vector3 position = GetTransform().Position();
    position.y = startY - m_dropDistance * Numbers::EaseOut(t);
    GetTransform().SetPosition(position);
    // Tested after the move, so the step at t = 1 is still applied before the routine ends.
    if (t >= 1.0f) co_return;
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
}

// --- Contact ------------------------------------------------------------------------------------

void Rocket::OnTriggerEnter(Collider& other) {
  // A rocket that timed out has m_burst still false; the active check covers that case.
  if (m_burst || !GetGameObject().ActiveInHierarchy()) return;
  GameObject& struck = other.GetGameObject();
  // Rockets pass each other; the player's rocket passes the player's own rounds, and an enemy
  // rocket the planes that launch it (it leaves from inside their boxes).
  if (struck.GetComponentInParent<Rocket>(true)) return;
  // Enemy rockets have no such exemption, so a bullet that touches one bursts it.
  if (m_friendly && struck.GetComponent<Bullet>()) return;
  if (!m_friendly && struck.GetComponentInParent<EnemyPlane>(true)) return;
  Burst();
}

void Rocket::Burst() {
  // Set before anything else, so further contacts in the same physics step return early.
  m_burst = true;
  // Copied before Despawn gives the object back; the effect and the sound use this position.
  const Vector3 position = GetTransform().Position();
  Despawn();
  const FXManager::FxType type =
      m_friendly ? FXManager::FxType::RocketExplosion : FXManager::FxType::EnemyRocketExplosion;
  if (Transform* effect = FXManager::AddFXAtPosition(type, position)) {
    Explosion* explosion = effect->GetGameObject().GetComponent<Explosion>();
    // Only the player's rocket passes on a radius, and it must be set before Play starts the
    // explosion.
    if (m_friendly && explosion) {
      explosion->m_radius = m_damageRadius;
      explosion->Play();
    }
  }
  SoundManager::PlayClipAtPosition(position, "Explosion", c_explosionSoundRange);
}

// Registers the tuning fields only; speed, lifetime and damage radius are run-time state set at
// spawn or launch.
void Rocket::RegisterType() {
  TypeRegistry::Register<Rocket>("Rocket")
      .Base<Component>()
      .Field("m_maxSpeed", &Rocket::m_maxSpeed)
      .Field("m_acceleration", &Rocket::m_acceleration)
      .Field("m_friendly", &Rocket::m_friendly)
      .Field("m_spinRate", &Rocket::m_spinRate)
      .Field("m_dropDistance", &Rocket::m_dropDistance)
      .Field("m_dropTime", &Rocket::m_dropTime)
      .Field("m_maxEnemyLifetime", &Rocket::m_maxEnemyLifetime);
}
