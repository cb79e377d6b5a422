// The per-wave rules of Wave: everything an arcade or campaign wave is, derived from its number.
#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/Campaign.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Wave.h"
#include "engine/core/JsonValue.h"
#include "engine/math/Mathf.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/Hardware.h"
#include "foundation/World.h"

namespace {

using engine::Mathf::Lerp;

// The model a template flies as: its EnemyPlane's m_prefabName, read from the template file
// without making a copy; the template's own name when it does not set one.
std::string PrefabNameOf(const engine::Template& prefab) {
  // The first component that holds a string m_prefabName decides, whatever kind of component it
  // is. The fallback is the last part of the path, so "planes/fighters/Abc" gives "Abc".
  const engine::JsonValue& components = prefab.RootNode()["components"];
  if (components.IsArray()) {
    for (const engine::JsonValue& component : components.Items()) {
      const engine::JsonValue& name = component["m_prefabName"];
      if (name.IsString()) return name.AsString();
    }
  }
  const std::string& path = prefab.Path();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The row of the wave's aircraft; none for waves without one (and the table logs a missing row).
std::optional<AirplaneSpec> WaveSpec(int waveNum) {
  // Goes through the wave's template because the table is looked up by the name the plane flies
  // under, which may differ from the template's own.
  const std::shared_ptr<engine::Template> prefab = Wave::GetPlanePrefab(waveNum);
  if (!prefab) return std::nullopt;
  return AirplaneSpec::Get(PrefabNameOf(*prefab));
}

}  // namespace

// --- Numbering ------------------------------------------------------------------------------------

int Wave::WaveNumToBonusWaveNum(int waveNum) {
  // Counts the bonus waves up to and including this one by whole division: with a bonus every 5
  // waves, wave 4 gives 0, wave 5 gives 1 and wave 14 gives 2.
  const int every = GameSettings::BonusLevelEvery;
  return every > 0 ? waveNum / every : 0;
}

// Takes away the bonus waves passed so far, so attack waves are numbered without gaps. With a
// bonus every 5 waves, wave 4 gives 4, wave 5 also gives 4, and wave 6 gives 5.
int Wave::WaveNumToAttackWaveNum(int waveNum) {
  const int every = GameSettings::BonusLevelEvery;
  if (every <= 0) return waveNum;
  return waveNum - static_cast<int>(std::floor(static_cast<float>(waveNum) / static_cast<float>(every)));
}

// A wave is a bonus wave when its number is a positive multiple of BonusLevelEvery. Bonus waves
// cycle through the enum values 1, 2, 3 and back to 1, so renumbering e_waveType changes which
// kind comes when.
Wave::e_waveType Wave::GetType(int waveNum) {
  const int every = GameSettings::BonusLevelEvery;
  if (waveNum <= 0 || every <= 0 || waveNum % every != 0) return e_waveType::Attack;
  const int bonus = WaveNumToBonusWaveNum(waveNum);
  return static_cast<e_waveType>(((bonus - 1) % 3) + 1);
}

// There is no default label, so a compiler can warn when a new type is left out. A value outside
// the enum comes back as its number.
std::string Wave::TypeName(e_waveType type) {
  switch (type) {
    case e_waveType::Attack:
      return "Attack";
    case e_waveType::Bomber:
      return "Bomber";
    case e_waveType::Drone:
      return "Drone";
    case e_waveType::Ju390:
      return "Ju390";
    case e_waveType::Competitive:
      return "Competitive";
    case e_waveType::Practice:
      return "Practice";
  }
  return std::to_string(static_cast<int>(type));
}

bool Wave::IsBonusWave(int waveNum) { return GetType(waveNum) != e_waveType::Attack; }

// --- Difficulty, health, throttle, weave ----------------------------------------------------------

float Wave::GetDifficulty(int waveNum) {
  // In the campaign each failed attempt lowers the wave number used here, so a retry is easier
  // while the real wave number stays the same.
  float wave = static_cast<float>(waveNum);
  if (GameSettings::CampaignMode()) {
    wave -=
        engine::Mathf::Round(Campaign::DifficultyReductionPerFailure * static_cast<float>(Player::FailedAttempts()));
  }
  const float maxDifficulty = GameSettings::WaveMaxDifficulty();
  const float start = GameSettings::WaveStartIncreaseDifficulty;
  // Testing the maximum first also guards the division: past both tests the wave lies strictly
  // between start and maximum. With start 5 and maximum 25, wave 15 gives 10 / 20 = 0.5.
  if (wave >= maxDifficulty) return 1.0f;
  if (wave <= start) return 0.0f;
  return (wave - start) / (maxDifficulty - start);
}

// Health grows only once difficulty has reached its maximum, and uses the real wave number without
// the campaign's reduction.
float Wave::GetHealthMultiplier(int waveNum) {
  float multiplier = 1.0f;
  const float maxDifficulty = GameSettings::WaveMaxDifficulty();
  if (GetType(waveNum) == e_waveType::Attack && static_cast<float>(waveNum) >= maxDifficulty) {
    // The growth counts attack waves, so a bonus wave in between adds nothing. With a bonus every
    // 5 waves, maximum 20 and 0.1 per wave, wave 26 is attack wave 21 against 16, which gives 1.5.
    const int attackWaves = WaveNumToAttackWaveNum(waveNum) - WaveNumToAttackWaveNum(static_cast<int>(maxDifficulty));
    multiplier = 1.0f + GameSettings::HealthIncreasePerWave() * static_cast<float>(attackWaves);
  }
  if (GameSettings::CampaignMode()) multiplier = std::min(multiplier, Campaign::maxHealthMultiplier[1]);
  return multiplier;
}

// Bonus waves keep the plain throttle; attack waves move from 1 towards MaxThrottleOffset with
// difficulty.
float Wave::GetThrottleMultiplier(int waveNum) {
  if (IsBonusWave(waveNum)) return 1.0f;
  return Lerp(1.0f, GameSettings::MaxThrottleOffset, GetDifficulty(waveNum));
}

// Unlike the throttle, this makes no exception for bonus waves.
float Wave::GetWeaveSpeed(int waveNum) {
  return Lerp(GameSettings::WeaveSpeedMin, GameSettings::WeaveSpeedMax, GetDifficulty(waveNum));
}

// --- Launch gaps ----------------------------------------------------------------------------------

engine::Vector2 Wave::GetTimeBetweenPlanes(int waveNum) { return GetTimeBetweenPlanes(waveNum, GetType(waveNum)); }

// The result's x and y are the two ends between which GetPlaneDelayTime blends over the wave, so a
// y above x, as for bombers, means the gaps widen towards the last plane.
engine::Vector2 Wave::GetTimeBetweenPlanes(int waveNum, e_waveType waveType) {
  switch (waveType) {
    case e_waveType::Attack: {
      const float d = GetDifficulty(waveNum);
      const float m = TimingMultiplier(waveNum);
      const engine::Vector2& maxGaps = GameSettings::MaxTimeBetweenPlanes;
      const engine::Vector2& minGaps = GameSettings::MinTimeBetweenPlanes;
      // In the settings x is the value at difficulty 0 and y the one at difficulty 1. With
      // MaxTimeBetweenPlanes {4, 2}, difficulty 0.5 and a multiplier of 1, the result's x is 3.
      return {Lerp(maxGaps.x, maxGaps.y, d) * m, Lerp(minGaps.x, minGaps.y, d) * m};
    }
    case e_waveType::Bomber:
      return {3.5f, 4.0f};
    case e_waveType::Drone:
      return {2.0f, 3.0f};
    case e_waveType::Competitive: {
      const engine::Vector2 match = Competitive::TimeBetweenPlanes();
      // The match's pair is swapped, so its y becomes the early end of the blend and its x the
      // late end.
      return {match.y, match.x};
    }
    case e_waveType::Ju390:
    case e_waveType::Practice:
      break;
  }
  return {0.0f, 0.0f};
}

// Planes count from 1 and the first launches at once. With 5 planes and gaps {2, 3}, plane 2 has
// fraction 0.25 and waits 2.25, and plane 5 waits the full 3.
float Wave::GetPlaneDelayTime(int planeIdx, int planeCount, const engine::Vector2& timeBetweenPlanes) {
  if (planeIdx == 1) return 0.0f;
  // In these modes the plane whose index equals the match's plane count takes the boss time
  // instead of a blended gap.
  if (GameSettings::CompetitiveOrBlitzMode() && planeIdx == Competitive::PlaneCount()) {
    return Competitive::BossLaunchTime();
  }
  // A wave of one plane has no second gap: the fraction is taken as 1 (the last gap).
  const float fraction = planeCount > 1 ? static_cast<float>(planeIdx - 1) / static_cast<float>(planeCount - 1) : 1.0f;
  return Lerp(timeBetweenPlanes.x, timeBetweenPlanes.y, fraction);
}

// --- Counts ---------------------------------------------------------------------------------------

int Wave::GetPlaneCount(int waveNumber) {
  const int bonus = WaveNumToBonusWaveNum(waveNumber);
  switch (GetType(waveNumber)) {
    case e_waveType::Ju390:
      return 1;
    case e_waveType::Drone:
      // Whole division makes the growth uneven: with 4 drones added per step, bonus 2 gives 20,
      // bonus 5 gives 4 * 1 + 20 = 24 and bonus 8 gives 4 * 3 + 20 = 32, up to the cap.
      return std::min(GameSettings::MaxDronesPerWave, GameSettings::AddDronesPerWave() * ((bonus - 2) / 2) + 20);
    case e_waveType::Bomber:
      return std::min(GameSettings::MaxBombersPerWave, GameSettings::AddBombersPerWave() * ((bonus - 1) / 2) + 5);
    default:
      break;
  }
  const int attack = WaveNumToAttackWaveNum(waveNumber);
  const int every = GameSettings::WavesAddPlaneEveryWave();
  const int first = GameSettings::NumPlanesInFirstWave;
  const int add = GameSettings::AddPlanesPerWave;
  int count = 0;
  // Early attack waves add one plane each: with NumPlanesInFirstWave 3, attack wave 1 has 3 planes
  // and attack wave 4 has 6.
  if (attack <= every) {
    count = attack + first - 1;
  } else {
    // Later growth is half of AddPlanesPerWave per attack wave, rounded down. With first 3, every
    // 4 and add 1, attack waves 5, 6 and 7 give 7, 8 and 8.
    count = std::min(GameSettings::MaxFightersPerWave, first + every * add + ((attack - every) * add) / 2);
  }
  // The aircraft's multiplier comes after the cap, and the cast drops the fraction: 7 * 1.5
  // becomes 10. Bonus waves have returned before this point.
  return static_cast<int>(static_cast<float>(count) * CountMultiplier(waveNumber));
}

// A wave without an aircraft row falls back to 1, which leaves the gaps as they are.
float Wave::TimingMultiplier(int waveNum) {
  const std::optional<AirplaneSpec> spec = WaveSpec(waveNum);
  return spec ? spec->TimingMultiplier : 1.0f;
}

float Wave::CountMultiplier(int waveNum) {
  const std::optional<AirplaneSpec> spec = WaveSpec(waveNum);
  return spec ? spec->CountMultiplier : 1.0f;
}

// --- Aircraft -------------------------------------------------------------------------------------

std::string Wave::GetPlanePrefabName(int waveNum) {
  // Clamping keeps a table entry beyond the current list on its last name; an empty list gives an
  // empty name, which GetPlanePrefab turns into null.
  auto pick = [](const std::vector<std::string>& names, int index) -> std::string {
    if (names.empty()) return {};
    return names[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(names.size()) - 1))];
  };
  const int bonus = WaveNumToBonusWaveNum(waveNum);
  switch (GetType(waveNum)) {
    case e_waveType::Attack: {
      const std::vector<std::string> fighters = EnemyPlaneMgr::FighterPrefabNames();
      if (fighters.empty()) return {};
      const int attack = WaveNumToAttackWaveNum(waveNum);
      constexpr int c_tableLength = static_cast<int>(std::size(EnemyPlaneMgr::WavePlaneTypes));
      int index = 0;
      if (attack < 1) {
        index = 0;  // wave numbers below 1 are not flown; the first fighter keeps them in range
      } else if (attack <= c_tableLength) {
        // The table starts at 0 while attack waves start at 1.
        index = EnemyPlaneMgr::WavePlaneTypes[attack - 1];
      } else {
        // Past the table the fighters rotate, starting with the second: with 4 fighters, the first
        // four waves after it use indexes 1, 2, 3 and 0.
        index = (attack - c_tableLength) % static_cast<int>(fighters.size());
      }
      return pick(fighters, index);
    }
    case e_waveType::Bomber: {
      const std::vector<std::string> bombers = EnemyPlaneMgr::BomberPrefabNames();
      if (bombers.empty()) return {};
      // A bonus wave has a bonus number of at least 1, so the remainder cannot be negative.
      return pick(bombers, (bonus - 1) % static_cast<int>(bombers.size()));
    }
    case e_waveType::Drone:
      return pick(EnemyPlaneMgr::DronePrefabNames(), 0);
    case e_waveType::Ju390:
      return pick(EnemyPlaneMgr::StaticPrefabNames(), 0);
    case e_waveType::Competitive:
    case e_waveType::Practice:
      break;
  }
  return {};
}

std::shared_ptr<engine::Template> Wave::GetPlanePrefab(int waveNum) {
  const std::string name = GetPlanePrefabName(waveNum);
  if (name.empty()) return nullptr;
  return EnemyPlaneMgr::LoadPrefab(name);
}

// Counts the waves from 1 to this one that fly the same prefab, this one included. Each step works
// out a name again, so the cost grows with the wave number.
int Wave::GetPlaneAppearanceCount(int waveNum) {
  const std::string name = GetPlanePrefabName(waveNum);
  int count = 0;
  for (int wave = 1; wave <= waveNum; ++wave) count += GetPlanePrefabName(wave) == name ? 1 : 0;
  return std::max(count, 1);
}

// The search starts after the current wave, and 0 means the name does not come up by wave 9999.
int Wave::GetNextPlaneAppearance(const std::string& name) {
  // The fighter list is rebuilt by every name lookup; walking 9,999 waves that way is slow but
  // only the debug overlay asks.
  for (int wave = EnemyPlaneMgr::WaveNumber() + 1; wave <= 9999; ++wave) {
    if (GetPlanePrefabName(wave) == name) return wave;
  }
  return 0;
}

// --- First wave, world, specials, power-ups -------------------------------------------------------

int Wave::GetStartWave() {
  // In debug builds an override above 1 wins over both campaign and difficulty; 0 and 1 leave the
  // normal choice in place.
  if (BuildInfo::Debug()) {
    if (GameSettings* settings = GameSettings::Instance(); settings && settings->m_startWaveOverride > 1) {
      return settings->m_startWaveOverride;
    }
  }
  if (GameSettings::CampaignMode()) return 1;
  return GetStartWave(GameSettings::Difficulty());
}

int Wave::GetStartWave(int difficulty) {
  switch (difficulty) {
    case 2:
      return 6;
    case 3:
      return 13;
    case 4:
      return 21;
    default:
      return 1;
  }
}

// Worlds repeat in order and count from 1: with 4 worlds, wave 4 is in world 4 and wave 5 in world
// 1.
int Wave::GetWorldIndex(int waveNum) {
  const int count = World::Count();
  if (count <= 0 || waveNum < 1) return 1;
  return ((waveNum - 1) % count) + 1;
}

std::string Wave::GetWorldName(int waveNum) {
  int index = GetWorldIndex(waveNum);
  // Low-quality hardware flies the first world in place of a listed one. The list holds numbers
  // from 1, while IndexToName counts from 0.
  if (Hardware::Quality() == Hardware::e_quality::low) {
    const std::vector<int>& hq = World::HQWorlds();
    if (std::find(hq.begin(), hq.end(), index) != hq.end()) index = 1;
  }
  return World::IndexToName(index - 1);
}

// On low quality the name can belong to the first world while the index is still the original one,
// so index 5 is ruled out by number as well as by name.
bool Wave::IncludeSpecial(int waveNum) {
  return GetType(waveNum) == e_waveType::Attack &&
         WaveNumToAttackWaveNum(waveNum) >= GameSettings::SpecialTargetStartWave &&
         GetWorldName(waveNum) == "World01" && GetWorldIndex(waveNum) != 5;
}

int Wave::GetPowerupCount(int waveNum) {
  // With AddPowerupEvery at 2 the count rises on waves 3, 6 and 9, until the slots are full.
  const int every = GameSettings::AddPowerupEvery() + 1;
  return std::min(GameSettings::MaxPowerupSlots(), every > 0 ? waveNum / every : 0);
}

// True just on a wave where the count steps up, so nothing is awarded once the slot limit is
// reached.
bool Wave::AwardPowerup(int waveNum) { return GetPowerupCount(waveNum - 1) < GetPowerupCount(waveNum); }

EnemyPlane* Wave::GetPlaneInfo(int waveNum) { return GetPlaneInfo(GetPlanePrefab(waveNum)); }
