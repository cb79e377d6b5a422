// The score server on loopback (our own HTTPS test server with a CA made for the run) and a
// headless engine over the game's assets whose HTTP client trusts that CA, with the game's
// settings pointed at the server — ScoreServerHost, ScoreServerKey, DeviceFilePassword and
// HttpCaFile, as a deployment's Settings.json would set them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Config.h"
#include "engine/platform/Url.h"
#include "foundation/GameTypes.h"
#include "online/Database.h"
#include "online/Device.h"
#include "support/HeadlessEngine.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"

namespace test {

constexpr const char* c_CheckPath = "/leaderboarddata/checkconnection.htm";
constexpr const char* c_InsertPath = "/leaderboarddata/adddata1.php";
constexpr const char* c_MinVersionPath = "/leaderboarddata/minerrorreportversions/1.htm";
constexpr const char* c_TestKey = "Test-Server-Key!";                  // 16 characters
constexpr const char* c_TestDevicePassword = "Test-Device-Pass-0021";  // 21 characters

// A form body ("a=1&b=x") as its fields, decoded, in order.
inline std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t at = 0;
  while (at < body.size()) {
    std::size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    const std::string field = body.substr(at, end - at);
    const std::size_t equals = field.find('=');
    fields.emplace_back(engine::Url::Unescape(field.substr(0, equals)),
                        equals == std::string::npos ? "" : engine::Url::Unescape(field.substr(equals + 1)));
    at = end + 1;
  }
  return fields;
}

// The value of a query field ("" when absent).
inline std::string QueryValue(const std::string& query, const std::string& name) {
  for (auto& [key, value] : FormFields(query)) {
    if (key == name) return value;
  }
  return {};
}

// Frames of `game` until `done` holds, waiting on `client`'s sockets between them rather than
// spinning; the engine clock moves `dt` a frame (by default it stands still, so that no time-out
// of the engine clock can fire before a busy machine's real answer). Whether it holds.
inline bool StepUntilAnswered(engine::Engine& game, engine::HttpClient& client, const std::function<bool()>& done,
                              int maxFrames = 3000, double dt = 0.0, int waitMs = 10) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    client.WaitForActivity(waitMs);
    game.StepFrames(1, dt);
  }
  return done();
}

// The certificates and the server, which outlive every engine a test makes.
class ScoreServer {
 public:
  explicit ScoreServer(const std::string& folder)
      : m_certificates(TestCertificates::Create(folder)), m_server(std::make_unique<LoopbackServer>(&m_certificates)) {
    m_server->SetRoute(c_CheckPath, LoopbackServer::Route::Answer(200, ""));
  }
  ~ScoreServer() { m_server->ReleaseHeld(); }

  LoopbackServer& Server() { return *m_server; }
  const std::string& CaFile() const { return m_certificates.caFile; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_server->Port()); }

  // Requests of one path (and method), in arrival order.
  std::vector<LoopbackServer::Request> Requests(const std::string& path, const std::string& method = "") const {
    std::vector<LoopbackServer::Request> out;
    for (auto& request : m_server->Requests()) {
      if (request.path == path && (method.empty() || request.method == method)) out.push_back(request);
    }
    return out;
  }
  // Inserts into one server table.
  std::vector<LoopbackServer::Request> Inserts(const std::string& table) const {
    std::vector<LoopbackServer::Request> out;
    for (auto& request : Requests(c_InsertPath, "POST")) {
      if (QueryValue(request.query, "table") == table) out.push_back(request);
    }
    return out;
  }

  // The game's settings as a deployment sets them for this server.
  void PointSettingsAtIt() const {
    engine::Config::Set("ScoreServerHost", Host());
    engine::Config::Set("ScoreServerKey", c_TestKey);
    engine::Config::Set("DeviceFilePassword", c_TestDevicePassword);
    engine::Config::Set("HttpCaFile", CaFile());
  }

 private:
  TestCertificates m_certificates;
  std::unique_ptr<LoopbackServer> m_server;
};

// A headless engine over the game's assets, with an HTTP client that trusts the test CA.
class ScoreServerTest : public ::testing::Test {
 protected:
  ScoreServerTest() : m_scoreServer(m_certificateFolder.Path()) {
    RegisterGameTypes();
    m_scoreServer.PointSettingsAtIt();
    engine::Reachability::SetOverride(true);
    MakeEngine();
  }
  ~ScoreServerTest() override {
    m_scoreServer.Server().ReleaseHeld();
    m_engine.reset();
    engine::Reachability::SetOverride(std::nullopt);
    engine::Config::Clear();
    Device::ClearCachedGUID();
  }

  void MakeEngine() {
    m_engine.reset();
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::LocalizationManager::Reload();
    engine::HttpClient::Settings settings;
    settings.caFile = m_scoreServer.CaFile();
    auto client = std::make_unique<engine::HttpClient>(settings);
    m_client = client.get();
    m_engine->AddSystem(std::move(client));
  }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }
  // See StepUntilAnswered.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000, double dt = 0.0, int waitMs = 10) {
    return StepUntilAnswered(*m_engine, *m_client, done, maxFrames, dt, waitMs);
  }

  TempFolder m_certificateFolder;
  TempFolder m_data;
  ScoreServer m_scoreServer;
  std::unique_ptr<engine::Engine> m_engine;
  engine::HttpClient* m_client = nullptr;
};

}  // namespace test
