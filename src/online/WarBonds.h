// WarBonds: the store of the player's war bonds — the two counts of Player (earned and
// purchased) kept as "CoinsEarned" and "CoinsPurchased" in the campaign save file — the starting
// grant of a fresh install, the daily award of 30 bonds once 24 hours have passed since the last
// one, and award bonds that older builds left uncollected in the daily-award record
// "CampaignInfo". Statics only; nothing holds state here between calls.
//
// The daily-award record writes before it pays: a record that cannot be written pays nothing,
// so a full or read-only disk cannot hand out the award again at every visit. The 24 hours are
// measured between UTC instants, so a change of daylight-saving time neither pays an hour early
// nor holds the award an hour late.
//
// Contents: constants · the bond counts · the daily award · legacy bonds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/storage/StorageResult.h"

class WarBonds {
 public:
  // --- Constants ------------------------------------------------------------------------------
  static constexpr int StartingWarBonds = 50;
  static constexpr int DailyBondAwardCount = 30;
  static constexpr const char* DailyBondAwardFile = "CampaignInfo";
  static constexpr double c_AwardHours = 24.0;
  // The rows of the war-bond screen; row 0 is the reward of one rewarded advert.
  static inline const std::vector<int> buyBondAmounts = {30};
  // The campaign save file, which also holds the bonds ("SaveGameCampaign").
  static std::string Filename();

  // Tags of the campaign save file and of "CampaignInfo".
  static constexpr const char* c_CoinsEarnedTag = "CoinsEarned";
  static constexpr const char* c_CoinsPurchasedTag = "CoinsPurchased";
  static constexpr const char* c_DeviceIDTag = "DeviceID";
  static constexpr const char* c_LastLoginAwardTimeTag = "LastLoginAwardTime";
  static constexpr const char* c_UncollectedAwardBondsTag = "UncollectedAwardBonds";

  // --- The bond counts ------------------------------------------------------------------------
  // Writes both counts into the campaign save file, keeping its other tags. A failure is logged
  // and answered; the old file is then intact.
  static engine::StorageResult Save();
  // Reads both counts straight into Player (no change event). False, logged, when the file is
  // missing or cannot be read; the counts then stay as they were. A negative count (a damaged
  // file) reads as 0.
  static bool Load();
  // The first launch with no campaign save file: at least 50 earned bonds.
  static void GrantStartingBonds();

  // --- The daily award ------------------------------------------------------------------------
  // From the second launch on: pays 30 earned bonds when 24 hours or more have passed since the
  // last award (testing: always), and keeps the award time in "CampaignInfo". True when paid.
  static bool CheckDailyLoginBonds(bool testing);
  // Rewrites "CampaignInfo" with this device's id, the award time (unchanged without one) and no
  // uncollected bonds.
  static engine::StorageResult SaveLastLoginTimeFile(std::optional<engine::DateTime> lastAward);
  // The award popup, then the main menu (runs on the screen manager).
  static engine::Routine ShowDailyLoginBondsAward();

  // The stored form of an award time: the local-time mark in the top bit and the UTC instant in
  // 100-nanosecond ticks below, as the platform's 64-bit date form keeps a local time.
  static std::int64_t ToStoredTime(const engine::DateTime& utc);
  // The UTC instant of a stored time (an unmarked one counts as local).
  static engine::DateTime FromStoredTime(std::int64_t stored);

  // --- Legacy bonds ---------------------------------------------------------------------------
  // Pays the "UncollectedAwardBonds" of this device's record once: the record is set to 0 first,
  // and only a record that was rewritten pays.
  static void CollectLegacyBonds();
};
