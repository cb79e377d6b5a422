/*
 * Checks the services that connect the game to its surroundings: permissions, tournament match
 * files, settings, device information and opening links. Most of these are reached through static
 * functions or a shared instance, so state set in one test would be seen by the next; tests that
 * change it put it back or clear it at the end. Files are written to temporary folders and then
 * loaded through the real loaders. Errors are checked by capturing the log, and links by swapping
 * in an opener that records them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Config.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PermissionService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/ScriptedPermissionService.h"
#include "engine/platform/TournamentPlatform.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// caller can load the file straight away.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(PermissionServiceTest, TheDesktopGrantsEverything) {
  // Passing null does not leave the service without an instance: Instance() still answers, with
  // the desktop behaviour of granting.
  PermissionService::SetInstance(nullptr);
  EXPECT_TRUE(PermissionService::Instance().IsGranted("android.permission.BLUETOOTH"));
}

TEST(PermissionServiceTest, ScriptedRefusalsAndLateAnswers) {
  auto scripted = std::make_unique<ScriptedPermissionService>();
  // Moving the unique_ptr does not move the object, so this reference stays usable until the
  // instance is replaced at the end of the test.
  ScriptedPermissionService& permissions = *scripted;
  PermissionService::SetInstance(std::move(scripted));
  permissions.Script("android.permission.BLUETOOTH", ScriptedPermissionService::e_Answer::Deny);
  permissions.Script("android.permission.BLUETOOTH_ADMIN", ScriptedPermissionService::e_Answer::Late);

  // The first name has no script and is granted on request. Before its request even that one reads
  // as not granted.
  for (const char* name : {"android.permission.ACCESS_COARSE_LOCATION", "android.permission.BLUETOOTH",
                           "android.permission.BLUETOOTH_ADMIN"}) {
    EXPECT_FALSE(PermissionService::Instance().IsGranted(name)) << name;
    PermissionService::Instance().Request(name);
  }
  EXPECT_TRUE(permissions.IsGranted("android.permission.ACCESS_COARSE_LOCATION"));
  EXPECT_FALSE(permissions.IsGranted("android.permission.BLUETOOTH"));
  EXPECT_FALSE(permissions.IsGranted("android.permission.BLUETOOTH_ADMIN"));
  // A denial counts as answered, so the late permission is the one request still waiting.
  EXPECT_EQ(permissions.PendingCount(), 1u);
  permissions.AnswerPending(true);
  EXPECT_TRUE(permissions.IsGranted("android.permission.BLUETOOTH_ADMIN"));
  // Requests are recorded whatever their answer: one granted, one denied, one late.
  EXPECT_EQ(permissions.Requests().size(), 3u);
  PermissionService::SetInstance(nullptr);
}

class TournamentPlatformTest : public test::HeadlessEngineTest {
 protected:
  TournamentPlatformTest() { GetEngine().AddSystem(std::make_unique<PlatformSystem>()); }
  // The platform is a shared instance, so a match loaded here would otherwise still be present in
  // the next test.
  ~TournamentPlatformTest() override { TournamentPlatform::Instance().Clear(); }
  test::TempFolder m_folder;
};

TEST_F(TournamentPlatformTest, TheMatchFileBecomesTheRuleTable) {
  // Covers the conversions to text: strings stay as they are, false becomes "0", 1.25 and 30 keep
  // their plain form, and the array [1.5, 4] is joined to "1.5,4". The nested object has no text
  // form and is left out of the table.
  WriteFile(m_folder / "match.json", R"({
    "location": "2", "toggle_aim_assist": false, "gun_heat_rate": 1.25, "total_planes": 30,
    "time_between_launches": [1.5, 4], "light_fighter_amount": "80, 20", "vazuva_difficulty": 7,
    "nested": {"not": "a rule"}
  })");
  TournamentPlatform& platform = TournamentPlatform::Instance();
  ASSERT_TRUE(platform.LoadMatchFile(m_folder / "match.json"));
  const TournamentPlatform::MatchRules expected = {
      {"location", "2"},          {"toggle_aim_assist", "0"},         {"gun_heat_rate", "1.25"},
      {"total_planes", "30"},     {"time_between_launches", "1.5,4"}, {"light_fighter_amount", "80, 20"},
      {"vazuva_difficulty", "7"},
  };
  EXPECT_EQ(platform.Rules(), expected);

  std::vector<TournamentPlatform::MatchRules> started;
  platform.matchStarted.Subscribe([&](const TournamentPlatform::MatchRules& rules) { started.push_back(rules); });
  Step();
  EXPECT_TRUE(started.empty());  // the game says when it is ready
  // The request is accepted here, but the test looks for the event after the following step.
  EXPECT_TRUE(platform.RequestMatchStart());
  Step();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].at("gun_heat_rate"), "1.25");
  platform.RequestMatchStart();
  Step(3);
  EXPECT_EQ(started.size(), 1u);  // once per match
}

TEST_F(TournamentPlatformTest, AMissingOrMalformedFileLoadsNoMatch) {
  // Cut off after a comma, with no closing brace, so parsing has to fail.
  WriteFile(m_folder / "broken.json", R"({"location": "2",)");
  test::LogCapture log(LogType::Error);
  TournamentPlatform& platform = TournamentPlatform::Instance();
  EXPECT_FALSE(platform.LoadMatchFile(m_folder / "broken.json"));
  EXPECT_FALSE(platform.LoadMatchFile(m_folder / "missing.json"));
  EXPECT_FALSE(platform.HasMatch());
  EXPECT_FALSE(platform.RequestMatchStart());
  // One error for each failed load. Asking to start without a match returns false and adds no
  // third.
  EXPECT_EQ(log.Messages().size(), 2u);
}

// The file is outside input: one far larger than any rule table is refused before it is read whole.
TEST_F(TournamentPlatformTest, AFileFarLargerThanARuleTableIsRefused) {
  // The content is well-formed JSON of slightly more than 70000 characters, so its size is the
  // reason left for refusing it.
  WriteFile(m_folder / "huge.json", R"({"location": "2", "padding": ")" + std::string(70000, 'x') + R"("})");
  test::LogCapture log(LogType::Error);
  TournamentPlatform& platform = TournamentPlatform::Instance();
  EXPECT_FALSE(platform.LoadMatchFile(m_folder / "huge.json"));
  EXPECT_FALSE(platform.HasMatch());
  EXPECT_TRUE(log.Contains("larger than"));
}

TEST(ConfigTest, TheDataFolderFileOverridesTheAssetsAndSecretsStayOutOfTheLog) {
  test::TempFolder assets;
  test::TempFolder data;
  // The two folders are laid out differently: the assets keep the file under Config, the data
  // folder has it at the top.
  std::filesystem::create_directories(assets / "Config");
  // The leading comment line is part of the test, since plain JSON does not allow it and the
  // loader has to accept it. Retries is a number here and is read back as the text "3".
  WriteFile(assets / "Config/Settings.json", R"(// development values
    {"ScoreServerHost": "scores.brackwing.invalid", "ScoreServerKey": "DevKey-Brackwing", "Retries": 3})");
  WriteFile(data / "Settings.json", R"({"ScoreServerKey": "Pr0ductionKey!!!"})");
  // Capturing starts before the load, so messages written while the files are read are searched as
  // well.
  test::LogCapture log(LogType::Log);
  Config::Clear();
  Config::LoadDefaults(assets.Path(), data.Path());

  EXPECT_EQ(Config::Get("ScoreServerHost"), "scores.brackwing.invalid");
  EXPECT_EQ(Config::Get("ScoreServerKey"), "Pr0ductionKey!!!");
  EXPECT_EQ(Config::Get("Retries"), "3");
  EXPECT_EQ(Config::Get("AdvertGameId"), "");
  // Asked again on purpose: a missing setting is looked up three times in total, and the count
  // below expects a single message about it.
  EXPECT_EQ(Config::Get("AdvertGameId"), "");
  EXPECT_EQ(Config::Get("AdvertGameId", "fallback"), "fallback");
  std::size_t missing = 0;
  for (auto& message : log.Messages()) {
    EXPECT_EQ(message.find("Pr0ductionKey"), std::string::npos) << message;
    EXPECT_EQ(message.find("DevKey"), std::string::npos) << message;
    missing += message.find("'AdvertGameId'") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(missing, 1u);
  Config::Clear();
}

TEST(ConfigTest, TheGameShipsEverySettingItNeeds) {
  Config::Clear();
  // The path climbs out of the test assets to the settings file the game itself uses, so a setting
  // removed there fails here.
  ASSERT_TRUE(Config::LoadFile(std::string(BRACKWING_TEST_ASSETS) + "/../../assets/Config/Settings.json"));
  for (const char* name : {"ScoreServerHost", "ScoreServerKey", "DeviceFilePassword", "AdvertGameId", "StoreLink",
                           "OtherGameStoreLink", "WebSiteLink", "FeedbackMailAddress"}) {
    EXPECT_FALSE(Config::Get(name, "").empty()) << name;
  }
  // Comparing lengths means that a failure prints a number and not the setting.
  EXPECT_EQ(Config::Get("ScoreServerKey").size(), 16u);
  EXPECT_EQ(Config::Get("DeviceFilePassword").size(), 21u);
  Config::Clear();
}

TEST(DeviceInfoTest, LanguageFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* code;
    const char* name;
  };
  // The code is what stands before the first underscore, dot or at sign: "pt_BR.utf8@x" gives
  // "pt". "C" and "POSIX" name no language and fall back to English, while "tlh" is passed through
  // as a code although it has no name in the table.
  const Case cases[] = {{"de_DE.UTF-8", "de", "German"},      {"en_GB", "en", "English"},
                        {"pt_BR.utf8@x", "pt", "Portuguese"}, {"C", "en", "English"},
                        {"POSIX", "en", "English"},           {"C.UTF-8", "en", "English"},
                        {"tlh_QO", "tlh", "Unknown"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceInfo::LanguageCodeOfLocale(c.locale), c.code) << c.locale;
    EXPECT_EQ(DeviceInfo::LanguageNameOf(DeviceInfo::LanguageCodeOfLocale(c.locale)), c.name) << c.locale;
  }
}

TEST(DeviceInfoTest, DescribesThisMachine) {
  EXPECT_FALSE(DeviceInfo::Model().empty());
  EXPECT_EQ(DeviceInfo::PlatformName(), "Linux");
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(DeviceInfo::OperatingSystem().rfind("Linux ", 0), 0u) << DeviceInfo::OperatingSystem();
  EXPECT_GT(DeviceInfo::SystemMemoryMB(), 0);
  EXPECT_EQ(DeviceInfo::ProductName(), "Brackwing");
  EXPECT_FALSE(DeviceInfo::Version().empty());
  EXPECT_FALSE(DeviceInfo::IsDevelopmentEnvironment());
  // Graphics details are handed in from outside and read back unchanged, so the test needs no
  // graphics device.
  DeviceInfo::SetGraphicsDevice("Mesa", "llvmpipe", "4.5", 512);
  EXPECT_EQ(DeviceInfo::GraphicsDeviceName(), "llvmpipe");
  EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 512);
}

TEST(PlatformTest, OnlyHttpsAndMailLinksAreOpened) {
  std::vector<std::string> opened;
  // Replaces the real opener, so no browser starts and the list shows exactly which links got
  // through. It returns true, which leaves a false result to the check made before it.
  Platform::SetUrlOpenerForTests([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme is compared without regard to case and must stand at the very start. An https link
  // without a host is refused, and so is one containing a line break.
  const Case cases[] = {{"https://example.com/brackwing/store", true},
                        {"HTTPS://example.com/", true},
                        {"mailto:feedback@example.com?subject=Brackwing&body=Model%3A%20PC", true},
                        {"http://example.com/", false},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"https://", false},
                        {"https://example.com/\n; rm -rf ~", false},
                        {"xdg-open https://example.com", false}};
  for (const Case& c : cases) EXPECT_EQ(Platform::OpenUrl(c.url), c.opens) << c.url;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/brackwing/store", "HTTPS://example.com/",
                                              "mailto:feedback@example.com?subject=Brackwing&body=Model%3A%20PC"}));
  // The opener captures a local vector by reference and must not outlive it.
  Platform::SetUrlOpenerForTests(nullptr);
}

}  // namespace
