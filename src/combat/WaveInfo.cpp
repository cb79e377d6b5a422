// The debug wave tables: every arcade or campaign wave from 1 to 99 as one CSV row, for tuning.
#include <fstream>
#include <vector>

#include "combat/Campaign.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlane.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Ranks.h"
#include "combat/Wave.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/i18n/TextFormat.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/EnumUtils.h"
#include "foundation/GameModeName.h"
#include "foundation/GameSettings.h"

namespace {

// A mode without a file name falls back to its number, so the part of the CSV name that tells
// modes apart is never blank.
std::string ModeName(e_GameMode mode) {
  const std::string_view name = GameModeFileName(mode);
  return name.empty() ? std::to_string(static_cast<int>(mode)) : std::string(name);
}

std::string PowerupTypeName(Powerup::e_Type type) {
  static const char* const c_names[] = {"None",    "FlakAttack",     "WaterCooling", "ExplosiveShells",
                                        "Rockets", "FighterSupport", "RapidFire",    "ShieldBoost"};
  // The unsigned cast turns a negative value into a huge index, so the one bounds test below
  // covers both ends of the table and an unlisted type prints as its number.
  const auto index = static_cast<std::size_t>(type);
  return index < std::size(c_names) ? c_names[index] : std::to_string(static_cast<int>(type));
}

// The wave numbers are written out here rather than asked of GetStartWave, so a change to the
// starting waves has to be repeated in this switch.
const char* StartLabel(int wave) {
  switch (wave) {
    case 1:
      return "Normal";
    case 6:
      return "Hard";
    case 13:
      return "Insane";
    case 21:
      return "Suicidal";
    default:
      return "";
  }
}

void WriteTable(const std::string& file, const std::string& text, const char* who) {
  std::ofstream out(file, std::ios::trunc);
  // If the file could not be opened the stream is already in a failed state and this write does
  // nothing, so the single test after it reports that case as well.
  out << text;
  if (!out) engine::Log::Error(std::string(who) + ": could not write " + file);
}

// Numbers in the general format of the default culture.
std::string General(float value) { return engine::TextFormat::Format("{0}", {value}); }

}  // namespace

Powerup* Wave::GetPowerupUnlock(int waveNum) {
  if (!AwardPowerup(waveNum)) return nullptr;
  const std::vector<Powerup*> powerups = Powerups::powerups();
  // The count is turned into a zero-based index: a count of 3 picks powerups[2]. A count of 0, or
  // one past the end of the list, yields nullptr.
  const int index = GetPowerupCount(waveNum) - 1;
  if (index < 0 || index >= static_cast<int>(powerups.size())) return nullptr;
  return powerups[static_cast<std::size_t>(index)];
}

// Reads the game mode from GameSettings instead of taking it as a parameter, so the caller has to
// set the mode first.
std::string Wave::WaveInfoText() {
  const bool campaign = GameSettings::CampaignMode();
  std::string text =
      "Wave #, Attack Wave #, Start At, World, Wave Type, Plane Type, difficulty, Health Mult, Throttle Mult, Plane "
      "Count, Time Between planes, Weave Speed, Awards Rank, New Powerup, Powerups, Include Special";
  text += campaign ? ", Max Coins, Total Coins\n" : "\n";
  int totalCoins = 0;
  for (int wave = 1; wave <= 99; ++wave) {
    const e_waveType type = GetType(wave);
    const std::string prefab = GetPlanePrefabName(wave);
    // Without a template name or a table row the spec stays empty; the wave still gets its row,
    // with a blank plane name and nothing earned per kill.
    const std::optional<AirplaneSpec> spec = prefab.empty() ? std::nullopt : AirplaneSpec::Get(prefab);
    const int count = GetPlaneCount(wave);
    const engine::Vector2 gaps = GetTimeBetweenPlanes(wave, type);
    const bool special = IncludeSpecial(wave);
    const Powerup* unlock = GetPowerupUnlock(wave);
    text += std::to_string(wave) + ", ";
    // Other wave types leave the cell empty but keep its separator, so the later columns stay in
    // line.
    text += (type == e_waveType::Attack ? std::to_string(WaveNumToAttackWaveNum(wave)) : std::string()) + ", ";
    text += std::string(StartLabel(wave)) + ", ";
    text += GetWorldName(wave) + ", ";
    text += TypeName(type) + ", ";
    text += (spec ? spec->Name : std::string()) + ", ";
    text += General(GetDifficulty(wave)) + ", ";
    text += General(GetHealthMultiplier(wave)) + ", ";
    text += General(GetThrottleMultiplier(wave)) + ", ";
    text += std::to_string(count) + ", ";
    text += engine::TextFormat::Format("{0:N2} to {1:N2}", {gaps.x, gaps.y}) + ", ";
    text += General(GetWeaveSpeed(wave)) + ", ";
    text += Ranks::RankAtWave(wave).Name + ", ";
    text += (unlock ? PowerupTypeName(unlock->m_type) : std::string()) + ", ";
    text += std::to_string(GetPowerupCount(wave)) + ", ";
    text += special ? "Y" : "";
    if (campaign) {
      // Assumes every plane is shot down: 12 planes at 5 bonds each give 60, plus coinsPerSpecial
      // when the wave has a special. The total carries on from row to row.
      const int coins = count * (spec ? spec->BondsPerKill : 0) + (special ? Campaign::coinsPerSpecial : 0);
      totalCoins += coins;
      text += ", " + std::to_string(coins) + ", " + std::to_string(totalCoins) + "\n";
    } else {
      text += ", \n";
    }
  }
  return text;
}

void Wave::DumpWaveInfo(e_GameMode gameMode, bool includeExpansions) {
  // The mode is global and stays set after the call. It has to be set before WaveInfoText runs,
  // which picks its columns by it.
  GameSettings::GameMode = gameMode;
  WriteTable("WaveInfo_" + ModeName(gameMode) + (includeExpansions ? "_packs" : "") + ".csv", WaveInfoText(),
             "Wave.DumpWaveInfo");
}

std::string Wave::CompetitiveInfoText() {
  std::string text = "Plane #, Plane Type, Time Between planes\n";
  const int count = Competitive::PlaneCount();
  const engine::Vector2 gaps = GetTimeBetweenPlanes(0, e_waveType::Competitive);
  for (int number = 1; number <= count; ++number) {
    const std::shared_ptr<engine::Template> prefab = Competitive::GetPlanePrefab(number);
    EnemyPlane* plane = prefab ? GetPlaneInfo(prefab) : nullptr;
    // A match of one plane has no spread of gaps: its only plane takes the first.
    const float t = count > 1 ? static_cast<float>(number - 1) / static_cast<float>(count - 1) : 0.0f;
    // The gap runs in a straight line from the first to the last: with gaps of 4 and 2 seconds and
    // 5 planes, plane 3 has t = 0.5 and gets 3 seconds.
    text += std::to_string(number) + ", " + (plane ? plane->Spec().Name : std::string()) + ", " +
            General(gaps.x + (gaps.y - gaps.x) * t) + "\n";
  }
  text += "\nPar Time: " + General(Competitive::parTime) + "\n";
  return text;
}

engine::Routine Wave::DumpCompetitiveInfo() {
  Competitive::Init();
  // Everything below runs on a later frame, so the table is built from the match as it stands
  // then, not as Init leaves it on return.
  co_await engine::NextFrame();
  GameSettings::GameMode = e_GameMode::Competitive;
  WriteTable("WaveInfo_" + ModeName(e_GameMode::Competitive) + ".csv", CompetitiveInfoText(),
             "Wave.DumpCompetitiveInfo");
}

void Wave::DumpWaveInfo() {
  // The packs' aircraft and worlds are always part of the lists, so both files hold the same.
  for (e_GameMode mode : {e_GameMode::Arcade, e_GameMode::Campaign}) {
    // Each pass writes two files, the second with "_packs" in its name. Campaign comes last, so
    // that is the mode left set afterwards.
    DumpWaveInfo(mode, false);
    DumpWaveInfo(mode, true);
  }
}
