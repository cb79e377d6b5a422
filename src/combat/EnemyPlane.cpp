// EnemyPlane: the life of a copy from pool to pool — set-up, the physics step by state, the
// state transitions, the attack run and fly-by, stunning and passing the player.
#include "combat/EnemyPlane.h"

#include <cmath>

#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/FXManager.h"
#include "combat/GunPod.h"
#include "combat/Player.h"
#include "combat/TargetComponent.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/debug/Gui.h"
#include "engine/i18n/TextFormat.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/SoundManager.h"
#include "scenery/Contrail.h"
#include "ui/OffScreenMarker.h"

// Defined here because the header only forward-declares AirplaneSpec: creating and deleting the
// unique_ptr member needs the full type, which this file includes.
EnemyPlane::EnemyPlane() = default;
EnemyPlane::~EnemyPlane() = default;

// --- Properties -----------------------------------------------------------------------------------

AirplaneSpec& EnemyPlane::Spec() {
  // The returned reference points into m_spec, so it dangles once LoadSpec replaces the row.
  // Callers should use it at once and not keep it across a launch.
  if (!m_spec) LoadSpec();
  return *m_spec;
}

bool EnemyPlane::HasSpec() { return !Spec().PrefabName.empty(); }

void EnemyPlane::LoadSpec() {
  std::optional<AirplaneSpec> row = AirplaneSpec::Get(m_prefabName);
  // An empty row (PrefabName "") marks a model the table does not know.
  m_spec = std::make_unique<AirplaneSpec>(row ? std::move(*row) : AirplaneSpec{});
}

bool EnemyPlane::Active() const {
  return m_state == e_state::approaching || m_state == e_state::attacking || m_state == e_state::stunned ||
         m_state == e_state::special;
}

bool EnemyPlane::Special() {
  const EnemyPlane::e_Class planeClass = Spec().Class;
  return planeClass == e_Class::UFO || planeClass == e_Class::V2;
}

float EnemyPlane::Distance() const { return GetTransform().Position().z; }

float EnemyPlane::DistanceFactor() const {
  // Not clamped: a plane behind the player gives a negative factor, one beyond MaxDistance gives
  // more than 1. A MaxDistance of 0 yields 0 instead of a division by zero.
  return GameSettings::MaxDistance != 0.0f ? Distance() / GameSettings::MaxDistance : 0.0f;
}

void EnemyPlane::SetScale() {
  // At half of MaxDistance with m_farScale 0.25 the scale is 0.625, midway between 0.25 and 1.
  const float scale = engine::Mathf::Lerp(m_farScale, 1.0f, 1.0f - DistanceFactor());
  GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

void EnemyPlane::SetContrails(float opacity) {
  for (const auto& contrail : m_contrails) {
    if (contrail) contrail->SetOpacity(opacity);
  }
}

void EnemyPlane::RemoveOffScreenMarker() {
  if (m_offScreenMarker) m_offScreenMarker->Remove();
  // Clearing the reference lets passing, dying and the next spawn all call this without removing
  // the same marker twice.
  m_offScreenMarker.Reset();
}

EnemyPlane* EnemyPlane::Get(engine::Transform* transform) {
  return transform ? transform->GetGameObject().GetComponentInParent<EnemyPlane>(true) : nullptr;
}

bool EnemyPlane::Weaves() {
  const e_Class planeClass = Spec().Class;
  return planeClass == e_Class::Fighter || planeClass == e_Class::UFO;
}

void EnemyPlane::AddForce(const engine::Vector3& force) {
  if (!m_rigidbody) return;
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
    // The flag is shared with AddTorque and cleared in BaseSpawn, so a plane logs one warning per
    // flight, whichever kind of bad value comes first.
    if (!m_reportedNonFinite)
      GUIDebug::LogWarning("{0}: a force that is not a number was dropped", {GetGameObject().Name()});
    m_reportedNonFinite = true;
    return;
  }
  m_rigidbody->AddForce(force);
}

void EnemyPlane::AddTorque(const engine::Vector3& torque) {
  if (!m_rigidbody) return;
  if (!std::isfinite(torque.x) || !std::isfinite(torque.y) || !std::isfinite(torque.z)) {
    if (!m_reportedNonFinite)
      GUIDebug::LogWarning("{0}: a torque that is not a number was dropped", {GetGameObject().Name()});
    m_reportedNonFinite = true;
    return;
  }
  m_rigidbody->AddTorque(torque);
}

// --- State transitions ----------------------------------------------------------------------------

void EnemyPlane::State(e_state value) {
  // Runs for every request, including those refused below.
  EnemyPlaneMgr::CheckWaveState();
  // A dying plane can only move on to an end state. A stun running out or a late attack request
  // therefore cannot bring it back into flight.
  if (m_state == e_state::dying) {
    if (value != e_state::exploded && value != e_state::despawned && value != e_state::wrecked) return;
    m_state = value;
    if (value == e_state::wrecked) GroundImpact();
    return;
  }
  // Cases that break have their state stored after the switch. Those that return either refuse the
  // change or store it themselves, because what they call next depends on it.
  switch (value) {
    case e_state::approaching:
      m_throttle = 1.0f;
      break;
    case e_state::attacking:
      m_throttle = 1.0f;
      StartRoutine(iFlyBy());
      break;
    case e_state::stunned:
      // A plane already stunned is refused as well, so a second stun neither restarts nor
      // lengthens the first. Passed and special planes cannot be stunned.
      if (m_state != e_state::approaching && m_state != e_state::attacking) return;
      m_state = value;
      StartRoutine(iStun());
      return;
    case e_state::passed: {
      RemoveOffScreenMarker();
      std::shared_ptr<Wave> wave = GetWave();
      // The state is stored first, so a game over raised by the lost shield finds it passed.
      m_state = value;
      // A plane whose wave object is gone counts as being outside practice and still costs a
      // shield.
      if (m_attackPlayer && !(wave && wave->Type() == Wave::e_waveType::Practice)) HitPlayer();
      // The last shield's game over aborts the wave, which puts every plane away, this one
      // included: there is nothing left to fly on.
      if (m_state != e_state::passed) return;
      StartRoutine(iPassed());
      return;
    }
    case e_state::dying:
      // A kinematic body ignores forces, so it is released here to let physics carry the fall.
      if (m_rigidbody) m_rigidbody->SetIsKinematic(false);
      RemoveOffScreenMarker();
      break;
    case e_state::wrecked:
      // Stored before the impact, which returns the plane to its pool; stored afterwards, it would
      // overwrite the state the plane is left in there.
      m_state = value;
      GroundImpact();
      return;
    case e_state::exploded:
    case e_state::despawned:
    case e_state::special:
      break;
  }
  m_state = value;
}

// --- Pool set-up ----------------------------------------------------------------------------------

void EnemyPlane::OnSpawned() { BaseSpawn(); }

void EnemyPlane::BaseSpawn() {
  // A copy back from the pool starts as a new plane: no stale weak state from its last flight.
  m_state = e_state::despawned;
  // Goes through the transition rules, which would refuse approaching if the copy were still
  // marked dying; the despawned state set just before lets it through.
  State(e_state::approaching);
  // A model without a table row gets 0 hit points here, so IsAlive is false from the start.
  m_health = static_cast<float>(Spec().HitPoints);
  m_lifetime = 0.0f;
  m_deathTimer = 0.0f;
  m_deathValue = 1.0f;
  m_smoked = false;
  m_weaveTargetPos = engine::Vector3::Zero();
  m_reportedNonFinite = false;
  if (m_physicsDriven && m_rigidbody) {
    // Starts at top speed along the nose instead of building it up from rest. The direction comes
    // from the transform, so the copy must already be turned the right way when it is spawned.
    // Spin left from the last flight is cleared too.
    m_rigidbody->SetVelocity(GetTransform().Forward() * Spec().MaxSpeed);
    m_rigidbody->SetAngularVelocity(engine::Vector3::Zero());
  }
  const e_Class planeClass = Spec().Class;
  // Other classes keep the zero target set above until something else picks one for them.
  if (planeClass == e_Class::Bomber || planeClass == e_Class::Drone) PickBomberTarget();
  if (Competitive::CoinFlip()) m_weaveEndBoxIdx = 1;
  m_deathRollSpeed = Competitive::Random(10.0f, 50.0f);
  if (Competitive::CoinFlip()) m_deathRollSpeed = -m_deathRollSpeed;
  SetScale();
  FXManager::AddFXAtPosition(FXManager::FxType::SunGlint, GetTransform().Position());
  // A marker left from the last flight goes first, so the copy never carries two.
  RemoveOffScreenMarker();
  m_offScreenMarker.Reset(OffScreenMarker::Add(GetTransform()));
}

void EnemyPlane::PickBomberTarget() {
  // The fallback when the wave has no end boxes: a point 200 units above the player.
  m_weaveTargetPos = engine::Vector3(0.0f, 200.0f, 0.0f);
  const auto& boxes = EnemyPlaneMgr::BomberEndBoxes();
  if (boxes.empty()) {
    // The launching wave sets itself on the plane only after the spawn: ask the manager's.
    std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
    GUIDebug::LogError("BomberEndBoxes is null on wave #{0}, plane # {1}",
                       {EnemyPlaneMgr::WaveNumber(), wave ? wave->m_launchedPlanes : 0});
  } else {
    m_weaveTargetPos = EnemyPlaneMgr::GetPointInBox(boxes);
  }
  // Each bomber ends on its own side of the player (x = 0 counts as the positive side).
  const float x = GetTransform().Position().x;
  // A bomber at x -300 that drew a target at x 120 gets -120 instead, and so does not cross over
  // the player's line.
  if ((x >= 0.0f) != (m_weaveTargetPos.x >= 0.0f)) m_weaveTargetPos.x = -m_weaveTargetPos.x;
}

// --- Frame and physics step -----------------------------------------------------------------------

void EnemyPlane::Awake() {
  // The part lists belong to the copy and are filled at creation; BaseSpawn leaves them alone, so
  // they serve each later flight. Each engine is also given a pointer back to this plane.
  std::vector<Engine*> engines;
  GetGameObject().GetComponentsInChildren(engines, true);
  m_engines.clear();
  for (Engine* engine : engines) {
    m_engines.emplace_back(engine);
    engine->SetPlane(this);
  }
  std::vector<TargetComponent*> components;
  GetGameObject().GetComponentsInChildren(components, true);
  m_components.clear();
  for (TargetComponent* component : components) m_components.emplace_back(component);
  std::vector<Contrail*> contrails;
  GetGameObject().GetComponentsInChildren(contrails, true);
  m_contrails.clear();
  for (Contrail* contrail : contrails) m_contrails.emplace_back(contrail);
  m_rigidbody.Reset(GetComponent<engine::Rigidbody>());
  // Tested only at creation, so switching ShowWeaveTarget on later gives no marker to copies that
  // already exist.
  if (BuildInfo::Debug() && GUIDebug::DisplayDebug() && ShowWeaveTarget) {
    engine::GameObject* marker = engine::GameObject::Create("WeaveTarget");
    marker->GetTransform().SetLocalScale(engine::Vector3(20.0f, 20.0f, 20.0f));
    m_debugWeaveTarget.Reset(&marker->GetTransform());
  }
}

void EnemyPlane::Update() {
  SetScale();
  m_lifetime += engine::Time::DeltaTime();
}

void EnemyPlane::FixedUpdate() {
  if (m_rigidbody) {
    // Turned into the plane's own axes, where z is the nose: a plane facing -z and moving at (0,
    // 0, -80) in the world reads +80.
    m_currentSpeed = GetTransform().InverseTransformDirection(m_rigidbody->Velocity()).z;
  }
  // The state handler runs before the engine push, so a throttle it changes already counts in this
  // step.
  if (!StepState()) return;
  // At throttle 0, as during a stun, this adds nothing and only the handler's own forces act.
  if (m_physicsDriven) AddForce(GetTransform().Forward() * (Spec().EnginePower * m_throttle));
}

bool EnemyPlane::StepState() {
  switch (m_state) {
    case e_state::approaching:
      Approaching();
      break;
    case e_state::attacking:
      AttackingCheck();
      break;
    case e_state::stunned:
      StunnedDrift();
      break;
    case e_state::passed:
      Passing();
      break;
    case e_state::dying:
      Fall();
      break;
    case e_state::exploded:
    case e_state::despawned:
      break;
    case e_state::wrecked:
      // Never reached in practice: the impact returns the plane to the pool in the same step.
      if (GetGameObject().ActiveInHierarchy()) {
        GetTransform().Translate(engine::Vector3(0.0f, 0.0f, Player::Speed * engine::Time::DeltaTime()));
      }
      return false;
    case e_state::special:
      Specialing();
      break;
  }
  return true;
}

void EnemyPlane::AttackingCheck() {
  // The change of state makes this fire once per run, since the next step goes to Passing instead.
  if (GetTransform().Position().z < -200.0f) State(e_state::passed);
}

void EnemyPlane::StunnedDrift() {
  if (!m_rigidbody) return;
  // A stunned plane loses way. The drift's pushes are sized for a plane that sheds speed within
  // a second or so, while the templates' drag lets a plane coast for several (it is set by the
  // top speed at full throttle): without this extra damping a stunned fighter would keep sinking
  // for thousands of units after the stun, far below the sea.
  const float damping = 1.0f / (1.0f + c_StunnedDrag * engine::Time::FixedDeltaTime());
  // With a physics step of 0.02 s the factor is 1 / 1.16, about 0.86. The quotient stays between 0
  // and 1 for any step length, so damping can slow the plane but not reverse it.
  m_rigidbody->SetVelocity(m_rigidbody->Velocity() * damping);
  // The pushes below are multiplied by the mass, so light and heavy planes get the same
  // acceleration.
  const float mass = m_rigidbody->Mass();
  if (Spec().Class == e_Class::Fighter) {
    // The sink fades out near the player: full at z 1500 and beyond, half at 1000, none at 500 or
    // closer.
    const float f = engine::Mathf::Clamp01((Distance() - 500.0f) / 1000.0f);
    AddForce(engine::Vector3::Down() * (150.0f * f * mass));
    DeathRoll(0.5f);
  }
  // Pushes along world +z, away from the player, and harder the nearer the plane is: 300 per unit
  // of mass at z 0, falling to 100 at MaxDistance.
  AddForce(engine::Vector3::Forward() * (200.0f * (1.5f - DistanceFactor()) * mass));
}

// --- Routines -------------------------------------------------------------------------------------

engine::Routine EnemyPlane::iFlyBy() {
  while (GetTransform().Position().z > 1000.0f) co_await engine::NextFrame();
  // Each engine fades in its own routine, so all fade side by side, and the wait below spans them
  // all once.
  for (const auto& engine : m_engines) {
    if (engine) StartRoutine(engine->FlyBy(m_engineFadeTime));
  }
  co_await engine::WaitForSeconds(m_engineFadeTime);
  co_await engine::NextFrame();
}

engine::Routine EnemyPlane::iStun() {
  if (Spec().Class == e_Class::Static) co_return;
  // Cuts the forward push for the length of the stun; the return to approaching sets it back to 1.
  m_throttle = 0.0f;
  if (Spec().Class == e_Class::Fighter) KickUp();
  co_await engine::WaitForSeconds(StunTime);
  // State refuses approaching only while the plane is dying. The health test also stops a plane
  // with no health left that has already exploded or been wrecked.
  if (IsAlive()) State(e_state::approaching);
  co_await engine::NextFrame();
}

engine::Routine EnemyPlane::iPassed() {
  m_throttle = 1.0f;
  // The smoke fades over the same five seconds as the wait, so it is gone by the time the plane is
  // put away.
  FadeSmoke(5.0f);
  co_await engine::WaitForSeconds(5.0f);
  DespawnPlane();
  co_await engine::NextFrame();
}

void EnemyPlane::HitPlayer() {
  // A plane with no health left costs nothing even if it still drifts past, and neither god mode
  // nor the competitive and blitz modes take shields.
  if (!IsAlive() || GameSettings::GodMode() || GameSettings::CompetitiveOrBlitzMode()) return;
  SoundManager::PlayClip("MultipleBulletHits01");
  GunPod::FireBulletSparks();
  // Comes last because losing the final shield can end the game and put this plane away before the
  // call returns.
  Player::DeductHealth();
}

// --- Debug overlay --------------------------------------------------------------------------------

void EnemyPlane::OnGUI() {
  if (!GUIDebug::DisplayDebug() || !GUIDebug::DisplayPlaneInfo()) return;
  engine::Camera* camera = Player::Camera();
  if (!camera) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(GetTransform().Position());
  if (screen.z <= 0.0f) return;  // behind the gunner
  const engine::Vector3 spin = m_rigidbody ? m_rigidbody->AngularVelocity() : engine::Vector3::Zero();
  // Indexed by the numeric value of e_state, so the order must follow the enumeration, and a new
  // state needs a name here as well.
  static const char* const c_stateNames[] = {"approaching", "attacking", "stunned",   "passed", "dying",
                                             "exploded",    "wrecked",   "despawned", "special"};
  const std::string lines[] = {
      engine::TextFormat::Format("State: {0} Range: {1}", {c_stateNames[static_cast<int>(m_state)], Distance()}),
      engine::TextFormat::Format("Speed: {0}, HP: {1}", {engine::Mathf::RoundToInt(m_currentSpeed), m_health}),
      engine::TextFormat::Format("Throttle: {0}", {m_throttle}),
      engine::TextFormat::Format("Bank Speed: ({0}, {1}, {2})", {spin.x, spin.y, spin.z}),
      engine::TextFormat::Format("ScreenPos: ({0}, {1}, {2})", {screen.x, screen.y, screen.z}),
  };
  // Screen positions count from the bottom, the overlay's rectangles from the top.
  float y = static_cast<float>(engine::Screen::Height()) - screen.y;
  engine::Gui::SetContentColor(engine::Color::Black());
  for (const std::string& line : lines) {
    engine::Gui::Label(engine::Rect(screen.x, y, 600.0f, 20.0f), line);
    y += 12.0f;
  }
  // The content colour outlasts this call, so it is set back for whatever is drawn next.
  engine::Gui::SetContentColor(engine::Color::White());
}

// --- Registration ---------------------------------------------------------------------------------

void EnemyPlane::RegisterType() {
  using engine::TypeRegistry;
  // Names and numbers repeat e_state by hand; a state added or renumbered there must be changed
  // here too.
  TypeRegistry::RegisterEnum<e_state>("e_state", {{"approaching", 0},
                                                  {"attacking", 1},
                                                  {"stunned", 2},
                                                  {"passed", 3},
                                                  {"dying", 4},
                                                  {"exploded", 5},
                                                  {"wrecked", 6},
                                                  {"despawned", 7},
                                                  {"special", 8}});
  // Only template settings are listed. Flight values such as health, throttle and state are left
  // out, as BaseSpawn sets them afresh for each flight.
  TypeRegistry::Register<EnemyPlane>("EnemyPlane")
      .Base<engine::Component>()
      .Field("m_prefabName", &EnemyPlane::m_prefabName)
      .Field("m_attackPlayer", &EnemyPlane::m_attackPlayer)
      .Field("m_physicsDriven", &EnemyPlane::m_physicsDriven)
      .Field("m_verticalThrust", &EnemyPlane::m_verticalThrust)
      .Field("m_engineSmoke", &EnemyPlane::m_engineSmoke)
      .Field("m_farScale", &EnemyPlane::m_farScale)
      .Field("m_passTime", &EnemyPlane::m_passTime)
      .Field("m_weaveSpeed", &EnemyPlane::m_weaveSpeed)
      .Field("m_engineFadeTime", &EnemyPlane::m_engineFadeTime);
}
