// EnemyPlane damage and death: hit bookkeeping, smoke, the kill, the air explosion, the burning
// fall with its death roll and ground or water impact, the crew bailing out, and the return to
// the pool that feeds the end-of-wave check.
#include <cmath>
#include <limits>

#include "combat/Bullet.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/FXManager.h"
#include "combat/Parachute.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/GameSettings.h"
#include "foundation/Numbers.h"
#include "foundation/SoundManager.h"
#include "foundation/World.h"
#include "scenery/Contrail.h"
#include "ui/HUD.h"

namespace {

constexpr float c_deathThrottle = -0.66f;
constexpr float c_fallForce = 200.0f;         // × mass, downward
constexpr float c_deathRollTorque = 2000.0f;  // × factor × mass
// About 115 degrees per second. DeathRoll adds no more torque once the spin about z reaches this
// rate in either direction.
constexpr float c_maxDeathRollRate = 2.0f;    // radians per second
constexpr int c_explosionSoundRange = 4000;
constexpr float c_explodedScale = 0.01f;
constexpr int c_bailOutChance = 66;

}  // namespace

void EnemyPlane::ApplyDamage(float dmg) { ApplyDamage(dmg, false); }

// Hits are scored before the health is touched, so the killing hit counts as a hit too. Practice
// mode still counts hits but gives no points for them.
void EnemyPlane::ApplyDamage(float dmg, bool crit) {
  const bool bomber = Spec().Class == e_Class::Bomber;
  if (!IsAlive()) {
    // A dying plane takes no score; a stray hit may still blow it up in the air.
    if (!bomber && m_state == e_state::dying && Numbers::Roll(GameSettings::DeadHitExplosionChance)) ExplodeInAir();
    return;
  }
  HUD::ShowHit(false);
  Scorecard::LevelHits(Scorecard::LevelHits() + 1);
  if (!GameSettings::PracticeMode()) Scorecard::AddPoints(GameSettings::PointsPerHit());
  Scorecard::TotalHits(Scorecard::TotalHits() + 1);

  const float oldHealth = m_health;
  // Clamped at zero: 30 health and a hit of 50 leave 0, which is what the kill test below looks
  // for.
  m_health = std::max(0.0f, m_health - dmg);

  // Half of the row's hit points, not of the wave's multiplied health.
  const int rowHitPoints = Spec().HitPoints;
  bool anySmoking = false;
  for (const auto& engine : m_engines) anySmoking = anySmoking || (engine && engine->Smoking());
  // With 100 row hit points, a hit of 15 on 60 health gives 45 / 100 = 0.45 and starts the smoke.
  // A wave that doubles the health to 200 must first bring it below 50. Planes that die from the
  // hit or already have a smoking engine are left out, and the check for an empty list keeps the
  // index below from becoming -1.
  if (m_engineSmoke && rowHitPoints > 0 && (oldHealth - dmg) / static_cast<float>(rowHitPoints) < 0.5f &&
      m_health > 0.0f && !anySmoking && !m_engines.empty()) {
    const int index = Competitive::Random(0, static_cast<int>(m_engines.size()) - 1);
    if (Engine* engine = m_engines[static_cast<std::size_t>(index)].Get()) {
      engine->AddSmoke();
      // Slows the plane from now on: Approaching scales the throttle by DamagedSpeedMultiplier and
      // Weaving scales its lateral pull by it.
      m_smoked = true;
    }
  }

  if (m_health <= 0.0f) {
    // Special targets die like the others but do not count as kills.
    if (!Special()) {
      Scorecard::LevelKills(Scorecard::LevelKills() + 1);
      Scorecard::TotalKills(Scorecard::TotalKills() + 1);
    }
    // Must come before Die, which may blow the plane up and move its state on to exploded and
    // despawned. Setting dying afterwards would overwrite that.
    State(e_state::dying);
    Die(crit);
  }
}

// Starts one of two endings: an explosion on the spot, or stopped and burning engines for a fall
// that Fall then drives.
void EnemyPlane::Die(bool criticalHit) {
  if (GameSettings::CompetitiveOrBlitzMode()) {
    Scorecard::AddPoints(Competitive::PointsPerKill());
  } else if (GameSettings::PracticeMode()) {
    Scorecard::AddPoints(1);
  }
  m_throttle = c_deathThrottle;
  KickUp();
  SoundManager::PlayClipAtPosition(GetTransform().Position(), "Explosion", c_explosionSoundRange);

  const bool bomber = Spec().Class == e_Class::Bomber;
  // Bombers and ordinary kills roll with a chance of 0; only a critical hit on another class
  // brings in the setting.
  const int chance = (criticalHit && !bomber) ? GameSettings::CriticalKillExplosionChance : 0;
  if (Numbers::Roll(chance)) {
    ExplodeInAir();
    // Explode has already removed the fires and despawned the plane, so nothing of the burning
    // fall below applies to it.
    return;
  }
  for (const auto& engine : m_engines) {
    if (!engine) continue;
    engine->Stop();
    engine->AddFire();
  }
  BailOut();
  OnKilled.Raise();
  if (std::shared_ptr<Wave> wave = GetWave()) wave->m_planeKilled = true;
}

void EnemyPlane::ExplodeInAir() {
  GameSettings* settings = GameSettings::Instance();
  // Missing settings count as particles enabled. The setting decides only the effect; Explode runs
  // either way.
  if (!settings || settings->m_particlesEnabled) {
    const bool drone = Spec().Class == e_Class::Drone;
    FXManager::AddFXAtPosition(drone ? FXManager::FxType::SmallExplosion : FXManager::FxType::BigExplosion,
                               GetTransform().Position());
  }
  Explode();
}

void EnemyPlane::Explode() {
  m_state = e_state::exploded;
  // Zeroed so that the plane does not carry the speed and spin of its fall back to the pool. A
  // kinematic body is left alone.
  if (m_rigidbody && !m_rigidbody->IsKinematic()) {
    m_rigidbody->SetVelocity(engine::Vector3::Zero());
    m_rigidbody->SetAngularVelocity(engine::Vector3::Zero());
  }
  GetTransform().SetLocalScale(engine::Vector3(c_explodedScale, c_explodedScale, c_explodedScale));
  // The engines are cleaned up before DespawnPlane hands the object back to the pool.
  for (const auto& engine : m_engines) {
    if (!engine) continue;
    engine->RemoveFire();
    engine->DetachSmoke();
  }
  DespawnPlane();
}

// Unlike the forces in Fall and DeathRoll, this one is not multiplied by the mass, so a heavy
// plane is thrown up less than a light one.
void EnemyPlane::KickUp() { AddForce(engine::Vector3::Up() * static_cast<float>(Competitive::Random(25000, 50000))); }

// Only the sign of m_deathRollSpeed matters here: it picks the direction of the roll. Scaling by
// mass gives light and heavy planes a similar spin-up.
void EnemyPlane::DeathRoll(float factor) {
  if (!m_rigidbody) return;
  const engine::Vector3 forward = GetTransform().Forward();
  const engine::Vector3 axis = m_deathRollSpeed >= 0.0f ? forward : -forward;
  if (std::fabs(m_rigidbody->AngularVelocity().z) < c_maxDeathRollRate) {
    AddTorque(axis * (c_deathRollTorque * factor * m_rigidbody->Mass()));
  }
}

void EnemyPlane::Fall() {
  m_deathTimer += engine::Time::DeltaTime();
  // The floor lies below 0; a floor at 0 (or above) would divide by zero, so the plane is
  // taken to be at the floor as soon as it is at or below it.
  const float floor = World::Floor();
  const float y = GetTransform().Position().y;
  if (floor < 0.0f) {
    // The share of the height still left above the floor. With the floor at -400, a plane at -100
    // gets 1 - 0.25 = 0.75 and one at -400 gets 0; anything above 0 is clamped to 1.
    m_deathValue = engine::Mathf::Clamp01(1.0f - y / floor);
  } else {
    m_deathValue = y > floor ? 1.0f : 0.0f;
  }
  if (m_deathValue <= 0.0f) {
    State(e_state::wrecked);
    return;
  }
  // The offset brings the value passed down to 0 while a tenth of the height is still left.
  SetContrails(m_deathValue - 0.1f);
  DeathRoll(1.0f);
  if (m_rigidbody) AddForce(engine::Vector3::Down() * (c_fallForce * m_rigidbody->Mass()));
}

void EnemyPlane::GroundImpact() {
  // Read before Explode, which shrinks and despawns the plane.
  const engine::Vector3 position = m_rigidbody ? m_rigidbody->Position() : GetTransform().Position();
  const bool water = World::GetSurfaceTag(position) == "Water";
  FXManager::AddFXAtPosition(water ? FXManager::FxType::WaterExplosion : FXManager::FxType::GroundExplosion, position);
  Explode();
}

void EnemyPlane::BailOut() {
  const int crew = Spec().CrewSize;
  // The roll comes last, so it is made only for a plane with a crew in a world that allows chutes.
  if (crew <= 0 || !World::AllowChutes() || !Numbers::Roll(c_bailOutChance)) return;
  const int count = crew == 1 ? 1 : Competitive::Random(1, crew);
  // One routine per crew member, each with its own random delay, so the chutes do not all open
  // together.
  for (int i = 0; i < count; ++i) StartRoutine(iParachute());
}

engine::Routine EnemyPlane::iParachute() {
  co_await engine::WaitForSeconds(Competitive::Random(1.5f, 3.0f));
  const float x = Competitive::Random(-50.0f, 50.0f);
  const float y = Competitive::Random(-50.0f, 50.0f);
  // The position is read after the wait, so the chute opens near where the plane has got to by
  // then, up to 50 units off on x and y.
  Parachute::Create(GetTransform().Position() + engine::Vector3(x, y, 0.0f));
  co_await engine::NextFrame();
}

void EnemyPlane::FadeSmoke(float fadeTime) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  for (const auto& engine : m_engines) {
    if (engine) engine->FadeSmoke(fadeTime);
  }
  for (const auto& contrail : m_contrails) {
    if (contrail) contrail->Fade(fadeTime);
  }
}

// The state changes even when there is no pool. The IsSpawned test keeps a plane that is already
// back from being returned twice.
void EnemyPlane::DespawnPlane() {
  RemoveOffScreenMarker();
  State(e_state::despawned);
  engine::SpawnPool* pool = EnemyPlaneMgr::Pool();
  if (pool && pool->IsSpawned(GetGameObject())) pool->Despawn(GetGameObject());
}

// Lets a bullet count once per physics step, even if it touches several colliders of the plane in
// that step. FixedTime does not change within a step, so the exact comparison holds. A pooled
// bullet fired again later has a new time and counts afresh.
bool EnemyPlane::ClaimBulletHit(engine::GameObject& bullet) {
  const double now = engine::Time::FixedTime();
  if (m_lastBullet.Get() == &bullet && m_lastBulletTime == now) return false;
  m_lastBullet.Reset(&bullet);
  m_lastBulletTime = now;
  return true;
}

// Picks the engine the bullet's path enters first: with entries at 12 and 7, the one at 7. Returns
// nullptr when the path meets no enabled engine collider.
Engine* EnemyPlane::EngineInLineOfFire(const Bullet& bullet) const {
  Engine* first = nullptr;
  float firstEntry = std::numeric_limits<float>::max();
  for (const auto& ref : m_engines) {
    Engine* engine = ref.Get();
    if (!engine || !engine->IsActiveAndEnabled()) continue;
    const auto* collider = engine->GetGameObject().GetComponent<engine::Collider>();
    if (!collider || !collider->IsActiveAndEnabled()) continue;
    const std::optional<float> entry = bullet.PathEntry(*collider);
    if (entry && *entry < firstEntry) {
      firstEntry = *entry;
      first = engine;
    }
  }
  return first;
}

// One receiver takes the damage: the first engine on the bullet's path, else the engine that
// reported the touch, else the plane itself.
void EnemyPlane::TakeBullet(const Bullet& bullet, Engine* touched) {
  if (!ClaimBulletHit(bullet.GetGameObject())) return;
  Engine* engine = EngineInLineOfFire(bullet);
  if (!engine) engine = touched;
  if (engine) {
    engine->ApplyDamage(bullet.Damage());
  } else {
    ApplyDamage(static_cast<float>(bullet.Damage()));
  }
}

void EnemyPlane::OnTriggerEnter(engine::Collider& other) {
  if (const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>()) TakeBullet(*bullet);
}
