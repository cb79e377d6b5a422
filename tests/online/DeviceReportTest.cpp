// The device id and the device report. Through the whole game, headless, pointed at the
// loopback score server by a Settings.json in its data folder: the first launch posts one
// "devices" insert with its eight fields and the right key, the next launch posts none, and a
// report the server refused is sent again at the launch after; the stored id reads back the same
// and opens only with the device-file password. On the client alone: ids come from the system's
// generator, a malformed or unreadable stored id is replaced, and a report whose connection
// check fails is not marked as sent, whatever an earlier request left in the shared answer.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameLaunchFixture.h"
#include "ScoreServerFixture.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/TaggedFile.h"
#include "foundation/BuildInfo.h"

namespace {

using engine::StorageSettings;
using engine::TaggedFile;
using Route = test::LoopbackServer::Route;

// --- The game's launches -------------------------------------------------------------------------

// Each launch runs the program to its main menu and until its requests are done.
class DeviceReportLaunchTest : public test::GameLaunchTest {};

TEST_F(DeviceReportLaunchTest, TheFirstLaunchReportsTheDeviceOnceAndLaterLaunchesNever) {
  m_scoreServer.Server().SetRoute(test::c_InsertPath, Route::Answer(200, "Success: 1"));
  Launch();
  auto inserts = m_scoreServer.Inserts("devices");
  ASSERT_EQ(inserts.size(), 1u);
  const std::string id = Device::GUID();
  ASSERT_TRUE(Device::IsValidGUID(id)) << id;
  EXPECT_EQ(inserts[0].query, "key=" + engine::Crypto::Md5Hex(id + test::c_TestKey) + "&mode=insert&deviceid=" + id +
                                  "&table=devices&showresult=none");
  const auto fields = test::FormFields(inserts[0].body);
  const std::vector<std::string> names = {"id",           "model",      "platform",   "graphics_hardware",
                                          "graphics_ram", "system_ram", "resolution", "language"};
  ASSERT_EQ(fields.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(fields[i].first, names[i]);
  using engine::DeviceInfo;
  EXPECT_EQ(fields[0].second, id);
  EXPECT_EQ(fields[1].second, DeviceInfo::Model());
  EXPECT_EQ(fields[2].second, "Linux");
  EXPECT_EQ(fields[5].second, std::to_string(DeviceInfo::SystemMemoryMB()));
  EXPECT_EQ(fields[6].second,
            std::to_string(DeviceInfo::ScreenWidth()) + "x" + std::to_string(DeviceInfo::ScreenHeight()));
  EXPECT_EQ(fields[7].second, DeviceInfo::SystemLanguageName());

  // The next launch: the same id, read back from its encrypted entry, and no report.
  Launch();
  EXPECT_EQ(Device::GUID(), id);
  EXPECT_EQ(m_scoreServer.Inserts("devices").size(), 1u);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceInfo"), id);
  // The entry opens only with the device-file password.
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", StorageSettings::Encrypted(test::c_TestDevicePassword)), id);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", StorageSettings::Encrypted(test::c_TestKey)), std::nullopt);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID"), std::nullopt);
}

TEST_F(DeviceReportLaunchTest, AReportTheServerRefusedIsSentAgainAtTheNextLaunch) {
  m_scoreServer.Server().SetRoute(test::c_InsertPath, Route::Answer(200, "Error: table locked"));
  Launch();
  ASSERT_EQ(m_scoreServer.Inserts("devices").size(), 1u);
  EXPECT_FALSE(TaggedFile::EntryExists("DeviceInfo"));

  m_scoreServer.Server().SetRoute(test::c_InsertPath, Route::Answer(200, "Success: 1"));
  Launch();
  ASSERT_EQ(m_scoreServer.Inserts("devices").size(), 2u);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceInfo"), Device::GUID());

  Launch();
  EXPECT_EQ(m_scoreServer.Inserts("devices").size(), 2u);
}

// --- The id and the report on the client alone ---------------------------------------------------

class DeviceTest : public test::ScoreServerTest {
 protected:
  void Report() {
    engine::RoutineHandle report = Database::Instance()->StartRoutine(Device::iSaveToDB());
    ASSERT_TRUE(StepUntil([&] { return !report.IsRunning(); }));
  }
};

TEST_F(DeviceTest, IdsComeFromTheSystemsGeneratorNotTheSeededOne) {
  std::set<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    engine::Random::InitState(1944);  // the shared generator, seeded the same each time
    ids.insert(Device::GenerateGUID());
  }
  EXPECT_EQ(ids.size(), 3u);
  for (const std::string& id : ids) EXPECT_TRUE(Device::IsValidGUID(id)) << id;
  // Many bytes: small ones keep their leading zero, so the text is two digits per byte.
  const std::string many = Device::GenerateGUID(4096);
  EXPECT_EQ(many.size(), 8192u);
  EXPECT_EQ(many.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(DeviceTest, AMalformedOrUnreadableStoredIdIsReplaced) {
  struct Case {
    const char* what;
    std::string stored;
    StorageSettings settings;
  };
  const Case cases[] = {
      {"query text", "0123&table=exceptions", Device::DeviceFileSettings()},
      {"lower case", "0123456789abcdef0123456789abcdef", Device::DeviceFileSettings()},
      {"too short", "0123456789ABCDEF", Device::DeviceFileSettings()},
      {"another password", "0123456789ABCDEF0123456789ABCDEF", StorageSettings::Encrypted("Some-Other-Password-1")},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(TaggedFile::SaveEntry(Device::CachedGUIDname, c.stored, c.settings)) << c.what;
    Device::ClearCachedGUID();
    const std::string id = Device::GUID();
    EXPECT_TRUE(Device::IsValidGUID(id)) << c.what << ": " << id;
    EXPECT_NE(id, c.stored) << c.what;
    EXPECT_EQ(TaggedFile::LoadEntry<std::string>(Device::CachedGUIDname, Device::DeviceFileSettings()), id) << c.what;
  }
  // A good one stays.
  const std::string good = "00A1B2C3D4E5F60718293A4B5C6D7E8F";
  ASSERT_TRUE(TaggedFile::SaveEntry(Device::CachedGUIDname, good, Device::DeviceFileSettings()));
  Device::ClearCachedGUID();
  EXPECT_EQ(Device::GUID(), good);
}

TEST_F(DeviceTest, AReportWhoseCheckFailsIsNotMarkedAsSent) {
  m_scoreServer.Server().SetRoute(test::c_InsertPath, Route::Answer(200, "Success: earlier"));
  engine::RoutineHandle earlier =
      Database::Instance()->StartRoutine(Database::iAddToDB(Database::dbInsertItem("leaderboard", {{"score", 1}})));
  ASSERT_TRUE(StepUntil([&] { return !earlier.IsRunning(); }));
  ASSERT_EQ(Database::LastResults, "Success: earlier");

  m_scoreServer.Server().SetRoute(test::c_CheckPath, Route::Answer(500, ""));
  Report();
  EXPECT_TRUE(m_scoreServer.Inserts("devices").empty());
  EXPECT_FALSE(TaggedFile::EntryExists("DeviceInfo"));

  // The server is back; an older id in the mark does not count either.
  ASSERT_TRUE(TaggedFile::SaveEntry("DeviceInfo", std::string("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF")));
  m_scoreServer.Server().SetRoute(test::c_CheckPath, Route::Answer(200, ""));
  Report();
  EXPECT_EQ(m_scoreServer.Inserts("devices").size(), 1u);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceInfo"), Device::GUID());
}

}  // namespace
