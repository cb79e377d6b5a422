#include "online/WarBonds.h"

#include <algorithm>
#include <utility>

#include "combat/Player.h"
#include "engine/core/Log.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/SaveGame.h"
#include "foundation/Stats.h"
#include "online/Device.h"
#include "ui/MenuBondAward.h"
#include "ui/MenuMain.h"
#include "ui/TermCatalog.h"

using engine::DateTime;
using engine::StorageResult;

namespace {

constexpr std::uint64_t c_LocalMark = std::uint64_t{1} << 63;
constexpr std::uint64_t c_UtcMark = std::uint64_t{1} << 62;
constexpr std::uint64_t c_TicksMask = c_UtcMark - 1;

const engine::StorageSettings& Encrypted() { return GameSettings::EncryptedSaveSettings; }

// Before GameSettings wakes (and after quitting) the encrypting settings are a plain default;
// bonds written with them would reach the disk in plain text, so every write refuses them.
StorageResult RequireEncryption(const std::string& filename) {
  if (Encrypted().encrypt) return StorageResult::Success();
  return StorageResult::Failure("not writing " + filename + ": the save files' encryption is not set up");
}

// A count read from a file: a damaged or edited file can hold a negative one, which would take
// bonds away.
int Count(std::optional<int> value) { return std::max(0, value.value_or(0)); }

// The Player that receives a payment: CoinsEarned ignores a change while none exists, and a
// Player made now reads the stored bonds first, so nothing paid is written over.
Player* Payee() { return Player::Instance(); }

}  // namespace

std::string WarBonds::Filename() {
  static const std::string filename = SaveGame::GetFilename(e_GameMode::Campaign);
  return filename;
}

// --- The bond counts ----------------------------------------------------------------------------

StorageResult WarBonds::Save() {
  const std::string filename = Filename();
  StorageResult result = RequireEncryption(filename);
  if (result) {
    engine::TaggedFileWriter writer(filename, Encrypted());
    writer.Write(c_CoinsEarnedTag, Player::CoinsEarned());
    writer.Write(c_CoinsPurchasedTag, Player::CoinsPurchased());
    result = writer.Save();
  }
  if (!result) engine::Log::Error("Failed to save war bonds: " + result.message);
  return result;
}

bool WarBonds::Load() {
  const std::string filename = Filename();
  if (!engine::TaggedFile::Exists(filename, Encrypted())) {
    GUIDebug::Log("No war bonds file: {0}", {filename});
    return false;
  }
  Player* player = Player::Instance();
  engine::TaggedFileReader reader(filename, Encrypted());
  if (!reader.IsOpen()) {
    engine::Log::Error("Failed to load war bonds file: " + reader.Error());
    return false;
  }
  // Each count as it is read: one read before an error keeps its new value.
  const std::optional<int> earned = reader.Read<int>(c_CoinsEarnedTag);
  if (earned && player) player->m_coinsEarned = Count(earned);
  const std::optional<int> purchased = earned ? reader.Read<int>(c_CoinsPurchasedTag) : std::nullopt;
  if (purchased && player) player->m_coinsPurchased = Count(purchased);
  if (!earned || !purchased) {
    const std::string error = reader.Error().empty() ? "a war-bond tag is missing" : reader.Error();
    engine::Log::Error("Failed to load war bonds file: " + error);
    return false;
  }
  GUIDebug::Log("War Bonds Loaded. Earned: {0} Purchased: {1}", {Player::CoinsEarned(), Player::CoinsPurchased()});
  return true;
}

void WarBonds::GrantStartingBonds() {
  if (Stats::GamesLaunches() > 1) return;
  if (SaveGame::Exists(e_GameMode::Campaign)) return;
  if (!Payee()) return;
  if (Player::CoinsEarned() < StartingWarBonds) Player::CoinsEarned(StartingWarBonds);
}

// --- The daily award ----------------------------------------------------------------------------

std::int64_t WarBonds::ToStoredTime(const DateTime& utc) {
  return static_cast<std::int64_t>(c_LocalMark | (static_cast<std::uint64_t>(utc.Ticks()) & c_TicksMask));
}

DateTime WarBonds::FromStoredTime(std::int64_t stored) {
  const auto bits = static_cast<std::uint64_t>(stored);
  const auto ticks = static_cast<std::int64_t>(bits & c_TicksMask);
  // Marked times carry the UTC instant itself; only an unmarked one needs the local offset.
  if (bits & (c_LocalMark | c_UtcMark)) return DateTime::FromTicks(ticks, DateTime::e_Kind::Utc);
  return DateTime::FromTicks(ticks, DateTime::e_Kind::Local).ToUniversalTime();
}

StorageResult WarBonds::SaveLastLoginTimeFile(std::optional<DateTime> lastAward) {
  StorageResult result = RequireEncryption(DailyBondAwardFile);
  if (result) {
    engine::TaggedFileWriter writer(DailyBondAwardFile, Encrypted());
    writer.Write(c_DeviceIDTag, Device::GUID());
    if (lastAward) writer.Write(c_LastLoginAwardTimeTag, ToStoredTime(lastAward->ToUniversalTime()));
    writer.Write(c_UncollectedAwardBondsTag, 0);
    result = writer.Save();
  }
  if (!result) engine::Log::Error(std::string("Failed to save ") + DailyBondAwardFile + ": " + result.message);
  return result;
}

bool WarBonds::CheckDailyLoginBonds(bool testing) {
  if (Stats::GamesLaunches() < 2) return false;

  const DateTime now = DateTime::UtcNow();
  DateTime last = now;
  if (engine::TaggedFile::Exists(DailyBondAwardFile, Encrypted())) {
    engine::TaggedFileReader reader(DailyBondAwardFile, Encrypted());
    // A record of another device, or one that cannot be read, counts as absent: it is written
    // again with this device's id and the time now, and pays nothing.
    if (reader.Read<std::string>(c_DeviceIDTag) == Device::GUID()) {
      if (std::optional<std::int64_t> stored = reader.Read<std::int64_t>(c_LastLoginAwardTimeTag))
        last = FromStoredTime(*stored);
    }
  }
  if (testing) last = DateTime::FromParts(2017, 5, 1, 0, 0, 0, 0, DateTime::e_Kind::Local)->ToUniversalTime();

  const double hours = now.SecondsSince(last) / 3600.0;
  const bool due = hours >= c_AwardHours;
  // The record first: an award whose time could not be kept would be paid again at every visit.
  const StorageResult saved = SaveLastLoginTimeFile(due ? now : last);
  bool paid = false;
  if (due && saved && Payee()) {
    Player::CoinsEarned(Player::CoinsEarned() + DailyBondAwardCount);
    paid = true;
  }
  GUIDebug::Log("Hours since last login award: {0}", {hours});
  return paid;
}

engine::Routine WarBonds::ShowDailyLoginBondsAward() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  co_await MenuBondAward::iShow(DailyBondAwardCount, TermCatalog::Translate("WarBonds/DailyBondAward"),
                                TermCatalog::Translate("WarBonds/DailyBondAwardInfo"));
  MenuMain::Show();
}

// --- Legacy bonds -------------------------------------------------------------------------------

void WarBonds::CollectLegacyBonds() {
  if (!engine::TaggedFile::Exists(DailyBondAwardFile, Encrypted())) return;
  int bonds = 0;
  {
    engine::TaggedFileReader reader(DailyBondAwardFile, Encrypted());
    if (reader.Read<std::string>(c_DeviceIDTag) != Device::GUID()) return;
    bonds = Count(reader.Read<int>(c_UncollectedAwardBondsTag));
  }
  if (bonds < 1) return;
  // Cleared before paying: a record that kept its count would pay it again at every start.
  if (!SaveLastLoginTimeFile(std::nullopt)) return;
  if (Payee()) Player::CoinsEarned(Player::CoinsEarned() + bonds);
}
