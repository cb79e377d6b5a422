// Wave objects: construction, the launch routine, start points, the active test and abort.
#include "combat/Wave.h"

#include <algorithm>
#include <exception>
#include <map>

#include "combat/Competitive.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Practice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"

// --- Construction ---------------------------------------------------------------------------------

Wave::Wave(int number) : m_index(number) {
  // Competitive and practice waves take no template, difficulty or health multiplier from the wave
  // number; LaunchPlane asks Competitive or Practice for a template plane by plane.
  if (GameSettings::CompetitiveOrBlitzMode()) {
    m_waveType = e_waveType::Competitive;
  } else if (GameSettings::PracticeMode()) {
    m_waveType = e_waveType::Practice;
  } else {
    m_waveType = GetType(number);
    m_planePrefab = GetPlanePrefab(number);
    m_difficulty = GetDifficulty(number);
    m_healthMultiplier = GetHealthMultiplier(number);
  }
  // Depends on the wave type, so it comes after the branches that choose it.
  m_timeBetweenPlanes = GetTimeBetweenPlanes(number, m_waveType);
}

// --- State ----------------------------------------------------------------------------------------

bool Wave::Bonus() const { return m_waveType != e_waveType::Attack && m_waveType != e_waveType::Competitive; }

// Reads the oldest plane still listed: null before the first successful launch, and in practice it
// can change as old entries are pruned.
EnemyPlane* Wave::PlaneType() const { return m_planes.empty() ? nullptr : m_planes.front().Get(); }

int Wave::PlaneCount() const {
  switch (m_waveType) {
    // Always ahead of the launched count, so practice launches without end. (Counted from the
    // launches rather than the list, which practice waves prune.)
    case e_waveType::Practice:
      return m_launchedPlanes + 3;
    case e_waveType::Competitive:
      return Competitive::PlaneCount();
    default:
      return GetPlaneCount(m_index);
  }
}

bool Wave::Active() const {
  // Only the manager's current wave can report itself over; any other wave, and every practice
  // wave, counts as active.
  if (m_index != EnemyPlaneMgr::WaveNumber() || m_waveType == e_waveType::Practice) return true;
  // Skipped planes count as launched too, so a wave whose templates all failed still gets past
  // this test.
  if (m_launchedPlanes < PlaneCount()) return true;
  // Looks at every enemy plane rather than m_planes, because a special target such as the V2 holds
  // the wave open without being in its list.
  for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
    if (plane->Active()) return true;
  }
  if (EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance()) {
    for (const auto& rocket : manager->Rockets()) {
      if (rocket && rocket->ActiveInHierarchy()) return true;
    }
  }
  return false;
}

// --- Launching ------------------------------------------------------------------------------------

engine::Routine Wave::LaunchPlanes() {
  // The routine is hosted by the manager; it keeps the wave alive while it runs.
  std::shared_ptr<Wave> self = shared_from_this();
  // The grid must exist before the first launch, since GetStartPoint draws bonus positions from
  // it.
  if (Bonus()) CreateBonusStartPoints();
  m_time = 0.0f;
  m_planeKilled = false;
  for (int i = 1;; ++i) {
    // The count is read again on each pass because it can move. In practice it stays ahead: before
    // plane 5, four are launched and the count is 7, so this exit is never taken.
    if (i > PlaneCount()) {
      co_await engine::NextFrame();
      co_return;
    }
    // Abort only sets a flag; the routine notices it here, on its next pass after the current gap
    // has ended.
    if (m_abort) {
      engine::Log::Info("Aborting!");
      co_return;
    }
    while (!GUIDebug::SpawnPlanes()) co_await engine::NextFrame();
    GUIDebug::Log("Launching plane # {0} / {1}", {i, PlaneCount()});
    LaunchPlane();
    EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance();
    if (!manager) co_return;
    // The gap belongs to the plane that follows, hence i + 1. It also runs after the last plane,
    // with an index one past the count, before the loop ends.
    engine::RoutineHandle gap = manager->StartRoutine(iDelayNextPlane(i + 1));
    co_await gap;
  }
}

engine::Routine Wave::iDelayNextPlane(int planeIdx) {
  // A member coroutine keeps just the this pointer while suspended, so it needs its own reference
  // to stop the wave being destroyed during the wait.
  std::shared_ptr<Wave> self = shared_from_this();
  const float delay = GetPlaneDelayTime(planeIdx, PlaneCount(), m_timeBetweenPlanes);
  if (m_waveType == e_waveType::Practice) {
    GameSettings* settings = GameSettings::Instance();
    co_await engine::WaitForSeconds(settings ? settings->m_practicePlaneFreq : 10.0f);
    co_await engine::NextFrame();
    co_return;
  }
  if (m_waveType == e_waveType::Competitive) {
    // Counts down by hand, as a fixed wait could not be shortened. With a quick-launch time of 2
    // s, a kill with 8 s left cuts the gap to 2 s, while one with 1.5 s left changes nothing.
    float remaining = delay;
    while (remaining > 0.0f) {
      remaining -= engine::Time::DeltaTime();
      // A kill during the countdown cuts the rest of the gap to the quick-launch time.
      if (m_planeKilled && remaining > Competitive::QuickLaunchTime()) remaining = Competitive::QuickLaunchTime();
      // Cleared on every pass, so one kill shortens one gap at most.
      m_planeKilled = false;
      co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    co_return;
  }
  co_await engine::WaitForSeconds(delay);
  co_await engine::NextFrame();
}

void Wave::PrunePracticePlanes() {
  // Practice has no last plane, so the list would grow without end. A reference can outlive the
  // flight because the pool keeps the object, which is why state and activity are tested as well
  // as null.
  std::erase_if(m_planes, [](const engine::Ref<EnemyPlane>& plane) {
    return !plane || plane->State() == EnemyPlane::e_state::despawned || !plane->GetGameObject().ActiveInHierarchy();
  });
}

void Wave::LaunchPlane() {
  // Counted before anything can fail, so a skipped plane uses up its number and the wave can still
  // reach its full count.
  const int n = ++m_launchedPlanes;
  // A plane that does not fly changes no plane's state, so nothing else would restart the
  // end-of-wave check: a wave whose last planes (or all of them) were skipped would never end.
  auto skip = [] { EnemyPlaneMgr::CheckWaveState(); };
  std::shared_ptr<engine::Template> prefab;
  switch (m_waveType) {
    case e_waveType::Practice:
      prefab = Practice::GetPlanePrefab(n);
      break;
    case e_waveType::Competitive:
      prefab = Competitive::GetPlanePrefab(n);
      break;
    default:
      prefab = m_planePrefab;
      break;
  }
  if (m_waveType == e_waveType::Practice) PrunePracticePlanes();
  if (static_cast<int>(m_planes.size()) > PlaneCount()) return skip();
  if (!prefab) {
    GUIDebug::LogError("Wave {0}: no template for plane # {1}; it is skipped", {m_index, n});
    return skip();
  }
  engine::SpawnPool* pool = EnemyPlaneMgr::Pool();
  if (!pool) {
    GUIDebug::LogError("Wave {0}: no plane pool for plane # {1}; it is skipped", {m_index, n});
    return skip();
  }
  const engine::Vector3 start = GetStartPoint();
  // Half a turn about y makes the plane face -z, towards the guns, which look along +z.
  engine::GameObject* copy = pool->Spawn(prefab, start, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
  EnemyPlane* plane = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
  if (!plane) {
    GUIDebug::LogError("Wave {0}: template {1} has no EnemyPlane; plane # {2} is skipped",
                       {m_index, prefab->Path(), n});
    // With no EnemyPlane to call DespawnPlane on, the copy is handed back to the pool directly.
    if (copy) pool->Despawn(*copy);
    return skip();
  }
  plane->LoadSpec();
  if (!plane->HasSpec()) {
    // The table has logged the missing row; a plane without numbers cannot fly.
    GUIDebug::LogError("Wave {0}: no aircraft-table row for {1}; plane # {2} is skipped",
                       {m_index, plane->m_prefabName, n});
    plane->DespawnPlane();
    return skip();
  }
  plane->WeaveSpeed(GetWeaveSpeed(m_index));
  plane->SetWave(shared_from_this());
  // The row must be loaded by now. The product is cut to whole points: a multiplier of 1.5 on 25
  // hit points gives 37, not 37.5.
  plane->m_health =
      static_cast<float>(static_cast<int>(m_healthMultiplier * static_cast<float>(plane->Spec().HitPoints)));
  plane->m_index = n;
  // The pool can hand out the same copy again. Practice lists a plane once; other waves add an
  // entry per launch, so their list length equals the planes that really flew.
  if (m_waveType != e_waveType::Practice ||
      std::find(m_planes.begin(), m_planes.end(), engine::Ref<EnemyPlane>(plane)) == m_planes.end()) {
    m_planes.emplace_back(plane);
  }
  // Raised last, so listeners find the plane listed with its wave, health and index set. Skipped
  // planes never raise it.
  OnPlaneLaunched.Raise(plane);
}

engine::Vector3 Wave::GetStartPoint() {
  switch (m_waveType) {
    case e_waveType::Attack:
    case e_waveType::Competitive: {
      engine::BoxCollider* box = EnemyPlaneMgr::StartBox();
      return box ? EnemyPlaneMgr::GetPointInBox(*box) : engine::Vector3(0.0f, 0.0f, 5000.0f);
    }
    case e_waveType::Ju390:
      return engine::Vector3::Zero();
    default:
      break;
  }
  // Each point is used once before any repeats: with 12 points, the 13th plane finds the list
  // empty and takes the used ones back.
  if (m_bonusStartPoints.empty()) {
    m_bonusStartPoints.swap(m_usedBonusStartPoints);
    m_usedBonusStartPoints.clear();
  }
  if (m_bonusStartPoints.empty()) {
    // A start box too small for a single grid point: fall back on the start box itself.
    GUIDebug::LogWarning("Wave {0}: the bonus grid is empty; planes start in the start box", {m_index});
    engine::BoxCollider* box = EnemyPlaneMgr::StartBox();
    return box ? EnemyPlaneMgr::GetPointInBox(*box) : engine::Vector3(0.0f, 0.0f, 5000.0f);
  }
  const int index = Competitive::Random(0, static_cast<int>(m_bonusStartPoints.size()) - 1);
  const engine::Vector3 point = m_bonusStartPoints[static_cast<std::size_t>(index)];
  m_bonusStartPoints.erase(m_bonusStartPoints.begin() + index);
  m_usedBonusStartPoints.push_back(point);
  return point;
}

void Wave::CreateBonusStartPoints() {
  // Both lists are emptied even when no start box is found, which sends GetStartPoint to its
  // fallback.
  m_bonusStartPoints.clear();
  m_usedBonusStartPoints.clear();
  engine::BoxCollider* box = EnemyPlaneMgr::StartBox();
  if (!box) {
    GUIDebug::Log("Wave.CreateBonusStartPoints error: StartBox: {0} Iteration: {1}", {"null", 0});
    return;
  }
  const bool bombers = m_waveType == e_waveType::Bomber;
  const float spacing = bombers ? 1000.0f : 350.0f;
  const float rowStep = bombers ? 300.0f : 100.0f;
  const float bandLow = bombers ? -200.0f : -50.0f;
  const float bandHigh = bombers ? 100.0f : 50.0f;
  const engine::Bounds bounds = box->GetBounds();
  const engine::Vector3 min = bounds.Min();
  const engine::Vector3 max = bounds.Max();
  // The whole grid lies at one depth, the z of the box's own transform.
  const float z = box->GetTransform().Position().z;
  // Starts up to one spacing left of the box because the loop adds a spacing before using x. With
  // min.x -2000 and spacing 350, the first point falls between -2000 and -1650.
  float x = engine::Random::Range(min.x - spacing, min.x);
  float y = min.y;
  // The limit counts steps, not points, so positions passed over in the empty band use it up too.
  for (int step = 0; step < 101; ++step) {
    x += spacing;
    if (x > max.x) {
      // Each row draws a new offset, so the columns do not line up from row to row.
      x = min.x + engine::Random::Range(0.0f, spacing);
      y += rowStep;
      if (y > max.y) break;
    }
    // Keeps a band around the middle free; rows exactly on its edges stay. For types other than
    // bombers, rows at -200, -100, 0 and 100 lose only the one at 0.
    if (y > bandLow && y < bandHigh) continue;
    m_bonusStartPoints.emplace_back(x, y, z);
  }
}

void Wave::Abort() {
  m_abort = true;
  // Makes the wave count as fully launched. Outside practice, Active() then depends only on planes
  // and rockets still in play, so the planes are despawned before the check below.
  m_launchedPlanes = PlaneCount();
  for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) plane->DespawnPlane();
  EnemyPlaneMgr::CheckWaveState();
}

// --- The template's plane -------------------------------------------------------------------------

EnemyPlane* Wave::GetPlaneInfo(const std::shared_ptr<engine::Template>& prefab) {
  // A template is a file, not an object: its EnemyPlane is read off one prototype copy per
  // template, kept inactive (never woken) below a hidden holder.
  if (!prefab) return nullptr;
  static std::map<std::string, engine::Ref<EnemyPlane>> s_prototypes;
  static engine::Ref<engine::GameObject> s_holder;
  // An entry whose object has since been destroyed counts as missing, and a new prototype replaces
  // it.
  if (auto found = s_prototypes.find(prefab->Path()); found != s_prototypes.end() && found->second) {
    return found->second.Get();
  }
  if (!s_holder) {
    // The holder is switched off before any copy is placed under it; a copy below an active holder
    // would wake and start to behave as a real plane.
    engine::GameObject* holder = engine::GameObject::Create("PlanePrototypes");
    holder->SetActive(false);
    s_holder.Reset(holder);
  }
  engine::GameObject* copy = prefab->Instantiate(&s_holder->GetTransform());
  EnemyPlane* plane = copy ? copy->GetComponentInChildren<EnemyPlane>(true) : nullptr;
  s_prototypes[prefab->Path()] = engine::Ref<EnemyPlane>(plane);
  return plane;
}
