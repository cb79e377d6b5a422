// The score-server client through the real HTTP client against the loopback server: the
// connection check by status (and without a request when the network is unreachable), the
// insert's address, key and form on the wire, the answer kinds, each request's own answer while
// the shared one holds the last, nothing shared left over from a request that was never sent,
// the 5 s and 15 s time-outs on the engine clock, and the form's numbers under a German locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScoreServerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/DeviceInfo.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "support/TempFolder.h"

// glibc's newlocale never frees the search path it builds from LOCPATH.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

using engine::RoutineHandle;
using test::c_CheckPath;
using test::c_InsertPath;
using Route = test::LoopbackServer::Route;
using Item = Database::dbInsertItem;

// Both helpers start a routine on the shared Database instance and step the engine until its
// handle stops running, so the tests can treat a check or an insert as one blocking call. Tests
// that need two requests in flight, or their own frame length, start the routine themselves
// instead.
class DatabaseTest : public test::ScoreServerTest {
 protected:
  // Runs the connection check to its end; m_connected as it ends.
  std::optional<bool> Check() {
    Database* database = Database::Instance();
    // The first false offers no retry, so a failed check ends by itself rather than waiting on a
    // question to the player.
    RoutineHandle check = database->StartRoutine(Database::iCheckNetworkConnection(false, false));
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns one. After a stall the helper therefore carries on and returns what
    // m_connected holds then.
    EXPECT_TRUE(StepUntil([&] { return !check.IsRunning(); }));
    return database->m_connected;
  }
  // Runs one insert to its end; its own answer.
  std::shared_ptr<Database::InsertAnswer> Insert(Item item) {
    // The routine and the helper share ownership, so the answer stays valid however long either
    // holds it. A new one for each call keeps inserts from reading each other's results.
    auto answer = std::make_shared<Database::InsertAnswer>();
    RoutineHandle insert = Database::Instance()->StartRoutine(Database::iAddToDB(std::move(item), answer));
    EXPECT_TRUE(StepUntil([&] { return !insert.IsRunning(); }));
    return answer;
  }
  test::LoopbackServer& Server() { return m_scoreServer.Server(); }
};

TEST_F(DatabaseTest, TheConnectionCheckPassesOnAnyAnswerWithoutAnErrorStatus) {
  struct Case {
    int status;
    const char* body;
    bool connected;
  };
  // The body plays no part: the HTML page passes like the empty one, and the two error statuses
  // fail.
  const Case cases[] = {{200, "", true}, {200, "<html>not looked at</html>", true}, {500, "", false}, {404, "", false}};
  for (const Case& c : cases) {
    Server().SetRoute(c_CheckPath, Route::Answer(c.status, c.body));
    EXPECT_EQ(Check(), c.connected) << c.status << " " << c.body;
  }
  // One GET per case, four in all: a failed check does not quietly ask the server a second time.
  EXPECT_EQ(m_scoreServer.Requests(c_CheckPath, "GET").size(), std::size(cases));

  // A refused connection: not connected, and a warning (never an error, which the error capture
  // would try to report through the same failing network).
  test::RefusingPort refusing;
  // The new host counts from the next check on, so the fixture's server sees nothing of this one.
  engine::Config::Set("ScoreServerHost", "127.0.0.1:" + std::to_string(refusing.Port()));
  // The captures begin after the status cases, so what the 500 and 404 checks logged does not
  // count here.
  test::LogCapture errors(engine::LogType::Error);
  test::LogCapture warnings(engine::LogType::Warning);
  EXPECT_EQ(Check(), false);
  // GoogleTest evaluates the streamed text only when the expectation fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(errors.Messages().empty()) << errors.Messages().front();
  EXPECT_TRUE(warnings.Contains("connection error: "));
}

TEST_F(DatabaseTest, TheDebugFlagBlockNetworkMakesEveryCheckFail) {
  BuildInfo::SetDebugBuildSetting(true);
  engine::GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  engine::GameObject::Create("GUIDebug")->AddComponent<GUIDebug>();
  GUIDebug::BlockNetwork(true);
  // Without this, a flag that never took hold would leave the next failure unexplained.
  ASSERT_TRUE(GUIDebug::BlockNetwork());
  EXPECT_EQ(Check(), false);
  // The insert route would answer with success, so an unsent insert can only come from the check
  // that iAddToDB runs first.
  Server().SetRoute(c_InsertPath, Route::Answer(200, "Success"));
  EXPECT_FALSE(Insert(Item("leaderboard", {{"score", 1}}))->sent);
  EXPECT_TRUE(m_scoreServer.Requests(c_InsertPath).empty());
  GUIDebug::BlockNetwork(false);
  // The flag is looked at by each check, so lifting it is enough to connect again; no earlier
  // failure is remembered.
  EXPECT_EQ(Check(), true);
  // The setting is static and outlives this test's objects, so it is switched off again for the
  // tests that follow.
  BuildInfo::SetDebugBuildSetting(false);
}

TEST_F(DatabaseTest, NoRequestWhenTheNetworkIsUnreachableOrNoServerIsSet) {
  engine::Reachability::SetOverride(false);
  EXPECT_EQ(Check(), false);
  // With the network reported as reachable again, the failures below can only come from the host
  // setting.
  engine::Reachability::SetOverride(true);
  // BaseURL gives an empty string for each of these: no host, names ending in .invalid in either
  // letter case, a path with a query, a user part, and a port that is not a plain number.
  for (const char* host :
       {"", "scores.brackwing.invalid", "SCORES.INVALID", "evil.example/steal?x=", "user@host", "host:99999x"}) {
    engine::Config::Set("ScoreServerHost", host);
    EXPECT_EQ(Database::BaseURL(), "") << host;
    EXPECT_EQ(Check(), false) << host;
  }
  // Asked without a path, so it covers requests to any address on the server, for the override and
  // the hosts alike.
  EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(DatabaseTest, TheInsertCarriesTheKeyTheQueryInOrderAndTheFieldsInRecordOrder) {
  Server().SetRoute(c_InsertPath, Route::Answer(200, "Success: 1"));
  // Single-digit parts on purpose: month 1, day 4 and 09:05:03 show that the form pads them with
  // zeros.
  const engine::DateTime when = *engine::DateTime::FromParts(2027, 1, 4, 9, 5, 3);
  // One field for each kind of value the form must write. The space in the table name and the
  // ampersand in the player name would break the query or split the form if they were not escaped.
  Item item("high scores",
            {{"playername", "Ace & Co"},
             {"score", 1500},
             {"accuracy", 1.5f},
             {"gameTime", 81.25},
             {"completed", true},
             {"aborted", false},
             {"played", when},
             {"kind", Item::e_result::rank}},
            Item::e_result::none);
  item.Set("score", 1600);  // a key set again keeps its place
  // Insert takes the item by value, so this passes a copy.
  const auto answer = Insert(item);
  EXPECT_TRUE(answer->sent);
  EXPECT_EQ(answer->body, "Success: 1");
  EXPECT_EQ(Database::LastResults, "Success: 1");
  EXPECT_TRUE(Database::Succeeded);

  const auto inserts = m_scoreServer.Requests(c_InsertPath, "POST");
  ASSERT_EQ(inserts.size(), 1u);
  const std::string id = Device::GUID();
  EXPECT_TRUE(Device::IsValidGUID(id)) << id;
  // The key is worked out here independently: the MD5 of the device id followed directly by the
  // secret.
  const std::string key = engine::Crypto::Md5Hex(id + test::c_TestKey);
  EXPECT_EQ(Database::GetHashedKey(), key);
  // The whole query is compared as one string, so a changed order, an extra parameter or a space
  // not written as %20 fails.
  EXPECT_EQ(inserts[0].query, "key=" + key + "&mode=insert&deviceid=" + id + "&table=high%20scores&showresult=none");
  // Score holds 1600 yet still stands second. Booleans become 1 and 0, the date has no time zone,
  // and the enum value goes out by its name.
  const std::vector<std::pair<std::string, std::string>> fields = {{"playername", "Ace & Co"},
                                                                   {"score", "1600"},
                                                                   {"accuracy", "1.5"},
                                                                   {"gameTime", "81.25"},
                                                                   {"completed", "1"},
                                                                   {"aborted", "0"},
                                                                   {"played", "2027-01-04 09:05:03"},
                                                                   {"kind", "rank"}};
  EXPECT_EQ(test::FormFields(inserts[0].body), fields);
  // The connection was checked first, with the check's own GET.
  EXPECT_EQ(m_scoreServer.Requests(c_CheckPath, "GET").size(), 1u);
}

TEST_F(DatabaseTest, TheHashedKeyIsLowerHexAndFollowsTheIdAndTheSecret) {
  EXPECT_EQ(Database::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  // The u-umlaut is the two UTF-8 bytes C3 BC, and the digest is taken over those bytes.
  EXPECT_EQ(Database::Md5Sum("M\xC3\xBCller"), engine::Crypto::Md5Hex("M\xC3\xBCller"));
  const std::string first = Database::GetHashedKey();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  // The device id stays the same between the two calls, so a different key can only come from the
  // new secret, which applies without a restart.
  engine::Config::Set("ScoreServerKey", "Another-Key-16ch");
  EXPECT_NE(Database::GetHashedKey(), first);
}

TEST_F(DatabaseTest, AnswerKindNoneNeedsSuccessTheOthersTakeAnyBody) {
  struct Case {
    Item::e_result kind;
    int status;
    const char* body;
    std::optional<std::string> answer;
  };
  // For none the body must begin with Success, so a leading space already fails. For rank even an
  // empty body is an answer, which is why the expected value is an optional: empty text and no
  // answer are different results. An error status overrides the body for both none and id.
  const Case cases[] = {
      {Item::e_result::none, 200, "Success: 1", "Success: 1"},
      {Item::e_result::none, 200, "Success", "Success"},
      {Item::e_result::none, 200, "Error: duplicate", std::nullopt},
      {Item::e_result::none, 200, " Success", std::nullopt},
      {Item::e_result::none, 500, "Success", std::nullopt},
      {Item::e_result::rank, 200, "", ""},
      {Item::e_result::id, 200, "4711", "4711"},
      {Item::e_result::id, 503, "4711", std::nullopt},
  };
  test::LogCapture log(engine::LogType::Log);
  for (const Case& c : cases) {
    Server().SetRoute(c_InsertPath, Route::Answer(c.status, c.body));
    const auto answer = Insert(Item("leaderboard", {{"score", 1}}, c.kind));
    EXPECT_EQ(answer->body, c.answer) << c.body;
    EXPECT_EQ(Database::LastResults, c.answer) << c.body;
    EXPECT_EQ(Database::Succeeded, c.answer.has_value()) << c.body;
    // The kind does double duty: it goes to the server as showresult and decides how the reply is
    // judged.
    EXPECT_EQ(test::QueryValue(m_scoreServer.Requests(c_InsertPath).back().query, "showresult"),
              Item::ResultName(c.kind));
  }
  // The failed ones logged their addresses; neither the secret nor the key made from it shows.
  EXPECT_TRUE(log.Contains("adddata1.php?key=***&mode=insert"));
  for (const std::string& message : log.Messages()) {
    for (const std::string& secret :
         {std::string(test::c_TestKey), Database::GetHashedKey(), std::string(test::c_TestDevicePassword)}) {
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
    }
  }
}

TEST_F(DatabaseTest, AFailedCheckSendsNothingAndLeavesNoEarlierAnswerToRead) {
  Server().SetRoute(c_InsertPath, Route::Answer(200, "Success: earlier"));
  // Puts a real answer in the shared fields first; otherwise the empty LastResults further down
  // would prove nothing.
  ASSERT_EQ(Insert(Item("leaderboard", {{"score", 1}}))->body, "Success: earlier");
  ASSERT_EQ(Database::LastResults, "Success: earlier");

  Server().SetRoute(c_CheckPath, Route::Answer(500, "down"));
  const auto answer = Insert(Item("leaderboard", {{"score", 2}}));
  EXPECT_FALSE(answer->sent);
  EXPECT_EQ(answer->body, std::nullopt);
  EXPECT_EQ(Database::LastResults, std::nullopt) << "a caller must not read the earlier answer as its own";
  EXPECT_FALSE(Database::Succeeded);
  // Still the one POST from the first insert.
  EXPECT_EQ(m_scoreServer.Requests(c_InsertPath).size(), 1u);
  EXPECT_EQ(Database::Instance()->m_connected, false);
}

TEST_F(DatabaseTest, OverlappingInsertsEachKeepTheirOwnAnswerWhileTheSharedOneHoldsTheLast) {
  // The reply repeats the table name, so each answer can be traced to the request that caused it.
  // Only the slow one is held back.
  Server().SetResponder(c_InsertPath, [](const test::LoopbackServer::Request& request) {
    const std::string table = test::QueryValue(request.query, "table");
    Route route = Route::Answer(200, "Success: " + table);
    if (table == "slow") route.hold = true;
    return route;
  });
  auto slow = std::make_shared<Database::InsertAnswer>();
  auto quick = std::make_shared<Database::InsertAnswer>();
  Database* database = Database::Instance();
  RoutineHandle first = database->StartRoutine(Database::iAddToDB(Item("slow", {{"n", 1}}), slow));
  // The second insert may start only once the first POST has reached the server; otherwise the
  // order of the two answers would be left to chance.
  ASSERT_TRUE(StepUntil([&] { return Server().HeldCount() == 1; }));
  RoutineHandle second = database->StartRoutine(Database::iAddToDB(Item("quick", {{"n", 2}}), quick));
  ASSERT_TRUE(StepUntil([&] { return !second.IsRunning(); }));
  EXPECT_EQ(quick->body, "Success: quick");
  EXPECT_EQ(Database::LastResults, "Success: quick");
  EXPECT_TRUE(first.IsRunning());

  Server().ReleaseHeld();
  ASSERT_TRUE(StepUntil([&] { return !first.IsRunning(); }));
  EXPECT_EQ(slow->body, "Success: slow");
  // The late answer replaces the shared result but leaves the quick insert's own answer alone.
  EXPECT_EQ(quick->body, "Success: quick");
  EXPECT_EQ(Database::LastResults, "Success: slow") << "the answer that arrived last";
}

TEST_F(DatabaseTest, AHeldCheckFailsAtFiveSecondsAndAHeldInsertAtFifteenOnTheEngineClock) {
  // The engine clock moves a quarter second a frame; the server holds each answer far longer.
  Server().SetRoute(c_CheckPath, Route::Answer(200, "").Held());
  Database* database = Database::Instance();
  double start = engine::Time::UnscaledTimeAsDouble();
  RoutineHandle check = database->StartRoutine(Database::iCheckNetworkConnection(false, false));
  // At 0.25 s a frame the time-out falls after about 20 frames; the 0.3 s tolerance below is a
  // little more than one frame.
  ASSERT_TRUE(StepUntil([&] { return !check.IsRunning(); }, 200, 0.25, 1));
  EXPECT_NEAR(engine::Time::UnscaledTimeAsDouble() - start, 5.0, 0.3);
  EXPECT_EQ(database->m_connected, false);
  // Lets go of the check's answer, so that the HeldCount of 1 awaited below stands for the
  // insert's POST.
  Server().ReleaseHeld();

  Server().SetRoute(c_CheckPath, Route::Answer(200, ""));
  Server().SetRoute(c_InsertPath, Route::Answer(200, "Success").Held());
  auto answer = std::make_shared<Database::InsertAnswer>();
  RoutineHandle insert = database->StartRoutine(Database::iAddToDB(Item("leaderboard", {{"n", 1}}), answer));
  // Real time for the check's answer; the engine clock races ahead only once the POST is held.
  ASSERT_TRUE(StepUntil([&] { return m_scoreServer.Requests(c_InsertPath).size() == 1 && Server().HeldCount() == 1; }));
  // Measured from when the POST is seen at the server, which can be slightly after it was sent.
  // Fifteen seconds are about 60 frames, and the 0.6 s tolerance allows for two of them.
  start = engine::Time::UnscaledTimeAsDouble();
  ASSERT_TRUE(StepUntil([&] { return !insert.IsRunning(); }, 200, 0.25, 1));
  EXPECT_NEAR(engine::Time::UnscaledTimeAsDouble() - start, 15.0, 0.6);
  // Sent but without a body is how a time-out looks; after a failed check, sent is false as well.
  EXPECT_TRUE(answer->sent);
  EXPECT_EQ(answer->body, std::nullopt);
  EXPECT_EQ(Database::LastResults, std::nullopt);
}

// A German locale writes 1,5; the form must still say 1.5, and the locale stays as it was.
TEST_F(DatabaseTest, TheFormsNumbersIgnoreADecimalCommaLocale) {
  test::TempFolder locales;
  // The locale is built in a temporary folder, so the test does not depend on which ones the
  // machine has installed.
  const std::string command = "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8") + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
  ::setenv("LOCPATH", locales.Path().c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  // Covers C++ streams as well as the C functions; the old global locale is kept for the restore
  // at the end.
  const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
  char probe[32];
  // Proves that the comma is really in force, since under the C locale the form checks would pass
  // without testing anything.
  std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");

  Server().SetRoute(c_InsertPath, Route::Answer(200, "Success"));
  // The seven-digit values also catch digit grouping, which would turn 1234567 into 1.234.567.
  Insert(Item("leaderboard", {{"accuracy", 1.5f}, {"time", 1234567.25}, {"score", 1234567}}));
  const auto inserts = m_scoreServer.Requests(c_InsertPath);
  ASSERT_EQ(inserts.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"accuracy", "1.5"}, {"time", "1234567.25"}, {"score", "1234567"}};
  EXPECT_EQ(test::FormFields(inserts[0].body), fields);
  std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the game's locale is as it was";

  // Locale settings belong to the whole process, so both are put back before another test runs.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}

}  // namespace
