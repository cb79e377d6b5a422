/*
 * Runs a large target that glides to a fixed place and can be shot down only by destroying its
 * parts. Awake ties the parts and rocket launchers to it; each spawn resets them and starts the
 * glide, which switches the launchers on at its end. Bullets are passed to a single part, and each
 * part's OnKilled leads back to a check that calls Die once no part is left. Die then counts the
 * kill and shuts the launchers and the sound down.
 */
#include "combat/EnemyStaticTarget.h"

#include <cmath>
#include <limits>

#include "combat/Bullet.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/RocketLauncher.h"
#include "combat/Scorecard.h"
#include "combat/TargetComponent.h"
#include "combat/Wave.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/GUIDebug.h"
#include "foundation/Numbers.h"
#include "foundation/SoundManager.h"
#include "ui/ToastMessage.h"

const char* EnemyStaticTarget::TypeName(e_Type type) {
  switch (type) {
    case e_Type::Ju390:
      return "Ju390";
  }
  return "Ju390";
}

// Damage to the target as a whole has no effect; bullets reach the parts through TakeBullet
// instead.
void EnemyStaticTarget::ApplyDamage(float /*dmg*/, bool /*crit*/) {}

void EnemyStaticTarget::Awake() {
  EnemyPlane::Awake();
  Spec().Class = e_Class::Static;
  for (const auto& ref : m_components) {
    TargetComponent* part = ref.Get();
    if (!part) continue;
    part->SetOwner(this);
    // Subscribed once here and not on each spawn, so a reused target does not handle the same loss
    // several times.
    part->OnKilled.Subscribe(*this, [this] { ComponentDestroyedHandler(); });
  }
  std::vector<RocketLauncher*> launchers;
  GetGameObject().GetComponentsInChildren(launchers, true);
  m_rocketLaunchers.clear();
  m_launchersActiveAtStart.clear();
  for (RocketLauncher* launcher : launchers) {
    m_rocketLaunchers.emplace_back(launcher);
    // Kept in step with m_rocketLaunchers, index by index. OnSpawned needs these starting values
    // because iSpawn and Die overwrite the flags.
    m_launchersActiveAtStart.push_back(launcher->m_active);
  }
}

void EnemyStaticTarget::OnSpawned() {
  m_farScale = 0.1f;
  BaseSpawn();
  // The glide places the transform directly, so physics must not move the body meanwhile.
  if (m_rigidbody) m_rigidbody->SetIsKinematic(true);
  // Must be set before the parts are reset below, as their Reset takes this count.
  m_appearanceNum = Wave::GetPlaneAppearanceCount(EnemyPlaneMgr::WaveNumber());
  SetContrails(1.0f);
  // The parts' health is set here, not in their own spawn notification, which may come before
  // this one and would read the last appearance's count.
  for (const auto& ref : m_components) {
    if (TargetComponent* part = ref.Get()) part->Reset(m_appearanceNum);
  }
  for (std::size_t i = 0; i < m_rocketLaunchers.size(); ++i) {
    if (RocketLauncher* launcher = m_rocketLaunchers[i].Get()) launcher->m_active = m_launchersActiveAtStart[i];
  }
  // A glide left over from the last appearance would go on setting the position against the new
  // one.
  if (m_glide.IsRunning()) StopRoutine(m_glide);
  m_glide = StartRoutine(iSpawn());
  if (m_sound) SoundManager::FadeInSound(m_sound.Get(), m_spawnTime * 0.5f);
}

// A spawn time of 0 or less gives the end position at once. The second clamp keeps the result
// between start and end whatever the easing returns.
engine::Vector3 EnemyStaticTarget::GlidePosition(float t) const {
  const float share = m_spawnTime > 0.0f ? engine::Mathf::Clamp01(t / m_spawnTime) : 1.0f;
  const float f = engine::Mathf::Clamp01(Numbers::EaseOut(share));
  return m_startPos + (m_endPos - m_startPos) * f;
}

engine::Routine EnemyStaticTarget::iSpawn() {
  float t = 0.0f;
  bool checkedParts = false;
  while (t < m_spawnTime) {
    t += engine::Time::DeltaTime();
    GetTransform().SetPosition(GlidePosition(t));
    co_await engine::NextFrame();
    // Shot down on the way in: the wreck falls under physics from where it is.
    if (!Active()) co_return;
    // Checked once, a frame into the glide. With no part left, no OnKilled could ever lead to Die,
    // so Die is called directly.
    if (!checkedParts) {
      checkedParts = true;
      if (!AnyPartLeft()) {
        // A target that cannot be destroyed would hold its wave open for ever.
        GUIDebug::LogError("{0}: no part left to destroy at its arrival; it is taken down", {GetGameObject().Name()});
        Die();
        co_return;
      }
    }
  }
  if (!Active()) co_return;
  for (const auto& launcher : m_rocketLaunchers) {
    // Switches on every launcher, including those that start inactive.
    if (launcher) launcher->m_active = true;
  }
  ToastMessage::ShowOnce(TypeName(m_type), true);
}

void EnemyStaticTarget::RestartLaunchers() {
  for (const auto& launcher : m_rocketLaunchers) {
    if (launcher) launcher->Restart();
  }
}

// A part whose reference is gone counts as destroyed.
bool EnemyStaticTarget::AnyPartLeft() const {
  for (const auto& part : m_components) {
    if (part && !part->Destroyed()) return true;
  }
  return false;
}

// Runs at each part's loss, and only the last gets through to Die. This relies on a part reading
// as Destroyed() by the time it raises OnKilled.
void EnemyStaticTarget::ComponentDestroyedHandler() {
  for (const auto& part : m_components) {
    if (part && !part->Destroyed()) return;
  }
  Die();
}

void EnemyStaticTarget::Die() {
  // A repeated call must not score the kill or start the bail-out again.
  if (m_state == e_state::dying || m_state == e_state::exploded || m_state == e_state::despawned ||
      m_state == e_state::wrecked) {
    return;
  }
  State(e_state::dying);
  // Nothing else takes its health: the aim assist and the splash look at it.
  m_health = 0.0f;
  // Counted here because this class's ApplyDamage, where other planes count their kills, does
  // nothing.
  Scorecard::LevelKills(Scorecard::LevelKills() + 1);
  Scorecard::TotalKills(Scorecard::TotalKills() + 1);
  BailOut();
  for (const auto& launcher : m_rocketLaunchers) {
    if (launcher) launcher->m_active = false;
  }
  if (m_sound) m_sound->Stop();
}

TargetComponent* EnemyStaticTarget::PartInLineOfFire(const Bullet& bullet) const {
  TargetComponent* first = nullptr;
  float firstEntry = std::numeric_limits<float>::max();
  for (const auto& ref : m_components) {
    TargetComponent* part = ref.Get();
    // Destroyed parts do not stop a bullet: with a destroyed part at 5 and an intact one at 9, the
    // one at 9 is hit.
    if (!part || part->Destroyed() || !part->IsActiveAndEnabled()) continue;
    const auto* collider = part->GetGameObject().GetComponent<engine::Collider>();
    if (!collider || !collider->IsActiveAndEnabled()) continue;
    const std::optional<float> entry = bullet.PathEntry(*collider);
    if (entry && *entry < firstEntry) {
      firstEntry = *entry;
      first = part;
    }
  }
  return first;
}

// A bullet that meets no intact part does nothing, as there is no airframe damage to fall back on.
void EnemyStaticTarget::TakeBullet(const Bullet& bullet, TargetComponent* touched) {
  if (!ClaimBulletHit(bullet.GetGameObject())) return;
  TargetComponent* part = PartInLineOfFire(bullet);
  if (!part && touched && !touched->Destroyed()) part = touched;
  if (part) part->ApplyDamage(bullet.Damage());
}

void EnemyStaticTarget::OnTriggerEnter(engine::Collider& other) {
  if (const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>()) TakeBullet(*bullet);
}

void EnemyStaticTarget::RegisterType() {
  engine::TypeRegistry::RegisterEnum<e_Type>("EnemyStaticTarget.e_Type", {{"Ju390", 0}});
  engine::TypeRegistry::Register<EnemyStaticTarget>("EnemyStaticTarget")
      .Base<EnemyPlane>()
      .Field("m_startPos", &EnemyStaticTarget::m_startPos)
      .Field("m_endPos", &EnemyStaticTarget::m_endPos)
      .Field("m_spawnTime", &EnemyStaticTarget::m_spawnTime)
      .Field("m_sound", &EnemyStaticTarget::m_sound)
      .Field("m_type", &EnemyStaticTarget::m_type);
}
