/*
 * Flies a rocket from its spawn to its escape or death and pays the reward for a kill. OnSpawned
 * aims it and sets the special state, Specialing moves it a step at a time, and Die blows it up.
 * Escape and death both end in DespawnPlane, but only death leads to the reward. RewardSpecialKill
 * is static and works on the current wave, the player and the scorecard, so the UFO shares it.
 */
#include "combat/V2.h"

#include <algorithm>

#include "combat/EnemyPlaneMgr.h"
#include "combat/FXManager.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"

void V2::Awake() {
  EnemyPlane::Awake();
  // Both child objects are optional: without them the references stay empty, and each use tests
  // for that.
  if (engine::Transform* spin = Extensions::FindRecursive(GetTransform(), "Spin")) m_spinBone.Reset(spin);
  if (engine::Transform* sound = Extensions::FindRecursive(GetTransform(), "EngineSound")) {
    m_sound.Reset(sound->GetGameObject().GetComponent<engine::AudioSource>());
  }
}

void V2::OnSpawned() {
  BaseSpawn();
  // One that can never reach the escape height would hold its wave open for good.
  if (!CanClimb()) {
    GUIDebug::LogError("V2 {0}: no start speed and no acceleration, it could never climb out; not launched",
                       {m_prefabName});
    DespawnPlane();
    return;
  }
  m_state = e_state::special;
  // Specialing keeps raising m_speed, so a copy spawned again must start over from the launch
  // speed.
  m_speed = m_startSpeed;
  // Under an unrotated parent this points forward to about (0, 0.91, -0.42): steeply up and
  // slightly towards -z.
  GetTransform().SetLocalEulerAngles(engine::Vector3(-115.0f, 0.0f, 0.0f));
  // Leans the climb towards x = 0 from either side: a positive turn about world z tips the upward
  // axis towards -x, so a start at negative x needs the opposite sign.
  float turn = engine::Random::Range(0.0f, 22.0f);
  if (GetTransform().Position().x < 0.0f) turn = -turn;
  GetTransform().Rotate(engine::Vector3::Forward(), turn, engine::Space::World);
  StartRoutine(iSoundFadeIn());
}

engine::Routine V2::iSoundFadeIn() {
  float elapsed = 0.0f;
  while (elapsed < m_soundFadeInTime) {
    if (m_sound) m_sound->SetVolume(std::min(1.0f, elapsed));
    elapsed += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  if (m_sound) m_sound->SetVolume(1.0f);
}

void V2::Specialing() {
  const float dt = engine::Time::DeltaTime();
  if (m_spinBone) m_spinBone->Rotate(engine::Vector3::Forward(), m_spinRate * dt, engine::Space::Self);
  // Speed grows before the step is taken, so acceleration alone can lift off a rocket whose start
  // speed is 0.
  m_speed += m_acceleration * dt;
  engine::Transform& transform = GetTransform();
  const engine::Vector3 next = transform.Position() + transform.Forward() * (m_speed * dt) +
                               engine::Vector3(0.0f, 0.0f, Player::Speed * m_fallBackRate * dt);
  if (m_rigidbody) {
    m_rigidbody->MovePosition(next);
  } else {
    transform.SetPosition(next);
  }
  // It escaped: no shield is lost for it.
  if (transform.Position().y > c_escapeHeight) DespawnPlane();
}

void V2::Die(bool /*criticalHit*/) {
  m_state = e_state::exploded;
  // The explosion is placed while the rocket is still where it was hit, before DespawnPlane gives
  // it up.
  FXManager::AddFXAtPosition(FXManager::FxType::V2Explosion, GetTransform().Position());
  DespawnPlane();
  RewardSpecialKill(false);
}

void V2::RewardSpecialKill(bool shieldOnEveryKill) {
  // The special launcher gives a special no wave of its own: the reward is the current wave's.
  std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  if (GameSettings::CampaignMode()) {
    if (Player::Health() < GameSettings::PlayerHP) {
      Player::AddHealth();
    } else {
      Player::AwardRandomPowerup();
    }
  } else if (shieldOnEveryKill || !(wave && wave->m_specialKilled)) {
    // Without a current wave there is no flag to consult, so the kill earns a shield.
    Player::AddHealth();
  }
  Scorecard::LevelSpecialKills(Scorecard::LevelSpecialKills() + 1);
  Scorecard::TotalSpecialKills(Scorecard::TotalSpecialKills() + 1);
  // Set after the test above, so the first special kill still finds it false. A UFO kill sets it
  // as well, so a V2 destroyed later in that wave earns no shield outside campaign games.
  if (wave) wave->m_specialKilled = true;
}

bool V2::CanClimb() const { return m_startSpeed > 0.0f || m_acceleration > 0.0f; }

void V2::RegisterType() {
  engine::TypeRegistry::Register<V2>("V2")
      .Base<EnemyPlane>()
      .Field("m_startSpeed", &V2::m_startSpeed)
      .Field("m_acceleration", &V2::m_acceleration)
      .Field("m_spinRate", &V2::m_spinRate)
      .Field("m_fallBackRate", &V2::m_fallBackRate)
      .Field("m_soundFadeInTime", &V2::m_soundFadeInTime);
}
