#include "combat/Engine.h"

#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/FXManager.h"
#include "combat/PulseJet.h"
#include "combat/Scorecard.h"
#include "combat/SmokeGenerator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/GameSettings.h"
#include "foundation/SoundManager.h"
#include "ui/HUD.h"

namespace {
constexpr float c_detachedSmokeSeconds = 3.0f;
}

void Engine::SetPlane(EnemyPlane* plane) {
  m_plane.Reset(plane);
  // The row's hit points, once the plane is known; a plane without a row keeps the template's.
  if (plane && plane->HasSpec()) m_HitPoints = plane->Spec().HitPoints;
}

void Engine::Awake() {
  // The plane tells its engines at its own creation; an engine woken first finds it here.
  if (!m_plane) {
    if (EnemyPlane* plane = GetGameObject().GetComponentInParent<EnemyPlane>(true)) SetPlane(plane);
  }
}

void Engine::OnSpawned() {
  // A copy that went back to the pool smoking (a damaged plane that flew past) would carry its
  // old smoke and fire into its next flight: they go back to the effect pool first.
  RemoveFire();
  DetachSmoke();
  m_health = m_HitPoints;
  if (m_sound) SoundManager::FadeInSound(m_sound.Get(), 1.0f);
  if (m_soundDamaged) m_soundDamaged->SetVolume(1.0f);
  if (m_soundFlyby) m_soundFlyby->SetVolume(1.0f);
}

void Engine::ApplyDamage(int dmg) {
  EnemyPlane* plane = m_plane.Get();
  if (!plane || !plane->IsAlive()) return;
  m_health -= dmg;
  bool critical = false;
  if (m_health < 0) {
    m_health = 0;
  } else {
    // Still running after the hit (0 included): a critical hit at double damage.
    critical = true;
    Scorecard::LevelCritHits(Scorecard::LevelCritHits() + 1);
    Scorecard::TotalCritHits(Scorecard::TotalCritHits() + 1);
    if (!GameSettings::PracticeMode()) Scorecard::AddPoints(GameSettings::PointsPerCritHit());
    dmg *= 2;
  }
  HUD::ShowHit(critical);
  // Every engine hit reaches the plane as critical, so a kill through an engine always is one.
  plane->ApplyDamage(static_cast<float>(dmg), true);
  if (plane->IsAlive()) AddSmoke();
}

void Engine::AddSmoke() {
  if (Smoking()) return;
  engine::Transform* smoke = FXManager::AddFXToGameObject(FXManager::FxType::EngineSmoke, GetGameObject());
  SmokeGenerator* generator = smoke ? smoke->GetGameObject().GetComponentInChildren<SmokeGenerator>(true) : nullptr;
  m_smokeEffect.Reset(smoke);
  m_smoke.Reset(generator);
  if (generator) generator->FaceGunCamera();
  if (m_sound) m_sound->Stop();
  if (m_soundDamaged) m_soundDamaged->Play();
}

void Engine::AddFire() {
  if (!Smoking()) AddSmoke();
  if (m_fire) return;
  // The fire rides on the smoke's object, or on the engine when no smoke could be made.
  engine::GameObject& holder = m_smokeEffect ? m_smokeEffect->GetGameObject() : GetGameObject();
  m_fire.Reset(FXManager::AddFXToGameObject(FXManager::FxType::EngineFire, holder));
}

void Engine::RemoveFire() {
  if (m_fire) FXManager::Despawn(m_fire.Get());
  m_fire.Reset();
}

void Engine::DetachSmoke() {
  if (m_smoke) {
    m_smoke->Detach();
  } else if (m_smokeEffect) {
    // No trail to let go of: the effect leaves the engine now (a plane going back to its pool
    // must not take it along) and goes back to the effect pool once its puffs have cleared.
    FXManager::Despawn(m_smokeEffect.Get(), c_detachedSmokeSeconds);
  }
  m_smoke.Reset();
  m_smokeEffect.Reset();
}

void Engine::FadeSmoke(float fadeTime) {
  if (m_smoke) m_smoke->Fade(fadeTime);
}

void Engine::SetSmokeSpeed(float speed) {
  if (m_smoke) m_smoke->SetZOffsetSpeed(speed);
}

void Engine::Stop() {
  if (m_sound) m_sound->Stop();
  if (m_soundDamaged) m_soundDamaged->Stop();
  if (m_soundFlyby) m_soundFlyby->Stop();
  if (m_pulseJet) m_pulseJet->Stop();
}

engine::Routine Engine::FlyBy(float fadeTime) {
  const float soundVolume = m_sound ? m_sound->Volume() : 0.0f;
  const float damagedVolume = m_soundDamaged ? m_soundDamaged->Volume() : 0.0f;
  float timer = fadeTime;
  if (m_soundFlyby) m_soundFlyby->Play();
  while (timer >= 0.0f) {
    // A fade time of 0 silences at once rather than dividing by zero.
    const float share = fadeTime > 0.0f ? timer / fadeTime : 0.0f;
    if (m_sound) m_sound->SetVolume(share * soundVolume);
    if (m_soundDamaged) m_soundDamaged->SetVolume(share * damagedVolume);
    timer -= engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
}

void Engine::OnTriggerEnter(engine::Collider& other) {
  const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>();
  // The plane decides which of its parts the round strikes (and that it strikes only one):
  // the same contact reaches the plane's body object too, and the round has usually touched
  // the body's box, which reaches in front of the engines, before it touched this engine.
  if (EnemyPlane* plane = m_plane.Get(); bullet && plane) plane->TakeBullet(*bullet, this);
}

void Engine::RegisterType() {
  engine::TypeRegistry::Register<Engine>("Engine")
      .Base<engine::Component>()
      .Field("m_sound", &Engine::m_sound)
      .Field("m_soundDamaged", &Engine::m_soundDamaged)
      .Field("m_soundFlyby", &Engine::m_soundFlyby)
      .Field("m_pulseJet", &Engine::m_pulseJet)
      .Field("m_HitPoints", &Engine::m_HitPoints);
}
