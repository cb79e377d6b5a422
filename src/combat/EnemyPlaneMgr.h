// EnemyPlaneMgr: the single enemy manager of the level — the plane-type table, the spawn boxes
// of the loaded world, the plane pool, the wave number and the current Wave, the special targets
// and the enemy rockets in flight.
//
// It creates each wave when a world has loaded, launches it behind its banner, advances the
// wave's combat time, launches special targets during qualifying waves and decides, one second
// after the last change of any plane's state, whether the wave is over. Its routines run on its
// own object ("EnemyPlaneManager"), so quitting a game stops them all.
//
// Contents: instance · plane-type table · spawn boxes · waves · specials · pool · component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/EnemyPlane.h"
#include "combat/PlaneDic.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

class Wave;

namespace engine {
class BoxCollider;
class GameObject;
class SpawnPool;
class Transform;
}  // namespace engine

class EnemyPlaneMgr : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "EnemyPlaneManager";
  static constexpr const char* c_PoolName = "Pool_EnemyPlanes";
  static constexpr float c_minTimeBetweenAttacks = 3.0f;  // seconds between two attack runs
  static constexpr float c_specialFrequency = 45.0f;      // seconds between special launches

  // --- Instance -------------------------------------------------------------------------------
  // The cached instance; else the one on "EnemyPlaneManager"; else a new object of that name.
  static EnemyPlaneMgr* Instance();

  // --- Plane-type table -----------------------------------------------------------------------
  // The 15 stock models with their class, in table order.
  static const PlaneDic& StockPlanePrefabNames();
  // Fighter-list index of attack waves 1 to 8.
  static constexpr int WavePlaneTypes[8] = {0, 7, 1, 0, 2, 7, 5, 4};
  // Each call builds a new list: stock rows, then each expansion pack's rows.
  static std::vector<std::string> GetPrefabNames();
  static std::vector<std::string> GetPrefabNamesByClass(EnemyPlane::e_Class type);
  static std::vector<std::string> FighterPrefabNames();
  static std::vector<std::string> BomberPrefabNames();
  static std::vector<std::string> DronePrefabNames();
  static std::vector<std::string> StaticPrefabNames();
  static std::vector<std::string> SpecialPrefabNames();
  // Tests switch the expansion packs' rows off to check the stock table on its own.
  static inline bool s_includeExpansionPlanes = true;
  // The template "Planes/" + name; nullptr (and a debug error) when there is none.
  static std::shared_ptr<engine::Template> LoadPrefab(const std::string& name);

  // --- Spawn boxes ----------------------------------------------------------------------------
  // From the world's box root: the box of "StartBox" and every box on and below "AttackBoxes",
  // "EndBoxes", "BomberEndBoxes" and "SpecialSpawnBoxes". A missing child is logged.
  static void InitBoxes(engine::Transform* root);
  static engine::BoxCollider* StartBox();
  static const std::vector<engine::Ref<engine::BoxCollider>>& AttackBoxes();
  static const std::vector<engine::Ref<engine::BoxCollider>>& EndBoxes();
  static const std::vector<engine::Ref<engine::BoxCollider>>& BomberEndBoxes();
  static const std::vector<engine::Ref<engine::BoxCollider>>& SpecialSpawnBoxes();
  // A point drawn on each axis between the box's world-bounds minimum and maximum.
  static engine::Vector3 GetPointInBox(const engine::BoxCollider& box);
  // A point in one of the boxes; the origin (logged) when none of them exists.
  static engine::Vector3 GetPointInBox(const std::vector<engine::Ref<engine::BoxCollider>>& boxes);
  static engine::Vector3 GetEndPoint();

  // --- Waves ----------------------------------------------------------------------------------
  static std::shared_ptr<Wave> CurrentWave();
  static void CurrentWave(std::shared_ptr<Wave> wave);
  static int WaveNumber();
  static void WaveNumber(int value);
  static int AttackWaveNumber();
  static int BonusWaveNum();
  // The current wave's planes, then the current specials (live ones only).
  static std::vector<EnemyPlane*> AllEnemyPlanes();
  // New empty special and rocket lists (each game start).
  static void Init();
  // Aborts the current wave, rebuilds the pool and makes the wave of WaveNumber.
  engine::Routine iCreateWave();
  // Starts iLaunchWave on the manager.
  static void LaunchWave();
  engine::Routine iLaunchWave();
  // Restarts the one-second end-of-wave check.
  static void CheckWaveState();
  // Aborts the current wave, when there is one.
  static void EndGame();

  // Seconds since the level loaded at which the last attack run started (shared by all planes).
  static inline float s_lastAttackTime = 0.0f;

  // --- Specials and rockets -------------------------------------------------------------------
  static void SpawnSpecial();
  engine::Routine iSpawnSpecial();
  const std::vector<engine::Ref<EnemyPlane>>& CurrentSpecials() const { return m_currentSpecials; }
  // An enemy rocket registers itself when it is spawned; the wave stays active while one is.
  static void AddRocket(engine::GameObject& rocket);
  const std::vector<engine::Ref<engine::GameObject>>& Rockets() const { return m_rockets; }

  // --- Pool -----------------------------------------------------------------------------------
  // The plane pool while it is live, else nullptr.
  engine::SpawnPool* GetPool();
  void DeletePool();
  void CreatePool();
  static engine::SpawnPool* Pool();

  // --- Component ----------------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::BoxCollider> m_startBox;
  std::vector<engine::Ref<engine::BoxCollider>> m_attackBoxes;
  std::vector<engine::Ref<engine::BoxCollider>> m_endBoxes;
  std::vector<engine::Ref<engine::BoxCollider>> m_bomberEndBoxes;
  std::vector<engine::Ref<engine::BoxCollider>> m_specialSpawnBoxes;
  std::shared_ptr<Wave> m_currentWave;
  std::vector<engine::Ref<EnemyPlane>> m_currentSpecials;
  std::vector<engine::Ref<engine::GameObject>> m_rockets;
  int m_waveIndex = 1;
  engine::RoutineHandle m_waveStateCheckCoroutine;
  engine::RoutineHandle m_specialSpawnRoutine;

 private:
  engine::Routine iCheckWaveState();
  void StopSpecialSpawner();

  engine::Ref<engine::SpawnPool> m_pool;
  static inline engine::Ref<EnemyPlaneMgr> instance;
};
