/*
 * Runs the enemy side of a level, from box setup to the end of a wave. InitBoxes fills the box
 * lists that spawn and end points are drawn from. iCreateWave then replaces the plane pool and
 * makes the Wave, and iLaunchWave waits for the world, shows the wave on the HUD and starts that
 * Wave's own launch routine. The Wave must exist by the time iLaunchWave reaches its last step, or
 * nothing is launched. CheckWaveState later tests whether the wave is still active and moves the
 * game state to WaveComplete. Static methods that need the shared state fetch it through
 * Instance() and return an empty or default result when there is no manager.
 */
#include "combat/EnemyPlaneMgr.h"

#include <algorithm>

#include "combat/Competitive.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SingleInstance.h"
#include "foundation/World.h"
#include "online/ExpansionPacks.h"
#include "ui/HUD.h"
#include "ui/HUDMessage.h"
#include "ui/TermCatalog.h"

namespace {

using BoxList = std::vector<engine::Ref<engine::BoxCollider>>;

// The box accessors return references, so without a manager they need an empty list that outlives
// the call; a function-local static gives them one.
const BoxList& NoBoxes() {
  static const BoxList s_none;
  return s_none;
}

// Clears the list before looking for the child, so a world that lacks it ends up with an empty
// list and not with boxes of the world before.
void CollectBoxes(engine::Transform* root, std::string_view child, BoxList& out) {
  out.clear();
  engine::Transform* holder = root ? root->Find(child) : nullptr;
  if (!holder) {
    GUIDebug::LogWarning("EnemyPlaneMgr.InitBoxes: the box root has no {0}", {child});
    return;
  }
  std::vector<engine::BoxCollider*> boxes;
  holder->GetGameObject().GetComponentsInChildren(boxes, true);
  for (engine::BoxCollider* box : boxes) out.emplace_back(box);
}

}  // namespace

// --- Instance -------------------------------------------------------------------------------------

EnemyPlaneMgr* EnemyPlaneMgr::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, true); }

// --- Plane-type table -----------------------------------------------------------------------------

const PlaneDic& EnemyPlaneMgr::StockPlanePrefabNames() {
  using C = EnemyPlane::e_Class;
  // Row order matters. WavePlaneTypes indexes the fighters in this order: index 0 is ME109, 4 is
  // JU88 and 7 is F1M2, so attack wave 2 (index 7) flies F1M2. A fighter inserted above an
  // existing one shifts these indexes; one added after B5N1 does not.
  static const PlaneDic s_stock = {
      {"ME109", C::Fighter}, {"FW190", C::Fighter},  {"BF110", C::Fighter}, {"ME262", C::Fighter}, {"JU88", C::Fighter},
      {"A6M2b", C::Fighter}, {"Ju87B1", C::Fighter}, {"F1M2", C::Fighter},  {"A6M2N", C::Fighter}, {"B5N1", C::Fighter},
      {"HE111", C::Bomber},  {"G4M", C::Bomber},     {"V1", C::Drone},      {"Ju390", C::Static},  {"V2", C::V2},
  };
  return s_stock;
}

// Stock rows come first and pack rows are appended, so switching packs on or off leaves the
// indexes of stock planes unchanged. A name present in both is listed twice.
std::vector<std::string> EnemyPlaneMgr::GetPrefabNamesByClass(EnemyPlane::e_Class type) {
  std::vector<std::string> names;
  for (const auto& [name, planeClass] : StockPlanePrefabNames()) {
    if (planeClass == type) names.push_back(name);
  }
  if (s_includeExpansionPlanes) {
    for (ExpansionPack* pack : ExpansionPacks::AllPacks()) {
      for (const auto& [name, planeClass] : pack->m_planes) {
        if (planeClass == type) names.push_back(name);
      }
    }
  }
  return names;
}

// Uses the same order as GetPrefabNamesByClass but without the class filter, so an index into this
// list is not an index into a class list.
std::vector<std::string> EnemyPlaneMgr::GetPrefabNames() {
  std::vector<std::string> names;
  for (const auto& entry : StockPlanePrefabNames()) names.push_back(entry.first);
  if (s_includeExpansionPlanes) {
    for (ExpansionPack* pack : ExpansionPacks::AllPacks()) {
      for (const auto& entry : pack->m_planes) names.push_back(entry.first);
    }
  }
  return names;
}

std::vector<std::string> EnemyPlaneMgr::FighterPrefabNames() {
  return GetPrefabNamesByClass(EnemyPlane::e_Class::Fighter);
}
std::vector<std::string> EnemyPlaneMgr::BomberPrefabNames() {
  return GetPrefabNamesByClass(EnemyPlane::e_Class::Bomber);
}
std::vector<std::string> EnemyPlaneMgr::DronePrefabNames() { return GetPrefabNamesByClass(EnemyPlane::e_Class::Drone); }
std::vector<std::string> EnemyPlaneMgr::StaticPrefabNames() {
  return GetPrefabNamesByClass(EnemyPlane::e_Class::Static);
}
// The special targets are the planes of class V2; the stock table has one such row, and it
// precedes any from a pack.
std::vector<std::string> EnemyPlaneMgr::SpecialPrefabNames() { return GetPrefabNamesByClass(EnemyPlane::e_Class::V2); }

// A missing template is logged here but still returned as nullptr, so callers must test the result
// before spawning.
std::shared_ptr<engine::Template> EnemyPlaneMgr::LoadPrefab(const std::string& name) {
  std::shared_ptr<engine::Template> prefab = engine::Resources::Load<engine::Template>("Planes/" + name);
  if (!prefab) GUIDebug::LogError("Failed to load prefab for plane {0}", {name});
  return prefab;
}

// --- Spawn boxes ----------------------------------------------------------------------------------

void EnemyPlaneMgr::InitBoxes(engine::Transform* root) {
  EnemyPlaneMgr* manager = Instance();
  if (!manager) return;
  // Emptied first, so that a null root or a world without a StartBox does not keep the box of an
  // earlier world.
  manager->m_startBox.Reset();
  if (engine::Transform* start = root ? root->Find("StartBox") : nullptr) {
    manager->m_startBox.Reset(start->GetGameObject().GetComponent<engine::BoxCollider>());
  }
  // Tests the collider and not the child, so a StartBox child that carries no BoxCollider is
  // reported as well.
  if (!manager->m_startBox) GUIDebug::LogWarning("EnemyPlaneMgr.InitBoxes: the box root has no {0}", {"StartBox"});
  CollectBoxes(root, "AttackBoxes", manager->m_attackBoxes);
  CollectBoxes(root, "EndBoxes", manager->m_endBoxes);
  CollectBoxes(root, "BomberEndBoxes", manager->m_bomberEndBoxes);
  CollectBoxes(root, "SpecialSpawnBoxes", manager->m_specialSpawnBoxes);
}

engine::BoxCollider* EnemyPlaneMgr::StartBox() {
  EnemyPlaneMgr* manager = Instance();
  return manager ? manager->m_startBox.Get() : nullptr;
}
const BoxList& EnemyPlaneMgr::AttackBoxes() {
  EnemyPlaneMgr* manager = Instance();
  return manager ? manager->m_attackBoxes : NoBoxes();
}
const BoxList& EnemyPlaneMgr::EndBoxes() {
  EnemyPlaneMgr* manager = Instance();
  return manager ? manager->m_endBoxes : NoBoxes();
}
const BoxList& EnemyPlaneMgr::BomberEndBoxes() {
  EnemyPlaneMgr* manager = Instance();
  return manager ? manager->m_bomberEndBoxes : NoBoxes();
}
const BoxList& EnemyPlaneMgr::SpecialSpawnBoxes() {
  EnemyPlaneMgr* manager = Instance();
  return manager ? manager->m_specialSpawnBoxes : NoBoxes();
}

// The bounds are aligned to the world axes. For a rotated box they are larger than the box itself,
// so a point may lie inside the bounds but outside the box's own shape.
engine::Vector3 EnemyPlaneMgr::GetPointInBox(const engine::BoxCollider& box) {
  const engine::Bounds bounds = box.GetBounds();
  const engine::Vector3 min = bounds.Min();
  const engine::Vector3 max = bounds.Max();
  // Drawn in this order (x, y, z): a seeded game replays the same points.
  const float x = Competitive::Random(min.x, max.x);
  const float y = Competitive::Random(min.y, max.y);
  const float z = Competitive::Random(min.z, max.z);
  return {x, y, z};
}

// A successful call takes four values from Competitive::Random: one for the box, then three for
// the point. An empty list takes none. Changing that count would shift the later draws of a seeded
// game.
engine::Vector3 EnemyPlaneMgr::GetPointInBox(const BoxList& boxes) {
  if (!boxes.empty()) {
    // The arguments are the first and last index: three boxes pass 0 and 2, a single box passes 0
    // and 0.
    const int index = Competitive::Random(0, static_cast<int>(boxes.size()) - 1);
    if (engine::BoxCollider* box = boxes[static_cast<std::size_t>(index)].Get()) return GetPointInBox(*box);
  }
  GUIDebug::LogWarning("EnemyPlaneMgr.GetPointInBox: no box to pick a point in");
  return engine::Vector3::Zero();
}

engine::Vector3 EnemyPlaneMgr::GetEndPoint() { return GetPointInBox(EndBoxes()); }

// --- Waves ----------------------------------------------------------------------------------------

std::shared_ptr<Wave> EnemyPlaneMgr::CurrentWave() {
  // The caller gets a shared pointer, so the Wave stays alive in its hands even if the manager
  // moves on to another one.
  EnemyPlaneMgr* manager = Instance();
  return manager ? manager->m_currentWave : nullptr;
}
// Only swaps the pointer; a wave that is still running is not aborted here, unlike in iCreateWave.
void EnemyPlaneMgr::CurrentWave(std::shared_ptr<Wave> wave) {
  if (EnemyPlaneMgr* manager = Instance()) manager->m_currentWave = std::move(wave);
}
int EnemyPlaneMgr::WaveNumber() {
  EnemyPlaneMgr* manager = Instance();
  // The fallback matches the initial value of m_waveIndex, so callers see wave 1 with or without a
  // manager.
  return manager ? manager->m_waveIndex : 1;
}
void EnemyPlaneMgr::WaveNumber(int value) {
  if (EnemyPlaneMgr* manager = Instance()) manager->m_waveIndex = value;
}
int EnemyPlaneMgr::AttackWaveNumber() { return Wave::WaveNumToAttackWaveNum(WaveNumber()); }
int EnemyPlaneMgr::BonusWaveNum() { return Wave::WaveNumToBonusWaveNum(WaveNumber()); }

// Empty references are skipped, so the result holds no null pointers. The pointers do not own the
// planes, so use them at once instead of keeping them across frames.
std::vector<EnemyPlane*> EnemyPlaneMgr::AllEnemyPlanes() {
  std::vector<EnemyPlane*> planes;
  EnemyPlaneMgr* manager = Instance();
  if (!manager) return planes;
  if (manager->m_currentWave) {
    for (const auto& plane : manager->m_currentWave->m_planes) {
      if (plane) planes.push_back(plane.Get());
    }
  }
  for (const auto& special : manager->m_currentSpecials) {
    if (special) planes.push_back(special.Get());
  }
  return planes;
}

// Clears only the two lists; the wave number, the current wave, the boxes and the pool keep their
// values.
void EnemyPlaneMgr::Init() {
  if (EnemyPlaneMgr* manager = Instance()) {
    manager->m_currentSpecials.clear();
    manager->m_rockets.clear();
  }
}

engine::Routine EnemyPlaneMgr::iCreateWave() {
  // The aborted wave stays in m_currentWave through both frame waits below, until the new one
  // replaces it.
  if (m_currentWave) m_currentWave->Abort();
  DeletePool();
  co_await engine::NextFrame();
  CreatePool();
  co_await engine::NextFrame();
  // The wave number is read here, after two frames, so a WaveNumber set while this routine waits
  // still decides which wave is made.
  m_currentWave = std::make_shared<Wave>(m_waveIndex);
}

void EnemyPlaneMgr::LaunchWave() {
  if (EnemyPlaneMgr* manager = Instance()) manager->StartRoutine(manager->iLaunchWave());
}

engine::Routine EnemyPlaneMgr::iLaunchWave() {
  // Leaves before anything is reset. Without a settings object, waves count as enabled.
  if (GameSettings* settings = GameSettings::Instance(); settings && !settings->m_enableWaves) co_return;
  const Wave::e_waveType type =
      GameSettings::CompetitiveOrBlitzMode() ? Wave::e_waveType::Competitive : Wave::GetType(m_waveIndex);
  Scorecard::ResetLevelTotals();
  m_currentSpecials.clear();
  m_rockets.clear();
  // A spawner left from the previous wave would otherwise run beside the new one and double the
  // rate of specials.
  StopSpecialSpawner();

  while (World::State != World::e_State::Ready) co_await engine::NextFrame();

  // Any type other than Attack and Competitive counts as a bonus wave, so a newly added wave type
  // gets the bonus banner and numbering unless it is excluded here.
  const bool bonus = type != Wave::e_waveType::Attack && type != Wave::e_waveType::Competitive;
  if (!GameSettings::PracticeMode()) {
    if (type == Wave::e_waveType::Competitive) {
      HUDMessage::Show("");
    } else if (bonus) {
      HUDMessage::Show(TermCatalog::Translate("HUD/BonusWave") + "\n" + std::to_string(BonusWaveNum()));
    } else {
      HUDMessage::Show(TermCatalog::Translate("HUD/Wave") + "\n" + std::to_string(m_waveIndex));
    }
  }
  // Practice mode skips the banner but not this wait, so the launch timing is the same in both.
  co_await engine::WaitForSeconds(3.0f);

  HUD::ShowWave();
  if (type != Wave::e_waveType::Competitive) {
    if (bonus) {
      HUD::SetWave(BonusWaveNum(), true);
    } else {
      HUD::SetWave(m_waveIndex, false);
      // iSpawnSpecial tests for InCombat before its first wait, so the game must already be in
      // that state when the routine first runs, or this wave gets no specials.
      if (Wave::IncludeSpecial(m_waveIndex)) m_specialSpawnRoutine = StartRoutine(iSpawnSpecial());
    }
  }
  // The game may have ended during the waits above. No planes are launched then, and a special
  // spawner started just before ends itself at its next state test.
  if (GameState::State() == e_GameState::GameOver) co_return;

  std::shared_ptr<Wave> wave = m_currentWave;
  if (!wave) {
    GUIDebug::LogError("EnemyPlaneMgr.iLaunchWave: wave {0} was never created", {m_waveIndex});
    co_return;
  }
  GUIDebug::Log("Launch {0} wave {1} Difficulty: {2} Failed Attempts: {3} TimeBetweenPlanes: {4} - {5}",
                {Wave::TypeName(type), m_waveIndex, wave->m_difficulty, Player::FailedAttempts(),
                 wave->m_timeBetweenPlanes.y, wave->m_timeBetweenPlanes.x});
  StartRoutine(wave->LaunchPlanes());
}

// Cancels a pending check and starts a new one, so a burst of changes leads to a single check.
// Calls at 0 and 0.6 seconds give one check, at 1.6 seconds.
void EnemyPlaneMgr::CheckWaveState() {
  EnemyPlaneMgr* manager = Instance();
  if (!manager) return;
  if (manager->m_waveStateCheckCoroutine) manager->StopRoutine(manager->m_waveStateCheckCoroutine);
  manager->m_waveStateCheckCoroutine = manager->StartRoutine(manager->iCheckWaveState());
}

engine::Routine EnemyPlaneMgr::iCheckWaveState() {
  co_await engine::WaitForSeconds(1.0f);
  std::shared_ptr<Wave> wave = m_currentWave;
  // The wave may have been replaced or aborted during the wait, so it is read again only now; an
  // aborted wave must not count as completed.
  if (GameState::InGame() && wave && !wave->m_abort && !wave->Active()) {
    // Update keeps adding to m_time during the one-second wait while the state is InCombat, so a
    // wave whose last change came at 40 seconds is recorded as about 41.
    wave->m_duration = wave->m_time;
    GUIDebug::Log("Wave finished in {0} seconds.", {wave->m_duration});
    GameState::State(e_GameState::WaveComplete);
    StopSpecialSpawner();
  }
  co_await engine::NextFrame();
}

void EnemyPlaneMgr::EndGame() {
  if (std::shared_ptr<Wave> wave = CurrentWave()) wave->Abort();
}

// --- Specials and rockets -------------------------------------------------------------------------

void EnemyPlaneMgr::StopSpecialSpawner() {
  if (m_specialSpawnRoutine) StopRoutine(m_specialSpawnRoutine);
  // Clearing the handle makes a second call harmless; both iLaunchWave and iCheckWaveState call
  // this.
  m_specialSpawnRoutine = {};
}

// Waits before each launch, so specials come 45 and 90 seconds after the routine starts, not at
// once.
engine::Routine EnemyPlaneMgr::iSpawnSpecial() {
  while (GameState::State() == e_GameState::InCombat) {
    co_await engine::WaitForSeconds(c_specialFrequency);
    // Combat may have ended during the long wait, so the state is tested again before anything is
    // spawned.
    if (GameState::State() != e_GameState::InCombat) break;
    SpawnSpecial();
  }
}

void EnemyPlaneMgr::SpawnSpecial() {
  EnemyPlaneMgr* manager = Instance();
  // Without a usable first box there is no special at all; this keeps GetPointInBox from placing
  // one at the origin when the list is empty.
  if (!manager || manager->m_specialSpawnBoxes.empty() || !manager->m_specialSpawnBoxes.front()) return;
  const engine::Vector3 point = GetPointInBox(manager->m_specialSpawnBoxes);
  const std::vector<std::string> names = SpecialPrefabNames();
  if (names.empty()) return;
  std::shared_ptr<engine::Template> prefab = LoadPrefab(names.front());
  engine::SpawnPool* pool = Pool();
  if (!prefab || !pool) return;
  engine::GameObject* copy = pool->Spawn(prefab, point, engine::Quaternion::Identity());
  EnemyPlane* special = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
  if (!special) {
    GUIDebug::LogError("EnemyPlaneMgr.SpawnSpecial: template {0} has no EnemyPlane", {prefab->Path()});
    // Without an EnemyPlane the copy could not be listed or tracked, so it goes straight back to
    // the pool.
    if (copy) pool->Despawn(*copy);
    return;
  }
  // Specials launched in earlier waves that went back to the pool are dropped from the list.
  std::erase_if(manager->m_currentSpecials, [](const engine::Ref<EnemyPlane>& plane) { return !plane; });
  // The pool may hand out a copy that is still listed from an earlier launch. Listing it twice
  // would make AllEnemyPlanes return it twice.
  if (std::find(manager->m_currentSpecials.begin(), manager->m_currentSpecials.end(),
                engine::Ref<EnemyPlane>(special)) == manager->m_currentSpecials.end()) {
    manager->m_currentSpecials.emplace_back(special);
  }
}

void EnemyPlaneMgr::AddRocket(engine::GameObject& rocket) {
  EnemyPlaneMgr* manager = Instance();
  if (!manager) return;
  // Dead entries are dropped only when a rocket is added, so readers of Rockets() must expect
  // empty references in between.
  std::erase_if(manager->m_rockets, [](const engine::Ref<engine::GameObject>& r) { return !r; });
  engine::Ref<engine::GameObject> ref(&rocket);
  if (std::find(manager->m_rockets.begin(), manager->m_rockets.end(), ref) == manager->m_rockets.end()) {
    manager->m_rockets.push_back(ref);
  }
}

// --- Pool -----------------------------------------------------------------------------------------

engine::SpawnPool* EnemyPlaneMgr::GetPool() {
  if (!m_pool || !engine::PoolManager::HasCurrent()) return nullptr;
  engine::SpawnPool* registered = engine::PoolManager::Current().Get(c_PoolName);
  // The pool counts as live only if the one registered under the name is the one this manager
  // made; another pool of that name gives nullptr, and DeletePool leaves it alone.
  return registered == m_pool.Get() ? registered : nullptr;
}

void EnemyPlaneMgr::DeletePool() {
  if (GetPool()) engine::PoolManager::Current().Destroy(c_PoolName);
  m_pool.Reset();
  // Runs after the pool is destroyed, so that assets only its copies were using can be released.
  if (engine::Engine::HasCurrent()) engine::Resources::Current().UnloadUnusedAssets();
}

void EnemyPlaneMgr::CreatePool() {
  if (GetPool()) return;
  m_pool.Reset(engine::PoolManager::Current().Create(c_PoolName));
}

// Creates the pool on first use and reads it back through GetPool, so callers get either a
// registered pool or nullptr.
engine::SpawnPool* EnemyPlaneMgr::Pool() {
  EnemyPlaneMgr* manager = Instance();
  if (!manager) return nullptr;
  if (!manager->GetPool()) manager->CreatePool();
  return manager->GetPool();
}

// --- Component ------------------------------------------------------------------------------------

void EnemyPlaneMgr::Awake() {
  // The first manager to wake stays the shared instance; a later one does not replace it.
  if (!instance) instance.Reset(this);
}

void EnemyPlaneMgr::Update() {
  // Time counts only during combat, so the duration taken from m_time leaves out frames spent in
  // other states.
  if (m_currentWave && GameState::State() == e_GameState::InCombat) m_currentWave->m_time += engine::Time::DeltaTime();
}

void EnemyPlaneMgr::OnDestroy() {
  // The wave's planes and the pool go with the scene; the wave object must not outlive them
  // holding stale state.
  m_currentWave.reset();
}

void EnemyPlaneMgr::RegisterType() {
  engine::TypeRegistry::Register<EnemyPlaneMgr>("EnemyPlaneMgr")
      .Base<engine::Component>()
      .Field("m_waveIndex", &EnemyPlaneMgr::m_waveIndex);
}
