// War bonds through whole-game launches on one data folder: the starting bonds of a fresh
// install, kept in the campaign file; the daily award by the engine's test clock (24 h pays 30
// with its popup, 23.99 h and a clock set back pay nothing and keep the time, a daylight-saving
// change is no hour more); legacy award bonds paid once; bonds surviving the deletion of both
// saves and a restart. On the store alone: a record that cannot be written pays nothing, and
// damaged counts read as none.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "GameLaunchFixture.h"
#include "combat/Player.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "foundation/SaveGame.h"
#include "foundation/Stats.h"
#include "online/WarBonds.h"
#include "ui/MenuBondAward.h"

namespace {

using engine::DateTime;
using e_Menu = Menus::e_Menu;

DateTime Utc(int year, int month, int day, int hour, int minute = 0) {
  return *DateTime::FromParts(year, month, day, hour, minute, 0, 0, DateTime::e_Kind::Utc);
}

class WarBondsLaunchTest : public test::GameLaunchTest {
 protected:
  // Offline, so that the fifth launch's promotion panel stays away: the bonds need no server.
  WarBondsLaunchTest() { m_reachable = false; }

  // The campaign file's bond tags, as the next launch reads them.
  std::optional<int> StoredEarned() {
    engine::TaggedFileReader reader(WarBonds::Filename(), GameSettings::EncryptedSaveSettings);
    return reader.Read<int>(WarBonds::c_CoinsEarnedTag);
  }
  std::optional<DateTime> StoredAwardTime() {
    engine::TaggedFileReader reader(WarBonds::DailyBondAwardFile, GameSettings::EncryptedSaveSettings);
    auto stored = reader.Read<std::int64_t>(WarBonds::c_LastLoginAwardTimeTag);
    if (!stored) return std::nullopt;
    EXPECT_NE(static_cast<std::uint64_t>(*stored) >> 63, 0u) << "kept in the local-time form";
    return WarBonds::FromStoredTime(*stored);
  }
  // A launch at `now` that may show the award popup; closes it with OK when it does. Whether it
  // showed, with the amount it showed.
  bool LaunchAt(const DateTime& now, std::string* amount = nullptr) {
    DateTime::SetNowForTests(now);
    Launch({e_Menu::Main, e_Menu::BondAward});
    if (Menus::CurrentMenu != e_Menu::BondAward) return false;
    if (amount) {
      auto* value = Menus::FindObject(e_Menu::BondAward, "text_value");
      *amount = value ? value->GetComponent<engine::Text>()->GetText() : "";
    }
    static_cast<MenuBondAward*>(Menus::GetMenu(e_Menu::BondAward))->OKClicked();
    EXPECT_TRUE(StepUntilSettled({e_Menu::Main})) << "the main menu after the popup";
    return true;
  }
};

TEST_F(WarBondsLaunchTest, TheFirstLaunchGrantsFiftyAndTheDailyAwardComesEveryFullDay) {
  const DateTime start = Utc(2027, 1, 4, 9);
  EXPECT_FALSE(LaunchAt(start));
  EXPECT_EQ(Player::CoinsEarned(), WarBonds::StartingWarBonds);
  EXPECT_EQ(StoredEarned(), WarBonds::StartingWarBonds) << "stored in the campaign file";
  EXPECT_FALSE(engine::TaggedFile::Exists(WarBonds::DailyBondAwardFile, GameSettings::EncryptedSaveSettings))
      << "the first launch is no award check";

  // The second launch: the first check stores the time and pays nothing.
  const DateTime second = start.AddSeconds(3600);
  EXPECT_FALSE(LaunchAt(second));
  EXPECT_EQ(Player::CoinsEarned(), 50);
  EXPECT_EQ(StoredAwardTime(), second);

  struct Case {
    double hoursAfterSecond;
    bool pays;
  };
  // A clock set back and a day not quite over pay nothing and keep the time; a full day pays.
  int earned = 50;
  DateTime lastAward = second;
  for (const Case& c : {Case{-1.0, false}, Case{23.99, false}, Case{24.0, true}, Case{47.0, false}}) {
    SCOPED_TRACE(c.hoursAfterSecond);
    const DateTime now = second.AddSeconds(c.hoursAfterSecond * 3600.0);
    std::string amount;
    EXPECT_EQ(LaunchAt(now, &amount), c.pays);
    if (c.pays) {
      EXPECT_EQ(amount, "30");
      earned += WarBonds::DailyBondAwardCount;
      lastAward = now;
    }
    EXPECT_EQ(Player::CoinsEarned(), earned);
    EXPECT_EQ(StoredEarned(), earned);
    EXPECT_EQ(StoredAwardTime(), lastAward) << "the window runs from the last award";
  }
  EXPECT_EQ(TimesShown(e_Menu::BondAward), 0) << "the last launch had none";
}

TEST_F(WarBondsLaunchTest, LegacyAwardBondsArePaidOnceAndBondsSurviveDeletingBothSaves) {
  DateTime::SetNowForTests(Utc(2027, 1, 4, 9));
  Launch();
  Launch();  // the record now belongs to this device
  ASSERT_EQ(Player::CoinsEarned(), 50);
  {
    engine::TaggedFileWriter writer(WarBonds::DailyBondAwardFile, GameSettings::EncryptedSaveSettings);
    writer.Write(WarBonds::c_UncollectedAwardBondsTag, 12);
    ASSERT_TRUE(writer.Save());
  }
  Launch();
  EXPECT_EQ(Player::CoinsEarned(), 62);
  Launch();
  EXPECT_EQ(Player::CoinsEarned(), 62) << "paid once";

  // Deleting the campaign and the arcade games keeps the bonds in the campaign file.
  for (e_GameMode mode : {e_GameMode::Campaign, e_GameMode::Arcade}) {
    GameSettings::GameMode = mode;
    ASSERT_TRUE(SaveGame::Save());
    ASSERT_TRUE(SaveGame::Delete());
  }
  GameSettings::GameMode = e_GameMode::Arcade;
  Launch();
  EXPECT_EQ(Player::CoinsEarned(), 62);
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Arcade));
}

// A record written by an older build that another device wrote, or a damaged one, pays nothing;
// its time is replaced.
TEST_F(WarBondsLaunchTest, ARecordOfAnotherDeviceIsReplacedAndPaysNothing) {
  const DateTime start = Utc(2027, 1, 4, 9);
  DateTime::SetNowForTests(start);
  Launch();
  {
    engine::TaggedFileWriter writer(WarBonds::DailyBondAwardFile, GameSettings::EncryptedSaveSettings);
    writer.Write(WarBonds::c_DeviceIDTag, "another-device");
    writer.Write(WarBonds::c_LastLoginAwardTimeTag, WarBonds::ToStoredTime(Utc(2020, 1, 1, 0)));
    writer.Write(WarBonds::c_UncollectedAwardBondsTag, 40);
    ASSERT_TRUE(writer.Save());
  }
  EXPECT_FALSE(LaunchAt(start.AddSeconds(60)));
  EXPECT_EQ(Player::CoinsEarned(), 50);
  EXPECT_EQ(StoredAwardTime(), start.AddSeconds(60));
}

// --- The store alone ------------------------------------------------------------------------------

class WarBondsStoreTest : public test::ScoreServerTest {
 protected:
  WarBondsStoreTest() {
    GameSettings::EnsureSettingsLoaded();
    Player::Instance();
    Stats::GamesLaunches(5);
  }
  ~WarBondsStoreTest() override {
    DateTime::SetNowForTests(std::nullopt);
    if (m_tz) {
      setenv("TZ", m_tz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void InZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) m_tz = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  std::optional<std::string> m_tz;
};

// Berlin's clocks go forward on 28 March 2027: noon to noon local is only 23 hours.
TEST_F(WarBondsStoreTest, TheDayIsMeasuredInUniversalTimeAcrossADaylightSavingChange) {
  InZone("Europe/Berlin");
  const DateTime before = Utc(2027, 3, 27, 11);  // 12:00 local
  DateTime::SetNowForTests(before);
  ASSERT_FALSE(WarBonds::CheckDailyLoginBonds(false));
  const int earned = Player::CoinsEarned();
  DateTime::SetNowForTests(Utc(2027, 3, 28, 10));  // 12:00 local again
  EXPECT_FALSE(WarBonds::CheckDailyLoginBonds(false));
  EXPECT_EQ(Player::CoinsEarned(), earned);
  DateTime::SetNowForTests(Utc(2027, 3, 28, 11));
  EXPECT_TRUE(WarBonds::CheckDailyLoginBonds(false));
  EXPECT_EQ(Player::CoinsEarned(), earned + 30);
}

// A record that cannot be written would otherwise keep its old time and pay again at every
// visit. The disk refuses every write here through the file-size limit (which holds for root too).
class NoWrites {
 public:
  NoWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit none = m_old;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoWrites() { setrlimit(RLIMIT_FSIZE, &m_old); }

 private:
  rlimit m_old{};
};

TEST_F(WarBondsStoreTest, AnAwardWhoseRecordCannotBeWrittenIsNotPaid) {
  const DateTime start = Utc(2027, 1, 4, 9);
  DateTime::SetNowForTests(start);
  ASSERT_FALSE(WarBonds::CheckDailyLoginBonds(false));
  const int earned = Player::CoinsEarned();
  DateTime::SetNowForTests(start.AddSeconds(25 * 3600.0));
  {
    NoWrites full;
    for (int visit = 0; visit < 3; ++visit) EXPECT_FALSE(WarBonds::CheckDailyLoginBonds(false)) << visit;
  }
  EXPECT_EQ(Player::CoinsEarned(), earned);
  EXPECT_TRUE(WarBonds::CheckDailyLoginBonds(false)) << "paid once the record can be kept";
  EXPECT_EQ(Player::CoinsEarned(), earned + 30);
  EXPECT_FALSE(WarBonds::CheckDailyLoginBonds(false));
}

TEST_F(WarBondsStoreTest, NegativeCountsFromADamagedFileReadAsNone) {
  {
    engine::TaggedFileWriter writer(WarBonds::Filename(), GameSettings::EncryptedSaveSettings);
    writer.Write(WarBonds::c_CoinsEarnedTag, -500);
    writer.Write(WarBonds::c_CoinsPurchasedTag, -7);
    ASSERT_TRUE(writer.Save());
    engine::TaggedFileWriter record(WarBonds::DailyBondAwardFile, GameSettings::EncryptedSaveSettings);
    record.Write(WarBonds::c_DeviceIDTag, Device::GUID());
    record.Write(WarBonds::c_UncollectedAwardBondsTag, -40);
    ASSERT_TRUE(record.Save());
  }
  ASSERT_TRUE(WarBonds::Load());
  WarBonds::CollectLegacyBonds();
  EXPECT_EQ(Player::CoinsEarned(), 0);
  EXPECT_EQ(Player::CoinsPurchased(), 0);
  Stats::GamesLaunches(-3);
  EXPECT_EQ(Stats::GamesLaunches(), 0);
}

}  // namespace
