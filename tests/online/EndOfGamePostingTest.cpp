// The end of a game as the game state runs it, with the shipped screens and the loopback score
// server: an arcade game on difficulty 2 whose score beats the board goes from its results to the
// post question, the name, both inserts and the high-score table at its rank, and the end of the
// game waits while the table is open; a campaign game never asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "combat/Wave.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "engine/ui/Text.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"

namespace {

using Route = test::LoopbackServer::Route;

class EndOfGamePostingTest : public test::LeaderboardTest {
 protected:
  // Frames with the game clock running (the game-over message waits in game time).
  bool Play(const std::function<bool()>& done, int maxFrames = 3000) { return Pump(done, maxFrames, 0.02, 1); }
};

TEST_F(EndOfGamePostingTest, AnArcadeGameAboveTheBoardEndsOnItsTableAtTheNewRank) {
  GameSettings::GameMode = e_GameMode::Arcade;
  {
    engine::TaggedFileWriter save(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
    save.Write("WaveNumber", 12);
    ASSERT_TRUE(save.Save());
  }
  Server().SetRoute(SetPath(2, 1, 0),
                    Route::Answer(200, R"([["Baron",9000,"X",20,5],["Kite",8000,"Y",19,6],["Ace",6000,"Z",12,17]])"));
  EndedGame(e_GameMode::Arcade, 2, 6000, 12);
  EnemyPlaneMgr::CurrentWave(nullptr);
  GameState::State(e_GameState::InCombat);
  const std::size_t before = Requests().size();

  GameState::EndGame();
  ASSERT_TRUE(Play([] { return Menus::CurrentMenu == Menus::e_Menu::GameResults; })) << "the game's results";
  Menus::GetMenu(e_Menu::GameResults)->Close();
  AnswerPost(true);
  EnterName("Ace");
  ASSERT_TRUE(Play([] { return Menus::CurrentMenu == Menus::e_Menu::HighScores; }));
  Highscores* screen = Highscores::Instance;
  ASSERT_TRUE(Play([&] { return screen->m_setsRequested.size() == 5 && m_client->ActiveCount() == 0; }));
  Step(5);

  const std::vector<std::string> all = Requests();
  const std::vector<std::string> requests(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  ASSERT_GE(requests.size(), 5u);
  EXPECT_EQ(requests[0], "GET " + VersionPath());
  EXPECT_EQ(requests[1], "GET " + MinPath(2, 1)) << "a 404 page: the board is empty";
  EXPECT_EQ(requests[2], std::string("POST ") + test::c_InsertPath + " brackwinggames");
  EXPECT_EQ(requests[3], std::string("POST ") + test::c_InsertPath + " leaderboard");
  EXPECT_EQ(requests[4], "GET " + SetPath(2, 1, 0));
  auto inserts = m_scoreServer.Inserts("leaderboard");
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(test::FormFields(inserts[0].body).front(), (std::pair<std::string, std::string>{"gameid", "17"}));

  EXPECT_EQ(screen->m_difficulty, 2);
  const std::string& names = screen->m_namesText->GetText();
  const std::size_t second = Highscores::GetNthIndex(names, '\n', 2);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(names.substr(second + 1, names.find('\n', second + 1) - second - 1), "<b><color=#ffee00>Ace</color></b>");
  engine::TaggedFileReader save(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  EXPECT_EQ(save.Read<bool>("HighScore"), true) << "the save is marked logged";

  // The end of the game waits while the table is open, then goes back to the menu.
  Play([] { return false; }, 50);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::HighScores);
  EXPECT_NE(GameState::State(), e_GameState::MainMenu);
  screen->OnClicked();
  ASSERT_TRUE(Play([] { return GameState::State() == e_GameState::MainMenu; }));
}

TEST_F(EndOfGamePostingTest, ACampaignGameIsNeverPosted) {
  EndedGame(e_GameMode::Campaign, 2, 6000, 12);
  EnemyPlaneMgr::CurrentWave(nullptr);
  GameState::State(e_GameState::InCombat);
  const std::size_t before = Requests().size();
  GameState::EndGame();
  ASSERT_TRUE(Play([] { return Menus::CurrentMenu == Menus::e_Menu::GameResults; }));
  Menus::GetMenu(e_Menu::GameResults)->Close();
  ASSERT_TRUE(Play([] { return GameState::State() == e_GameState::MainMenu; }));
  EXPECT_EQ(Requests().size(), before);
  EXPECT_FALSE(Asking(e_Menu::YesNoDialog));
}

}  // namespace
