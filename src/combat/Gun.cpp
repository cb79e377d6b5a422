/*
 * Runs the player's twin guns: trigger, heat, aim and shots. Each frame Update reads the input and
 * then moves the heat, while the FireGuns routine, started in OnEnable, looks at the trigger at
 * its own pace and fires the two barrels in turn. Heat feeds back into that pace, the sound, the
 * barrel glow and the heat bar. LateUpdate turns the guns to follow the gimbal within limits. Bind
 * finds the parts by name once; those it misses stay null, so code that uses them checks first.
 * The static accessors work on the current instance and do nothing, or return a default, when
 * there is none.
 */
#include "combat/Gun.h"

#include <algorithm>
#include <cmath>

#include "combat/Bullet.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BuildInfo.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SingleInstance.h"
#include "foundation/SoundManager.h"
#include "input/GyroController.h"
#include "input/InputMode.h"
#include "input/InterfacePointer.h"
#include "input/TouchLook.h"
#include "input/ZuveZazInput.h"
#include "ui/HUD.h"

using namespace engine;

namespace {

// Index 0 pairs Gun_R with Muzzle1 and index 1 pairs Gun_L with Muzzle2. m_currentBarrel and the
// arrays filled in Bind use the same index, so the order must match in both lists.
constexpr const char* c_GunNames[2] = {"Gun_R", "Gun_L"};
constexpr const char* c_MuzzleNames[2] = {"Muzzle1", "Muzzle2"};
constexpr const char* c_ShellsPath = "BrowningANM2/EjectingShells";
constexpr const char* c_GlowProperty = "_GlowColor";
constexpr int c_MaxBrassSounds = 5;

// A named part anywhere below the gun: the muzzles ride on the guns they belong to, so they
// turn with them.
Transform* Part(Transform& root, std::string_view name) {
  if (Transform* child = root.Find(name)) return child;
  return Extensions::FindRecursive(root, name);
}

}  // namespace

// --- Instance ---------------------------------------------------------------------------------

Gun* Gun::Instance() { return SingleInstance::Find(instance, c_ObjectName); }

// --- Trigger and heat -------------------------------------------------------------------------

bool Gun::Firing() {
  Gun* gun = Instance();
  return gun && gun->IsFiring();
}

void Gun::Firing(bool value) {
  if (Gun* gun = Instance()) gun->m_firing = value;
}

float Gun::Heat() {
  Gun* gun = Instance();
  return gun ? gun->m_heat : 0.0f;
}

void Gun::Heat(float value) {
  if (Gun* gun = Instance()) gun->m_heat = value;
}

float Gun::HeatRate() {
  Gun* gun = Instance();
  return gun ? gun->m_heatRate : 6.0f;
}

void Gun::HeatRate(float value) {
  if (Gun* gun = Instance()) gun->m_heatRate = value;
}

void Gun::StopFiring() {
  // Leaves m_firing as it is; the routine only plays the shell sounds that follow a burst.
  if (Gun* gun = Instance()) gun->StartRoutine(gun->iStopFiring());
}

// --- Aiming -----------------------------------------------------------------------------------

void Gun::Center() {
  if (InputMode::GyroMode() || InputMode::BlasterMode()) {
    GyroController::CalibrateView();
  } else {
    TouchLook::CenterCamera();
  }
}

// Angles wrap at 360, so the allowed band has two parts: 0 to range, and 360 - range to 360. With
// a range of 30, 50 becomes 30, 200 becomes 330, and -10 wraps to 350 and stays there.
float Gun::ClampAngle(float angle, float range) {
  angle = Mathf::Repeat(angle, 360.0f);
  if (angle > range && angle < 180.0f) return range;
  if (angle > 180.0f && angle < 360.0f - range) return 360.0f - range;
  return angle;
}

// --- Bullets ----------------------------------------------------------------------------------

void Gun::SpawnBullet() {
  Transform* muzzle = m_muzzles[static_cast<std::size_t>(m_currentBarrel)].Get();
  SpawnPool* pool = m_pool.Get();
  const std::shared_ptr<Template>& bulletTemplate = m_bullet.Shared();
  if (pool && bulletTemplate) {
    const Vector3 position = muzzle ? muzzle->Position() : GetTransform().Position();
    const Quaternion rotation = muzzle ? muzzle->Rotation() : GetTransform().Rotation();
    if (GameObject* copy = pool->Spawn(bulletTemplate, position, rotation)) {
      if (Bullet* bullet = copy->GetComponent<Bullet>()) bullet->m_sourceGun.Reset(this);
    }
  }
  // The barrel changes even when no bullet could be spawned, so flash and recoil keep alternating
  // without a pool or template.
  m_currentBarrel = m_currentBarrel == 0 ? 1 : 0;
}

// The body is stopped before the return because a pooled copy is used again and could carry its
// old speed into the next shot. A bullet the pool does not own is stopped but stays in the scene.
void Gun::DespawnBullet(Transform& bullet) {
  if (Rigidbody* body = bullet.GetGameObject().GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
  if (SpawnPool* pool = m_pool.Get(); pool && pool->Owns(bullet.GetGameObject())) {
    pool->Despawn(bullet.GetGameObject());
  }
}

float Gun::FireInterval() const {
  // Up to half heat there is no extra delay; from there it grows evenly to m_maxHeatDelay at full
  // heat. With 10 shots a second, a multiplier of 1 and a maximum delay of 0.2, the interval is
  // 0.1 s at heat 0.5, 0.2 s at 0.75 and 0.3 s at 1. FireGuns works out the same formula itself,
  // so change both together.
  const float t = Mathf::Clamp01((m_heat - 0.5f) * 2.0f);
  return 1.0f / (m_fireRate * GameSettings::fireRateMult) + t * m_maxHeatDelay;
}

// --- Component --------------------------------------------------------------------------------

void Gun::Bind() {
  if (m_bound) return;
  // Set before the lookups, so they run once per gun even when some of them find nothing.
  m_bound = true;
  if (PoolManager::HasCurrent()) m_pool.Reset(PoolManager::Current().Get(c_PoolName));
  if (!m_pool) GUIDebug::LogWarning("Gun: there is no pool {0}; the guns fire no bullets", {c_PoolName});
  Transform& root = GetTransform();
  for (std::size_t barrel = 0; barrel < 2; ++barrel) {
    Transform* gun = Part(root, c_GunNames[barrel]);
    m_guns[barrel].Reset(gun);
    Animation* recoil = gun ? gun->GetGameObject().GetComponent<Animation>() : nullptr;
    m_gunAnims[barrel].Reset(recoil);
    if (recoil) recoil->Play();
    Transform* shells = gun ? gun->Find(c_ShellsPath) : nullptr;
    m_ejectingShells[barrel].Reset(shells ? shells->GetGameObject().GetComponent<ParticleSystem>() : nullptr);

    Transform* muzzle = Part(root, c_MuzzleNames[barrel]);
    m_muzzles[barrel].Reset(muzzle);
    Transform* flash = muzzle ? muzzle->Find("Flash") : nullptr;
    m_muzzleFlashes[barrel].Reset(flash ? flash->GetGameObject().GetComponent<ParticleSystem>() : nullptr);
  }
  Transform* steam = Part(root, "SteamSound");
  m_steamSound.Reset(steam ? steam->GetGameObject().GetComponent<AudioSource>() : nullptr);
  GameObject* cameraObject = GameObject::Find("Main Camera");
  m_gunCamera.Reset(cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr);
}

void Gun::Start() { Bind(); }

void Gun::OnEnable() {
  if (!instance.Get()) instance.Reset(this);
  // The old loop is stopped first; otherwise enabling the gun again could leave two loops running
  // and double the rate of fire.
  if (m_fireGunsRoutine) StopRoutine(m_fireGunsRoutine);
  m_fireGunsRoutine = StartRoutine(FireGuns());
}

void Gun::Update() {
  // The trigger is read first so that the heat follows this frame's input.
  ReadTrigger();
  GunHeat();
}

void Gun::LateUpdate() {
  Transform* gimbal = m_gimbal.Get();
  if (!gimbal) return;
  const Vector3 euler = gimbal->EulerAngles();
  // Only pitch and yaw are limited; roll passes through. The guns and the mount get the same
  // angles, so they turn as one.
  const Vector3 limited(ClampAngle(euler.x, m_rotationLimits.x), ClampAngle(euler.y, m_rotationLimits.y), euler.z);
  for (auto& gun : m_guns) {
    if (Transform* transform = gun.Get()) transform->SetLocalEulerAngles(limited);
  }
  if (Transform* mount = m_mount.Get()) mount->SetLocalEulerAngles(limited);
}

void Gun::ReadTrigger() {
  // Mouse input takes precedence, and a development environment always uses it, so the blaster's
  // buttons are not read there. In the remaining modes neither branch writes m_firing, and it
  // keeps what Firing(bool) last set.
  if (InputMode::MouseMode() || BuildInfo::DevEnv()) {
    // A press that starts on a button (pause, a power-up, the lesson box) is the button's.
    m_firing = InterfacePointer::PressOnView() && GameSettings::MouseButtonFires();
  } else if (InputMode::BlasterMode()) {
    m_firing = ZuveZazInput::GetButton(ZuveZazInput::e_Button::fire).held;
    if (ZuveZazInput::GetButtonDown(ZuveZazInput::e_Button::buttonY)) Center();
  }
  // Outside a game nothing fires the guns, Space included (it would set the trigger after this).
  if (!GameState::InGame()) {
    m_firing = false;
    return;
  }
  const bool firing = IsFiring();
  if (firing && Input::GetKeyUp(KeyCode::Space)) {
    m_firing = false;
  } else if (!firing && Input::GetKeyDown(KeyCode::Space)) {
    m_firing = true;
  }
}

void Gun::GunHeat() {
  const float mult = GameSettings::gunHeatRateMult;
  const bool firing = IsFiring();
  // Heat per second. With m_heatRate 6 and a multiplier of 1, firing fills the bar in 6 s and
  // resting empties it in 3 s. A multiplier of 2 eases both ways: 12 s to fill and 1.5 s to empty.
  const float rate = firing ? 1.0f / (m_heatRate * mult) : -mult / (0.5f * m_heatRate);
  // A zero heat rate (a bad match setting) would make the rate infinite or NaN; the clamp alone
  // does not catch NaN, so a rate that is not finite counts as "at once".
  float heat = m_heat + Time::DeltaTime() * rate;
  if (!std::isfinite(heat)) heat = firing ? 1.0f : 0.0f;
  m_heat = std::clamp(heat, 0.0f, 1.0f);

  // Overheating latches: it begins at full heat and ends only when the heat is back at 0, so a gun
  // cooling through 0.4 still counts as overheated. The exact comparisons work because the clamp
  // above yields exactly 1 and 0 at its ends.
  if (m_heat == 1.0f) m_overheated = true;
  if (m_overheated && !GameState::Paused()) {
    if (AudioSource* steam = m_steamSound.Get()) {
      if (!steam->IsPlaying()) steam->Play();
      steam->SetVolume(m_heat);
    }
    if (m_heat == 0.0f) {
      m_overheated = false;
      if (AudioSource* steam = m_steamSound.Get()) steam->Stop();
    }
  }
  if (Material* barrel = m_barrelMaterial.Get()) barrel->SetColor(c_GlowProperty, m_barrelGlowColor * m_heat);
  HUD::SetHeatBar(m_heat, m_overheated);
}

Routine Gun::FireGuns() {
  // The loop also waits out an interval while the trigger is up, so a press can take up to one
  // interval to fire, and quick tapping cannot beat the rate of fire.
  while (true) {
    const float t = Mathf::Clamp01((m_heat - 0.5f) * 2.0f);
    if (IsFiring()) {
      // Kept in a local because SpawnBullet switches m_currentBarrel, and the shells emitted after
      // it must come from the gun that just fired.
      const auto barrel = static_cast<std::size_t>(m_currentBarrel);
      if (ParticleSystem* flash = m_muzzleFlashes[barrel].Get()) flash->Emit(1);
      if (Animation* recoil = m_gunAnims[barrel].Get()) recoil->Play();
      // Heat lowers the pitch: the random span is 0.7 to 1.3 up to half heat and 0.2 to 0.8 at
      // full heat.
      const float pitch = Random::Range(0.7f, 1.3f) + Mathf::Lerp(0.0f, -0.5f, t);
      SoundManager::PlayClip("GunFire", Random::Range(0.7f, 1.0f), pitch);
      SpawnBullet();
      Scorecard::LevelRoundsFired(Scorecard::LevelRoundsFired() + 1);
      ++m_shotsLastFired;
      if (ParticleSystem* shells = m_ejectingShells[barrel].Get()) shells->Emit(1);
    }
    co_await WaitForSeconds(1.0f / (m_fireRate * GameSettings::fireRateMult) + t * m_maxHeatDelay);
  }
}

Routine Gun::iStopFiring() {
  co_await WaitForSeconds(0.5f);
  // Counted after the half-second wait, so shots fired during it are included: 3 shots give up to
  // 3 sounds, 12 give at most 5. Firing again mutes the remaining sounds, but the loop still runs
  // to its end and then clears the count.
  const int shells = std::min(m_shotsLastFired, c_MaxBrassSounds);
  for (int i = 0; i < shells; ++i) {
    if (!IsFiring()) SoundManager::PlayClip("BrassShellBounce01", Random::Range(0.5f, 0.8f), Random::Range(0.7f, 1.0f));
    co_await WaitForSeconds(Random::Range(0.05f, 0.4f));
  }
  m_shotsLastFired = 0;
}

void Gun::RegisterType() {
  // The guns, muzzles, pool and other parts that Bind looks up are not registered here.
  TypeRegistry::Register<Gun>("Gun")
      .Base<Component>()
      .Field("m_heat", &Gun::m_heat)
      .Field("m_heatRate", &Gun::m_heatRate)
      .Field("m_bullet", &Gun::m_bullet)
      .Field("m_gimbal", &Gun::m_gimbal)
      .Field("m_fireRate", &Gun::m_fireRate)
      .Field("m_maxHeatDelay", &Gun::m_maxHeatDelay)
      .Field("m_rotationLimits", &Gun::m_rotationLimits)
      .Field("m_barrelMaterial", &Gun::m_barrelMaterial)
      .Field("m_barrelGlowColor", &Gun::m_barrelGlowColor)
      .Field("m_mount", &Gun::m_mount);
}
