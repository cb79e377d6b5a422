// The connection check's retry question: asked only when the caller offers a retry, 0.1 s of
// real time after the failure (also while the game is paused), with the network and retry
// terms; Yes checks again and No leaves "not connected"; a player who keeps answering Yes is
// asked again and again without the routines piling up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ScoreServerFixture.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/ScreensFixture.h"
#include "ui/TermCatalog.h"

namespace {

using engine::RoutineHandle;
using Route = test::LoopbackServer::Route;

class ConnectionRetryTest : public test::ScreensTest {
 protected:
  ConnectionRetryTest() : m_scoreServer(m_certificates.Path()) {
    AddManager();
    AddScreen(e_Menu::Main);
    m_yesNo = AddScreen<MenuYesNoDialog>(e_Menu::YesNoDialog);
    m_question = Label(m_yesNo->GetGameObject(), "Text");
    Label(*Child(m_yesNo->GetGameObject(), "Button_yes"), "Text");
    Label(*Child(m_yesNo->GetGameObject(), "Button_no"), "Text");
    Step();
    m_scoreServer.PointSettingsAtIt();
    engine::Reachability::SetOverride(true);
    engine::HttpClient::Settings settings;
    settings.caFile = m_scoreServer.CaFile();
    auto client = std::make_unique<engine::HttpClient>(settings);
    m_client = client.get();
    m_engine->AddSystem(std::move(client));
    m_scoreServer.Server().SetRoute(test::c_CheckPath, Route::Answer(503, "busy"));
  }
  ~ConnectionRetryTest() override {
    engine::Time::SetTimeScale(1.0f);
    m_engine.reset();
    engine::Reachability::SetOverride(std::nullopt);
    engine::Config::Clear();
    Device::ClearCachedGUID();
  }

  std::size_t Checks() const { return m_scoreServer.Requests(test::c_CheckPath).size(); }
  bool Asking() const { return Menus::IsShowing(e_Menu::YesNoDialog); }
  // Frames on a clock that stands still until the check has its answer (`checks` in all).
  void WaitForCheck(std::size_t checks) {
    for (int frame = 0; frame < 3000 && Checks() < checks; ++frame) {
      m_client->WaitForActivity(10);
      Step(1, 0.0);
    }
    ASSERT_EQ(Checks(), checks);
    for (int frame = 0; frame < 3000 && m_client->ActiveCount() > 0; ++frame) {
      m_client->WaitForActivity(10);
      Step(1, 0.0);
    }
    Step(1, 0.0);  // the routine resumes with the answer
  }

  test::TempFolder m_certificates;
  test::ScoreServer m_scoreServer;
  engine::HttpClient* m_client = nullptr;
  MenuYesNoDialog* m_yesNo = nullptr;
  engine::Text* m_question = nullptr;
};

TEST_F(ConnectionRetryTest, TheQuestionComesATenthOfASecondAfterTheFailureEvenWhilePaused) {
  engine::Time::SetTimeScale(0.0f);
  Database* database = Database::Instance();
  RoutineHandle check = database->StartRoutine(Database::iCheckNetworkConnection(true, false));
  EXPECT_EQ(database->m_connected, std::nullopt);
  WaitForCheck(1);
  Step(4, 0.02);
  EXPECT_FALSE(Asking()) << "0.08 s after the failure";
  Step(2, 0.02);
  ASSERT_TRUE(Asking()) << "0.12 s after the failure, with the game paused";
  EXPECT_EQ(m_question->GetText(),
            TermCatalog::Translate("Error/Network") + " " + TermCatalog::Translate("Error/Retry"));
  EXPECT_EQ(database->m_connected, std::nullopt) << "no outcome while the player decides";

  m_yesNo->NoClicked();
  Step(3, 0.02);
  EXPECT_FALSE(check.IsRunning());
  EXPECT_EQ(database->m_connected, false);
  EXPECT_EQ(Checks(), 1u);
}

TEST_F(ConnectionRetryTest, EveryYesChecksAgainWithoutTheRoutinesPilingUp) {
  Database* database = Database::Instance();
  RoutineHandle check = database->StartRoutine(Database::iCheckNetworkConnection(true, false));
  std::vector<std::size_t> running;
  for (std::size_t attempt = 1; attempt <= 6; ++attempt) {
    WaitForCheck(attempt);
    Step(6, 0.02);
    ASSERT_TRUE(Asking()) << attempt;
    running.push_back(m_engine->Routines().RunningCount());
    m_yesNo->YesClicked();
    Step(2, 0.0);
  }
  // Other routines of the launch may still end during the first round; from then on a retry
  // that nested one check inside the last would add routines with every Yes.
  for (std::size_t i = 2; i < running.size(); ++i) EXPECT_LE(running[i], running[1]) << "question " << i + 1;

  // The server comes back: the next Yes connects.
  m_scoreServer.Server().SetRoute(test::c_CheckPath, Route::Answer(200, ""));
  WaitForCheck(7);
  EXPECT_FALSE(check.IsRunning());
  EXPECT_EQ(database->m_connected, true);
  EXPECT_FALSE(Asking());
}

TEST_F(ConnectionRetryTest, NoQuestionUnlessTheCallerOffersARetry) {
  Database* database = Database::Instance();
  RoutineHandle check = database->StartRoutine(Database::iCheckNetworkConnection(false, false));
  WaitForCheck(1);
  Step(10, 0.02);
  EXPECT_FALSE(check.IsRunning());
  EXPECT_FALSE(Asking());
  EXPECT_EQ(database->m_connected, false);
}

}  // namespace
