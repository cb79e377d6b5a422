// The shipped screens (Templates/UI/Canvas_UI: the dialogs, the high-score table) on a headless
// engine, with the score server on loopback: what the end of an arcade or blitz game posts and
// what the high-score table reads back, request by request. The base below (screens, server,
// client) also serves the other end-of-game questions that need the server, such as the rate prompt.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScoreServerFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Scorecard.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "online/Highscores.h"
#include "online/Leaderboard.h"
#include "ui/MenuTextEntryDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/ScreensFixture.h"

namespace test {

constexpr const char* c_Base = "/leaderboarddata/";

// The shipped screens in place of the fixture's own canvas, then the score server with the
// game's settings pointed at it and an HTTP client that trusts its CA.
class ShippedScreensOnlineTest : public ScreensTest {
 protected:
  using Route = LoopbackServer::Route;

  ShippedScreensOnlineTest() : m_scoreServer(m_certificates.Path()) {
    LoadShippedCanvas();
    m_scoreServer.PointSettingsAtIt();
    engine::Reachability::SetOverride(true);
    engine::HttpClient::Settings settings;
    settings.caFile = m_scoreServer.CaFile();
    auto client = std::make_unique<engine::HttpClient>(settings);
    m_client = client.get();
    m_engine->AddSystem(std::move(client));
  }
  ~ShippedScreensOnlineTest() override {
    Server().ReleaseHeld();
    m_engine.reset();
    engine::Reachability::SetOverride(std::nullopt);
    engine::Config::Clear();
    Device::ClearCachedGUID();
  }

  LoopbackServer& Server() { return m_scoreServer.Server(); }

  // See StepUntilAnswered.
  bool Pump(const std::function<bool()>& done, int maxFrames = 3000, double dt = 0.0, int waitMs = 10) {
    return StepUntilAnswered(*m_engine, *m_client, done, maxFrames, dt, waitMs);
  }

  TempFolder m_certificates;
  ScoreServer m_scoreServer;
  engine::HttpClient* m_client = nullptr;
};

// What the end of a game posts and the high-score table reads back.
class LeaderboardTest : public ShippedScreensOnlineTest {
 protected:
  LeaderboardTest() {
    // Inserts answer by table: the game's id, then the score's rank.
    Server().SetResponder(c_InsertPath, [this](const LoopbackServer::Request& request) {
      const std::string table = QueryValue(request.query, "table");
      return Route::Answer(200, table == "brackwinggames" ? m_idAnswer : m_rankAnswer);
    });
    Leaderboard::s_newHighScore = false;
  }

  static std::string Path(const std::string& rest) { return std::string(c_Base) + rest; }
  static std::string MinPath(int difficulty, int gameType, int version = 0) {
    return Path("minhighscores/" + std::to_string(difficulty) + "_" + std::to_string(version) + "_" +
                std::to_string(gameType) + "_1_1.htm");
  }
  static std::string SetPath(int difficulty, int gameType, int set, int version = 0) {
    return Path("highscores/" + std::to_string(difficulty) + "_" + std::to_string(version) + "_" +
                std::to_string(gameType) + "_1_1_" + std::to_string(set) + ".htm");
  }
  static std::string VersionPath() { return Path("leaderboardversions/1_" + BuildInfo::Version() + ".htm"); }

  // Every request but the connection checks and the error capture's, as "METHOD path[ table]".
  std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (auto& request : m_scoreServer.Server().Requests()) {
      if (request.path == c_CheckPath || request.path == c_MinVersionPath) continue;
      std::string line = request.method + " " + request.path;
      if (request.path == c_InsertPath) line += " " + QueryValue(request.query, "table");
      out.push_back(line);
    }
    return out;
  }

  // The game that just ended.
  static void EndedGame(e_GameMode mode, int difficulty, int score, int wave) {
    GameSettings::GameMode = mode;
    GameSettings::Difficulty(difficulty);
    Scorecard::TotalScore(score);
    Scorecard::GameTime(321.5f);
    Scorecard::TotalHits(40);
    EnemyPlaneMgr::WaveNumber(wave);
  }

  bool Asking(e_Menu dialog) const { return Menus::IsShowing(dialog); }
  // Waits for the question and answers it.
  void AnswerPost(bool yes) {
    ASSERT_TRUE(Pump([&] { return Asking(e_Menu::YesNoDialog); })) << "no post question";
    yes ? MenuYesNoDialog::Instance()->YesClicked() : MenuYesNoDialog::Instance()->NoClicked();
  }
  void EnterName(const std::string& name) {
    ASSERT_TRUE(Pump([&] { return Asking(e_Menu::TextEntryDialog); })) << "no name entry";
    ASSERT_TRUE(MenuTextEntryDialog::Instance()->m_inputField);
    MenuTextEntryDialog::Instance()->m_inputField->SetText(name);
    MenuTextEntryDialog::Instance()->OKClicked();
  }
  engine::RoutineHandle StartPosting() { return Menus::Instance()->StartRoutine(Leaderboard::SaveScoreToNetwork()); }

  std::string m_idAnswer = "17";
  std::string m_rankAnswer = "3";
};

}  // namespace test
