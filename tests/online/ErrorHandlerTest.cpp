// The error capture against the loopback score server: an error logged twice is posted once with
// its eight fields, from builds the server's minimum (version or pattern, as the server writes it)
// lets through; errors from another thread are reported from the main thread; warnings never make
// a request; the ignore list matches text or stack in any case and never takes an empty message;
// with the server not answering, one fetch of the minimum runs at a time and nothing is posted;
// the debug overlay's test report goes the same road.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScoreServerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/DeviceInfo.h"
#include "foundation/BuildInfo.h"
#include "foundation/ErrorHandler.h"
#include "foundation/GUIDebug.h"

namespace {

using Route = test::LoopbackServer::Route;
using test::c_MinVersionPath;

class ErrorHandlerTest : public test::ScoreServerTest {
 protected:
  ErrorHandlerTest() {
    ErrorHandler::Shutdown();
    // The capture installs itself as BuildInfo wakes, and BuildInfo empties its queue each frame.
    engine::GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
    ErrorHandler::SetBuildVersionForTests("1.4.12");
    Server().SetRoute(test::c_InsertPath, Route::Answer(200, "Success"));
    Server().SetRoute(c_MinVersionPath, Route::Answer(200, "1.4.*"));
  }
  ~ErrorHandlerTest() override {
    ErrorHandler::Shutdown();
    ErrorHandler::SetBuildVersionForTests(std::nullopt);
  }

  test::LoopbackServer& Server() { return m_scoreServer.Server(); }
  std::vector<test::LoopbackServer::Request> Reports() const { return m_scoreServer.Inserts("exceptions"); }
  // Frames until the queue is empty and no request has been in flight for a while.
  void Settle() {
    int quiet = 0;
    StepUntil([&] {
      quiet = m_client->ActiveCount() == 0 && ErrorHandler::QueuedCount() == 0 ? quiet + 1 : 0;
      return quiet >= 10;
    });
  }
  // A fresh run of the capture: its list and fetched minimum forgotten.
  void Restart() {
    ErrorHandler::Shutdown();
    ErrorHandler::Init();
  }
};

TEST_F(ErrorHandlerTest, AnErrorLoggedTwiceIsPostedOnceWithItsEightFields) {
  engine::Log::Error("Wing spar cracked");
  engine::Log::Error("Wing spar cracked");
  Settle();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> fields = {{"output", "Wing spar cracked"},
                                                                   {"type", "Error"},
                                                                   {"deviceid", Device::GUID()},
                                                                   {"buildversion", "1.4.12"},
                                                                   {"model", engine::DeviceInfo::Model()},
                                                                   {"platform", "Linux"},
                                                                   {"appid", "1"},
                                                                   {"stack", ""}};
  EXPECT_EQ(test::FormFields(reports[0].body), fields);
  EXPECT_EQ(test::QueryValue(reports[0].query, "showresult"), "none");
  EXPECT_EQ(ErrorHandler::MinErrorReportVersion, "1.4.*");

  // One fetch for the run; a later error whose text holds the first one's is not sent either.
  engine::Log::Exception("Wing spar cracked during the dive");
  engine::Log::Assert("Tail wheel missing");
  Settle();
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(test::FormFields(Reports()[1].body)[1].second, "Assert");
  EXPECT_EQ(m_scoreServer.Requests(c_MinVersionPath).size(), 1u);
}

TEST_F(ErrorHandlerTest, TheServersMinimumDecidesWhichBuildsReport) {
  struct Case {
    const char* body;
    const char* version;
    bool reports;
  };
  const Case cases[] = {
      {"1.4.*", "1.4.12", true}, {"1.4.*", "1.40", false},
      {"1.4\n", "1.4", true},  // as a server's text file ends
      {" 1.4\r\n", "2.0", true}, {"1.4", "1.3.9", false},
      {"1.4.0", "1.4", false},   {"<html><body>404 Not Found</body></html>", "1.4.12", false},
      {"", "1.4.12", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    Restart();
    Server().SetRoute(c_MinVersionPath, Route::Answer(200, c.body));
    ErrorHandler::SetBuildVersionForTests(c.version);
    const std::size_t before = Reports().size();
    engine::Log::Error("Magneto failure #" + std::to_string(++n));
    Settle();
    EXPECT_EQ(Reports().size() - before, c.reports ? 1u : 0u) << c.body << " / " << c.version;
  }
  // A body that is not a version is never kept: the next report asks again.
  EXPECT_EQ(ErrorHandler::MinErrorReportVersion, std::nullopt);
}

TEST(ErrorHandlerVersionTest, VersionsAndPatterns) {
  struct Case {
    const char* version;
    const char* minimum;
    bool match;
  };
  const Case cases[] = {
      {"1.4.12", "1.4.*", true},  {"1.40", "1.4.*", false},   {"1.4", "1.4.*", false},    {"1.4.1", "1.4.?", true},
      {"1.4.12", "1.4.?", false}, {"1.4", "1.4", true},       {"2.0", "1.4", true},       {"1.3.9", "1.4", false},
      {"1.4", "1.4.0", false},    {"1.4.0.1", "1.4.0", true}, {"1.4", "one.four", false}, {"1.4", "", false},
      {"x1.4", "1.4", false},     {"1.4.12", "*", true},      {"1x4", "1.4", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorHandler::VersionMatch(c.version, c.minimum), c.match) << c.version << " " << c.minimum;
  EXPECT_EQ(ErrorHandler::WildcardToRegex("1.4.*"), "^1\\.4\\..*$");
  EXPECT_EQ(ErrorHandler::WildcardToRegex("1.?+(x)"), "^1\\..\\+\\(x\\)$");
}

TEST_F(ErrorHandlerTest, AnErrorFromAnotherThreadIsReportedFromTheMainThread) {
  const std::size_t listed = ErrorHandler::s_ignoreErrors.size();
  std::thread worker([] { engine::Log::Error("Loader thread lost its file"); });
  worker.join();
  // The worker only queued it: the list and the routines are the main thread's.
  EXPECT_EQ(ErrorHandler::QueuedCount(), 1u);
  EXPECT_EQ(ErrorHandler::s_ignoreErrors.size(), listed);
  Settle();
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(test::FormFields(Reports()[0].body)[0].second, "Loader thread lost its file");
}

TEST_F(ErrorHandlerTest, WarningsAndLogLinesNeverMakeARequest) {
  engine::Log::Warning("Low fuel");
  engine::Log::Info("Wave 3 starts");
  // The score-server client's own failure lines stay out even at error level.
  engine::Log::Error("connection error: no answer within 5 s");
  engine::Log::Error("database INSERT error: HTTP status 500");
  Settle();
  EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(ErrorHandlerTest, TheIgnoreListMatchesTextOrStackInAnyCaseAndNeverTakesAnEmptyMessage) {
  const auto& initial = ErrorHandler::InitialIgnoreList();
  ASSERT_EQ(initial.size(), 23u);
  EXPECT_EQ(initial[0], "Failed to create device file:");
  EXPECT_EQ(initial[7], "Stale touch detected!");
  EXPECT_EQ(initial[11], "You cannot despawn something more than once!");
  EXPECT_EQ(initial[22], "Unable to map native enum to managed enum");

  ErrorHandler::ReportErrorToDB("Input lag", "at TouchLook: STALE TOUCH Detected! (finger 2)", engine::LogType::Error);
  ErrorHandler::ReportErrorToDB("GLSL LINK FAILED for shader Water", "", engine::LogType::Error);
  const std::size_t listed = ErrorHandler::s_ignoreErrors.size();
  ErrorHandler::ReportErrorToDB("", "", engine::LogType::Error);
  ErrorHandler::ReportErrorToDB("  \n", "", engine::LogType::Exception);
  EXPECT_EQ(ErrorHandler::s_ignoreErrors.size(), listed) << "an empty entry would silence every later error";
  ErrorHandler::ReportErrorToDB("Propeller pitch stuck", "", engine::LogType::Error);
  Settle();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(test::FormFields(reports[0].body)[0].second, "Propeller pitch stuck");
}

TEST_F(ErrorHandlerTest, WithTheServerNotAnsweringOneFetchRunsAtATimeAndNothingIsPosted) {
  Server().SetRoute(c_MinVersionPath, Route::Answer(200, "1.4.*").Held());
  engine::Log::Error("Radio dead");
  engine::Log::Error("Compass spinning");
  engine::Log::Error("Flaps jammed");
  ASSERT_TRUE(StepUntil([&] { return Server().HeldCount() == 1; }));
  Step(20, 0.0);
  EXPECT_EQ(m_scoreServer.Requests(c_MinVersionPath).size(), 1u) << "the other reports wait for the one fetch";
  // The fetch gives up at 5 s of the engine clock; the three reports are dropped.
  StepUntil([&] { return m_client->ActiveCount() == 0; }, 100, 0.25, 1);
  Server().ReleaseHeld();
  Settle();
  EXPECT_EQ(m_scoreServer.Requests(c_MinVersionPath).size(), 1u);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(ErrorHandler::MinErrorReportVersion, std::nullopt);

  // The next error asks again, and is sent once the server answers.
  Server().SetRoute(c_MinVersionPath, Route::Answer(200, "1.4.*"));
  engine::Log::Error("Oil pressure low");
  Settle();
  EXPECT_EQ(m_scoreServer.Requests(c_MinVersionPath).size(), 2u);
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ErrorHandlerTest, TheDebugOverlaysTestReportGoesTheSameRoad) {
  GUIDebug* debug = engine::GameObject::Create("GUIDebug")->AddComponent<GUIDebug>();
  const engine::TypeInfo* type = engine::TypeRegistry::Find("GUIDebug");
  ASSERT_NE(type, nullptr);
  const engine::MethodInfo* method = type->FindAnyMethod("TestReportErrorToDB");
  ASSERT_NE(method, nullptr) << "the debug canvas's controls call it by name";
  method->call(debug, engine::MessageArgument{});
  method->call(debug, engine::MessageArgument{});
  Settle();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  const auto fields = test::FormFields(reports[0].body);
  EXPECT_EQ(fields[0].second, "This is a test error");
  EXPECT_EQ(fields[1].second, "Error");
  EXPECT_EQ(fields[7].second, "Here's a fake stackTrace");
}

}  // namespace
