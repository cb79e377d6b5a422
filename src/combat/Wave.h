// Wave: one wave of enemy aircraft in flight, and (as statics) the rules that derive every
// arcade and campaign wave from its number alone — type, aircraft, count, difficulty, health,
// launch gaps, specials, world and power-up slots.
//
// The enemy manager makes one Wave per world load and keeps it as CurrentWave; its launch
// routine spawns the planes one by one from the plane pool with the wave's gaps. The rules
// (WaveRules.cpp) are pure functions of the wave number, the game mode, the difficulty and the
// player's failed attempts.
//
// Contents: e_waveType · rules · construction · launching · state · debug tables · fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/GameSettings.h"

class EnemyPlane;
class Powerup;

class Wave : public std::enable_shared_from_this<Wave> {
 public:
  // Types 1 to 3 are the bonus-wave types.
  enum class e_waveType { Attack = 0, Bomber = 1, Drone = 2, Ju390 = 3, Competitive = 4, Practice = 5 };

  // --- Rules (static; wave numbers count from 1) ----------------------------------------------
  static e_waveType GetType(int waveNum);
  static std::string TypeName(e_waveType type);
  static int WaveNumToAttackWaveNum(int waveNum);
  static int WaveNumToBonusWaveNum(int waveNum);
  static bool IsBonusWave(int waveNum);
  // 0 up to the first wave of rising difficulty, 1 from WaveMaxDifficulty on; campaign games
  // take a wave off per failed attempt.
  static float GetDifficulty(int waveNum);
  static float GetHealthMultiplier(int waveNum);
  static float GetThrottleMultiplier(int waveNum);
  static float GetWeaveSpeed(int waveNum);
  // (first gap, last gap) in seconds.
  static engine::Vector2 GetTimeBetweenPlanes(int waveNum, e_waveType waveType);
  static engine::Vector2 GetTimeBetweenPlanes(int waveNum);
  // Seconds before plane number planeIdx (from 1) is launched.
  static float GetPlaneDelayTime(int planeIdx, int planeCount, const engine::Vector2& timeBetweenPlanes);
  static int GetPlaneCount(int waveNumber);
  // "" for competitive and practice types, and when the list it picks from is empty.
  static std::string GetPlanePrefabName(int waveNum);
  static std::shared_ptr<engine::Template> GetPlanePrefab(int waveNum);
  // The EnemyPlane of the wave's template (or of `prefab`), or nullptr.
  static EnemyPlane* GetPlaneInfo(int waveNum);
  static EnemyPlane* GetPlaneInfo(const std::shared_ptr<engine::Template>& prefab);
  // Waves 1..waveNum flying the same template as waveNum (at least 1).
  static int GetPlaneAppearanceCount(int waveNum);
  int GetPlaneAppearanceCount() const { return GetPlaneAppearanceCount(m_index); }
  // The first wave after the current one (up to 9,999) that flies `name`; 0 when none.
  static int GetNextPlaneAppearance(const std::string& name);
  static int GetStartWave();
  static int GetStartWave(int difficulty);
  static int GetWorldIndex(int waveNum);  // 1-based
  static std::string GetWorldName(int waveNum);
  static bool IncludeSpecial(int waveNum);
  static int GetPowerupCount(int waveNum);
  static bool AwardPowerup(int waveNum);
  // The power-up whose slot opens at this wave, or nullptr.
  static Powerup* GetPowerupUnlock(int waveNum);

  // The row values the count and gap rules scale by (1 without a template or row).
  static float TimingMultiplier(int waveNum);
  static float CountMultiplier(int waveNum);

  // --- Construction ---------------------------------------------------------------------------
  explicit Wave(int number);

  // --- Launching ------------------------------------------------------------------------------
  // Launches the planes; run on the enemy manager's object, so stopping its routines stops it.
  engine::Routine LaunchPlanes();
  engine::Routine iDelayNextPlane(int planeIdx);
  void LaunchPlane();
  engine::Vector3 GetStartPoint();
  void CreateBonusStartPoints();
  // Ends the wave at once: nothing more is launched and every plane goes back to the pool.
  void Abort();

  // --- State ----------------------------------------------------------------------------------
  // Neither Attack nor Competitive (Practice is a bonus wave here: it starts on the grid).
  bool Bonus() const;
  // The first plane launched, or nullptr.
  EnemyPlane* PlaneType() const;
  int PlaneCount() const;
  bool Active() const;
  e_waveType Type() const { return m_waveType; }

  // Raised after each plane is launched and set up; listeners may change its row copy and health.
  static inline engine::Event<EnemyPlane*> OnPlaneLaunched;

  // --- Debug tables ---------------------------------------------------------------------------
  static void DumpWaveInfo();
  static void DumpWaveInfo(e_GameMode gameMode, bool includeExpansions);
  // The tournament edition's table: the match's planes in launch order with their gaps, then
  // the par time, written to "WaveInfo_<mode>.csv" a frame after the match set-up.
  static engine::Routine DumpCompetitiveInfo();
  // The text DumpCompetitiveInfo writes for the match as it is set up now.
  static std::string CompetitiveInfoText();
  // The text DumpWaveInfo writes for the current game mode (tests read it without a file).
  static std::string WaveInfoText();

  // --- Fields ---------------------------------------------------------------------------------
  int m_index = 0;
  // Every plane launched, in launch order. Practice waves keep only the planes still out of the
  // pool, so an endless wave does not grow its list without bound.
  std::vector<engine::Ref<EnemyPlane>> m_planes;
  e_waveType m_waveType = e_waveType::Attack;
  float m_difficulty = 0.0f;
  float m_healthMultiplier = 1.0f;
  engine::Vector2 m_timeBetweenPlanes;
  float m_throttleMult = 1.0f;
  std::shared_ptr<engine::Template> m_planePrefab;
  bool m_abort = false;
  int m_launchedPlanes = 0;
  std::vector<engine::Vector3> m_bonusStartPoints;
  std::vector<engine::Vector3> m_usedBonusStartPoints;
  float m_time = 0.0f;      // combat seconds since the launch began
  float m_duration = 0.0f;  // m_time when the wave was found finished
  bool m_planeKilled = false;
  bool m_specialKilled = false;

 private:
  void PrunePracticePlanes();
};
