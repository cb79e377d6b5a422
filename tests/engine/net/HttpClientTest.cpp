/*
 * Sends real requests through HttpClient to servers on the loopback address and checks the status,
 * body, error and logged address that come of them. The fixture creates certificates in a
 * temporary folder, starts a TLS server with them and adds a client that trusts their CA to a
 * headless engine. A request is sent first, then frames are stepped until its transfer is done.
 * Those waiting frames leave the engine clock still, so a slow machine cannot push a request into
 * its timeout, which counts on that clock. Routines take the same path through Http::Get and
 * Http::Post, which use the engine's client.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;
using test::LoopbackServer;
using Route = test::LoopbackServer::Route;

namespace {

// A headless engine with an HttpClient that trusts the test CA, and a TLS loopback server.
class HttpClientTest : public test::HeadlessEngineTest {
 protected:
  HttpClientTest()
      : m_certificates(test::TestCertificates::Create(m_folder.Path())),
        m_server(std::make_unique<LoopbackServer>(&m_certificates)) {
    HttpClient::Settings settings;
    settings.caFile = m_certificates.caFile;
    // Small enough that the 100 KiB bodies served below go over it.
    settings.maxResponseBytes = 64 * 1024;
    InstallClient(settings);
  }
  ~HttpClientTest() override {
    // Lets go of answers still held back by routes marked Held() before anything is taken down.
    m_server->ReleaseHeld();
    ShutDown();  // the client goes before the server
  }

  void InstallClient(HttpClient::Settings settings) {
    auto client = std::make_unique<HttpClient>(std::move(settings));
    // The pointer is taken before the engine becomes the owner. It is valid only until ShutDown().
    m_client = client.get();
    GetEngine().AddSystem(std::move(client));
  }

  // Runs frames (without moving the engine clock) until the transfer is done; waits on the
  // sockets in between instead of spinning. A client outside the engine is polled here.
  void WaitFor(const HttpTransfer& transfer, HttpClient& client) {
    // The frame limit keeps a transfer that never finishes from hanging the run; the caller has to
    // check IsDone() afterwards.
    for (int frame = 0; frame < 2000 && !transfer.IsDone(); ++frame) {
      client.WaitForActivity(20);
      Step(1, 0.0);
      if (&client != m_client) client.Poll();
    }
  }
  HttpResponse Fetch(HttpRequest request, HttpClient* client = nullptr) {
    // A null client means the one installed in the engine.
    HttpClient& using_ = client ? *client : *m_client;
    // A timeout of 0 is replaced here, so a request without any timeout cannot be tested through
    // Fetch.
    if (request.timeoutSeconds == 0.0f) request.timeoutSeconds = 30.0f;
    HttpTransfer transfer = using_.Send(std::move(request));
    WaitFor(transfer, using_);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns one.
    EXPECT_TRUE(transfer.IsDone());
    return transfer.Response();
  }
  HttpResponse Get(const std::string& url) { return Fetch(HttpRequest{HttpRequest::e_Method::Get, url, {}, 30.0f}); }

  // Members are built in this order and destroyed in reverse: the certificates are written into
  // the folder, and the server is given a pointer to the certificates.
  test::TempFolder m_folder;
  test::TestCertificates m_certificates;
  std::unique_ptr<LoopbackServer> m_server;
  HttpClient* m_client = nullptr;
};

// Whether a shared library whose file name holds `name` is mapped into this process.
bool Mapped(const std::string& name) {
  // Linux lists the files mapped into the process here. Where the file cannot be opened, the loop
  // ends at once and the answer is false.
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(name) != std::string::npos) return true;
  }
  return false;
}

// libcurl and the two dozen libraries it brings are opened by the first address sent, not by
// making the client: most runs never send anything, and each launch paid for mapping them.
TEST_F(HttpClientTest, LibcurlIsOpenedByTheFirstRequestNotAtStart) {
  // Once mapped, the library may stay for the rest of the process, so the test means something
  // only when no earlier test has sent a request.
  if (Mapped("libcurl")) GTEST_SKIP() << "an earlier test of this process has sent a request";
  Step(3, 0.02);
  EXPECT_FALSE(Mapped("libcurl")) << "a client that sent nothing";
  m_server->SetRoute("/ok", Route::Answer(200, "Success: 42"));
  const HttpResponse response = Get(m_server->Url("/ok"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "Success: 42");
  EXPECT_TRUE(Mapped("libcurl"));
}

TEST_F(HttpClientTest, AnswersOverTls) {
  const std::string big(100 * 1024, 'x');
  m_server->SetRoute("/ok", Route::Answer(200, "Success: 42"));
  m_server->SetRoute("/fail", Route::Answer(500, "database down"));
  m_server->SetRoute("/big", Route::Answer(200, big));
  // A chunked answer does not announce its length, so the limit has to be applied while the body
  // arrives.
  m_server->SetRoute("/bigchunks", Route::Answer(200, big).Chunked());
  m_server->SetRoute("/tohttp", Route::Redirect("http://127.0.0.1:" + std::to_string(m_server->Port()) + "/ok"));
  m_server->SetRoute("/hop", Route::Redirect(m_server->Url("/ok")));
  m_server->SetRoute("/loop", Route::Redirect(m_server->Url("/loop")));
  m_server->SetRoute("/malformed", Route::Answer(200, "[[\"Ace\", 12", "application/json"));

  struct Case {
    const char* path;
    HttpError error;
    long status;
    std::string body;
  };
  // A 404 or 500 is still an answer: no error, and its body is kept. When the client itself gives
  // up, the body is empty but the status already received stays, 200 for the bodies that are too
  // large and 302 for the redirects.
  const Case cases[] = {
      {"/ok", HttpError::None, 200, "Success: 42"},
      {"/missing", HttpError::None, 404, "<html><body><h1>404 Not Found</h1></body></html>"},
      {"/fail", HttpError::None, 500, "database down"},
      {"/malformed", HttpError::None, 200, "[[\"Ace\", 12"},
      {"/big", HttpError::ResponseTooLarge, 200, ""},
      {"/bigchunks", HttpError::ResponseTooLarge, 200, ""},
      {"/tohttp", HttpError::RedirectRefused, 302, ""},
      {"/hop", HttpError::None, 200, "Success: 42"},
      {"/loop", HttpError::TooManyRedirects, 302, ""},
  };
  for (const Case& c : cases) {
    const HttpResponse response = Get(m_server->Url(c.path));
    // Comparing the names rather than the enum values makes a failure readable.
    EXPECT_EQ(HttpErrorName(response.error), HttpErrorName(c.error)) << c.path << ": " << response.errorText;
    EXPECT_EQ(response.status, c.status) << c.path;
    EXPECT_EQ(response.body, c.body) << c.path;
    // An error text goes with transport errors and only with them.
    EXPECT_EQ(response.IsTransportError(), !response.errorText.empty()) << c.path;
  }
}

TEST_F(HttpClientTest, PostsTheFormInItsOrderWithTheUserAgent) {
  m_server->SetRoute("/leaderboarddata/adddata1.php", Route::Answer(200, "Success"));
  HttpRequest request{
      HttpRequest::e_Method::Post,
      m_server->Url("/leaderboarddata/adddata1.php?table=devices"),
      {{"playername", "Ace & Co"}, {"score", "1500"}, {"gameTime", "81.25"}, {"model", "M\xC3\xBCller PC"}},
      30.0f};
  const HttpResponse response = Fetch(request);
  ASSERT_TRUE(response.Succeeded()) << response.errorText;
  const auto requests = m_server->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].query, "table=devices");
  // Spaces become %20, not '+', and the '&' inside a value becomes %26, so it cannot start a new
  // field. The two UTF-8 bytes of the umlaut are escaped one by one, and the query stays in the
  // address instead of joining the body.
  EXPECT_EQ(requests[0].body, "playername=Ace%20%26%20Co&score=1500&gameTime=81.25&model=M%C3%BCller%20PC");
  EXPECT_EQ(requests[0].userAgent, HttpClient::DefaultUserAgent());
  // rfind with position 0 can only match at the very start, so this is a prefix check.
  EXPECT_EQ(requests[0].userAgent.rfind("Brackwing/", 0), 0u);
}

TEST_F(HttpClientTest, TimesOutOnTheEngineClockEvenWhilePaused) {
  m_server->SetRoute("/slow", Route::Answer(200, "late").Held());
  // Scaled time now stands still, so only a timeout counted in unscaled time can run out.
  Time::SetTimeScale(0.0f);
  HttpTransfer transfer = m_client->Send(HttpRequest{HttpRequest::e_Method::Get, m_server->Url("/slow"), {}, 1.0f});
  const double start = Time::UnscaledTimeAsDouble();
  // Frames of 0.25 s reach the 1 s timeout after four. The tolerance of 0.26 below allows one
  // frame more or less.
  for (int frame = 0; frame < 20 && !transfer.IsDone(); ++frame) Step(1, 0.25);
  // Put back before the first ASSERT, so that a failure here cannot leave time stopped for later
  // tests.
  Time::SetTimeScale(1.0f);
  ASSERT_TRUE(transfer.IsDone());
  EXPECT_EQ(transfer.Response().error, HttpError::TimedOut);
  EXPECT_NEAR(Time::UnscaledTimeAsDouble() - start, 1.0, 0.26);
  EXPECT_EQ(m_client->ActiveCount(), 0u);
}

TEST_F(HttpClientTest, ARefusedConnectionCarriesItsText) {
  test::RefusingPort refusing;
  const HttpResponse response = Get("https://127.0.0.1:" + std::to_string(refusing.Port()) + "/");
  EXPECT_EQ(response.error, HttpError::ConnectFailed) << response.errorText;
  EXPECT_FALSE(response.errorText.empty());
  // No response line ever arrived, so there is no status to report.
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.Succeeded());
}

TEST_F(HttpClientTest, CertificatesAndHostNamesAreAlwaysChecked) {
  m_server->SetRoute("/ok", Route::Answer(200, "fine"));
  // Without the test CA the system store does not trust the server.
  HttpClient systemStore;
  // The server is the one other tests reach without trouble; only the client's trust differs.
  EXPECT_EQ(Fetch(HttpRequest{HttpRequest::e_Method::Get, m_server->Url("/ok"), {}, 30.0f}, &systemStore).error,
            HttpError::TlsFailed);

  // A certificate the CA signed, but for another host.
  auto otherCertificates = test::TestCertificates::Create(m_folder.Path(), {"scores.example.com"}, "other");
  LoopbackServer other(&otherCertificates);
  other.SetRoute("/ok", Route::Answer(200, "fine"));
  HttpClient::Settings settings;
  // This client trusts the CA, which leaves the host name as the only reason to refuse: the
  // certificate is for scores.example.com, while the address is the loopback server's.
  settings.caFile = otherCertificates.caFile;
  HttpClient trusting(settings);
  const HttpResponse response = Fetch(HttpRequest{HttpRequest::e_Method::Get, other.Url("/ok"), {}, 30.0f}, &trusting);
  EXPECT_EQ(response.error, HttpError::TlsFailed) << response.errorText;
  // The handshake fails before the request is sent, so the server never sees its path or fields.
  EXPECT_TRUE(other.Requests().empty());
}

TEST_F(HttpClientTest, OnlyHttpsLeavesTheMachine) {
  // With no certificates the server speaks plain HTTP.
  LoopbackServer plain(nullptr);
  plain.SetRoute("/ok", Route::Answer(200, "plain"));
  HttpClient::Settings loopbackHttp;
  loopbackHttp.allowLoopbackHttp = true;
  HttpClient testClient(loopbackHttp);

  struct Case {
    std::string url;
    bool allowLoopbackHttp;
    HttpError error;
  };
  // The option opens plain HTTP to this machine only: another host is still refused, and so are
  // ftp and file addresses, even one on the loopback address.
  const Case cases[] = {
      {plain.Url("/ok"), false, HttpError::SchemeNotAllowed},
      {plain.Url("/ok"), true, HttpError::None},
      {"http://localhost:" + std::to_string(plain.Port()) + "/ok", true, HttpError::None},
      {"http://example.com/", true, HttpError::SchemeNotAllowed},
      {"ftp://127.0.0.1/file", true, HttpError::SchemeNotAllowed},
      {"file:///etc/passwd", true, HttpError::SchemeNotAllowed},
      {"not a url", false, HttpError::InvalidUrl},
  };
  for (const Case& c : cases) {
    HttpClient& client = c.allowLoopbackHttp ? testClient : *m_client;
    const HttpResponse response = Fetch(HttpRequest{HttpRequest::e_Method::Get, c.url, {}, 30.0f}, &client);
    EXPECT_EQ(HttpErrorName(response.error), HttpErrorName(c.error)) << c.url << ": " << response.errorText;
  }
  // Only the two cases that expect no error may reach the server; the refused ones must be stopped
  // before connecting.
  EXPECT_EQ(plain.Requests().size(), 2u);
}

TEST_F(HttpClientTest, KeysAreHiddenInLoggedUrls) {
  m_server->SetRoute("/leaderboarddata/adddata1.php", Route::Answer(500, "no"));
  test::LogCapture log(LogType::Log);
  // This request gets a 500 and the next cannot connect, so the log lines of both kinds of failure
  // are checked.
  Get(m_server->Url("/leaderboarddata/adddata1.php?key=5ecret5ecret5ecret&mode=insert&table=devices"));
  test::RefusingPort refusing;
  Get("https://127.0.0.1:" + std::to_string(refusing.Port()) + "/x?Token=5ecret5ecret5ecret");
  // Without this, an empty log would pass the loop below with nothing checked.
  ASSERT_FALSE(log.Messages().empty());
  for (auto& message : log.Messages()) EXPECT_EQ(message.find("5ecret"), std::string::npos) << message;
  EXPECT_TRUE(log.Contains("adddata1.php?key=***&mode=insert&table=devices"));
  EXPECT_TRUE(log.Contains("/x?Token=***"));
}

TEST(HttpRedactionTest, KeyLikeFieldsAndPasswordsAreHidden) {
  struct Case {
    const char* url;
    const char* shown;
  };
  // A field is hidden when its whole name matches, in any case and after percent-decoding, so
  // api%5Fkey counts as api_key while monkey and keys are left alone. The name is shown as it was
  // written. A user and password before the host are replaced together.
  const Case cases[] = {
      {"https://h/p?key=abc&mode=insert", "https://h/p?key=***&mode=insert"},
      {"https://h/p?mode=insert&KEY=abc", "https://h/p?mode=insert&KEY=***"},
      {"https://h/p?api%5Fkey=abc&x", "https://h/p?api%5Fkey=***&x"},
      {"https://user:pw@h:8443/p?secret=1#frag", "https://***@h:8443/p?secret=***#frag"},
      {"https://h/p?monkey=banana&keys=3", "https://h/p?monkey=banana&keys=3"},
      {"https://h/leaderboarddata/checkconnection.htm", "https://h/leaderboarddata/checkconnection.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(Http::RedactUrl(c.url), c.shown) << c.url;
}

// A routine that fetches once and keeps what came back.
class Fetcher : public Component {
 public:
  // Empty until a response has come back, so the tests use it to see whether the routine got past
  // its co_await.
  std::optional<HttpResponse> answer;
  int framesWaited = 0;

  // The address is taken by value, so the coroutine frame owns it; a reference could outlive the
  // caller's string once the routine is suspended.
  Routine iFetch(std::string url, float timeout) {
    HttpResponse response = co_await Http::Get(std::move(url), timeout);
    answer = std::move(response);
  }
  Routine iPost(std::string url) {
    HttpForm form = {{"a", "1"}};  // g++ 12: no braced lists inside a co_await
    HttpResponse response = co_await Http::Post(std::move(url), std::move(form), 30.0f);
    answer = std::move(response);
  }
};

TEST_F(HttpClientTest, ARoutineAwaitsItsAnswer) {
  m_server->SetRoute("/leaderboarddata/checkconnection.htm", Route::Answer(200, ""));
  auto* fetcher = GameObject::Create("Database")->AddComponent<Fetcher>();
  fetcher->StartRoutine(fetcher->iFetch(m_server->Url("/leaderboarddata/checkconnection.htm"), 5.0f));
  EXPECT_FALSE(fetcher->answer);  // never inside the call
  // The routine holds the transfer, so the test watches for its answer instead, under the same
  // kind of frame limit as WaitFor.
  for (int frame = 0; frame < 2000 && !fetcher->answer; ++frame) {
    m_client->WaitForActivity(20);
    Step(1, 0.0);
  }
  ASSERT_TRUE(fetcher->answer);
  EXPECT_TRUE(fetcher->answer->Succeeded()) << fetcher->answer->errorText;
  // An empty body with a good status is still a success.
  EXPECT_EQ(fetcher->answer->body, "");
}

TEST_F(HttpClientTest, EndingTheRoutineCancelsItsRequest) {
  // The answer is held back, so both requests stay active until something cancels them.
  m_server->SetRoute("/slow", Route::Answer(200, "late").Held());
  GameObject* object = GameObject::Create("Database");
  auto* fetcher = object->AddComponent<Fetcher>();
  RoutineHandle stopped = fetcher->StartRoutine(fetcher->iFetch(m_server->Url("/slow"), 30.0f));
  fetcher->StartRoutine(fetcher->iPost(m_server->Url("/slow")));
  Step();
  ASSERT_EQ(m_client->ActiveCount(), 2u);

  fetcher->StopRoutine(stopped);
  // Stopping the routine cancels at once: no frame runs between the stop and this count.
  EXPECT_EQ(m_client->ActiveCount(), 1u);
  Object::Destroy(object);
  // The destroyed object gets a frame to go before the count is checked; its remaining routine
  // must take the request with it.
  Step();
  EXPECT_EQ(m_client->ActiveCount(), 0u);
}

TEST(HttpWithoutClientTest, AnswersNoClientAtOnce) {
  engine::EngineOptions options;
  // This engine has no HttpClient added.
  Engine engine(options, std::make_unique<ManualClock>());
  auto* fetcher = GameObject::Create("Database")->AddComponent<Fetcher>();
  fetcher->StartRoutine(fetcher->iFetch("https://127.0.0.1/", 5.0f));
  // No frame has run, so the answer must come inside StartRoutine itself, unlike a request that
  // really goes out.
  ASSERT_TRUE(fetcher->answer);
  EXPECT_EQ(fetcher->answer->error, HttpError::NoClient);
}

TEST(ReachabilityTest, TestsCanOverrideTheSystem) {
  Reachability::SetOverride(false);
  EXPECT_FALSE(Reachability::IsReachable());
  Reachability::SetOverride(true);
  EXPECT_TRUE(Reachability::IsReachable());
  // An empty override hands the question back to the system. The override is static, so leaving it
  // set would reach later tests.
  Reachability::SetOverride(std::nullopt);
  EXPECT_EQ(Reachability::IsReachable(), Reachability::SystemReachable());
}

}  // namespace
