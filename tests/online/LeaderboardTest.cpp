// Posting the end of an arcade or blitz game through the shipped dialogs to the loopback score
// server: the requests in order and their fields, the limits, the minimum's failures and its
// time-out, what each insert's own answer may be, the name as it is posted and stored, the blitz
// keys and bonuses, and the version that the server overrides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "combat/BlitzMode.h"
#include "combat/Player.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "foundation/SaveGame.h"
#include "ui/MenuBondAward.h"

namespace {

using test::c_InsertPath;
using test::FormFields;
using Route = test::LoopbackServer::Route;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Plays the end of a game against the loopback score server and checks both what went over the
// wire and what the game kept. A test sets the ended game with EndedGame, starts the posting
// routine, then pumps frames while it answers the dialogs. The stats insert goes first, and its
// answer becomes the gameid of the score insert, whose own answer is the rank that opens the
// table. The server's request log and the game's static state last through a whole test, so the
// tests that loop over cases compare counts taken before and after, or reset what an earlier case
// left behind.
class LeaderboardPostingTest : public test::LeaderboardTest {
 protected:
  // The form of the only insert into `table`.
  Fields InsertFields(const std::string& table) const {
    auto inserts = m_scoreServer.Inserts(table);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. The test therefore
    // runs on after a wrong count, and the return has to cope with an empty list.
    EXPECT_EQ(inserts.size(), 1u) << table;
    return inserts.empty() ? Fields{} : FormFields(inserts.front().body);
  }
  static std::string Field(const Fields& fields, const std::string& key) {
    for (auto& [k, v] : fields) {
      if (k == key) return v;
    }
    // A marker rather than an empty string, so that a missing field can be told from one posted
    // empty.
    return "<absent>";
  }
  // Posts a game to its end answering Yes and `name`; whether the posting ended.
  bool PostAs(const std::string& name) {
    engine::RoutineHandle posting = StartPosting();
    // The ASSERTs inside AnswerPost and EnterName leave only those helpers, so after a failed one
    // this method still goes on to its last Pump.
    AnswerPost(true);
    EnterName(name);
    return Pump([&] { return !posting.IsRunning(); });
  }
  // Whether the game ends without the post question, and with no request but checks.
  bool EndsUnasked() {
    engine::RoutineHandle posting = StartPosting();
    bool asked = false;
    Pump([&] {
      // Stops at the first frame with the question up, which leaves the dialog open and the
      // posting waiting. A caller that gets false has to answer it before the next game.
      asked = asked || Asking(e_Menu::YesNoDialog);
      return asked || !posting.IsRunning();
    });
    return !asked;
  }
};

TEST_F(LeaderboardPostingTest, AnArcadeGameAboveTheBoardPostsStatsThenScoreAndOpensItsBoardAtTheRank) {
  // A saved arcade game, so that the mark has a file to go into.
  GameSettings::GameMode = e_GameMode::Arcade;
  {
    engine::TaggedFileWriter save(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
    save.Write("WaveNumber", 12);
    ASSERT_TRUE(save.Save());
  }
  // The third row is this device's own and matches the rank "3" that the fixture answers by
  // default, so the rank and the own-row highlight fall on the same line.
  Server().SetRoute(SetPath(2, 1, 0),
                    Route::Answer(200, R"([["Baron",9000,"X",20,5],["Kite",8000,"Y",19,6],["Ace",6000,")" +
                                           Device::GUID() + R"(",12,17]])"));
  EndedGame(e_GameMode::Arcade, 2, 6000, 12);
  const int bonds = Player::CoinsEarned();
  ASSERT_TRUE(PostAs("Ace"));

  const std::vector<std::string> requests = Requests();
  // Fatal, because the lines below index the vector and would read past its end if a request were
  // missing.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[0], "GET " + VersionPath());
  EXPECT_EQ(requests[1], "GET " + MinPath(2, 1));
  EXPECT_EQ(requests[2], std::string("POST ") + c_InsertPath + " brackwinggames");
  EXPECT_EQ(requests[3], std::string("POST ") + c_InsertPath + " leaderboard");
  // Then the board, the focus set first.
  ASSERT_EQ(requests.size(), 9u);
  // The version, the minimum and two inserts take places 0 to 3, so sets 0 to 4 are at 4 to 8,
  // nine requests in all. Rank 3 lies in set 0, hence that one leads.
  for (int set = 0; set < 5; ++set) EXPECT_EQ(requests[4 + set], "GET " + SetPath(2, 1, set)) << set;

  const Fields stats = InsertFields("brackwinggames");
  std::vector<std::string> keys;
  for (auto& [k, v] : stats) keys.push_back(k);
  // Compares the whole list in order, so an added, dropped or moved field fails as well.
  EXPECT_EQ(keys, (std::vector<std::string>{"playername", "version",   "difficulty", "gameTime",     "wave",
                                            "hits",       "critHits",  "kills",      "specialKills", "score",
                                            "deviceid",   "model",     "powerups0",  "powerups1",    "powerups2",
                                            "powerups3",  "powerups4", "powerups5",  "powerups6",    "powerups7"}));
  EXPECT_EQ(Field(stats, "playername"), "Ace");
  EXPECT_EQ(Field(stats, "version"), BuildInfo::Version()) << "the app's version text";
  EXPECT_EQ(Field(stats, "gameTime"), "321.5");
  EXPECT_EQ(Field(stats, "wave"), "12");
  EXPECT_EQ(Field(stats, "hits"), "40");

  const Fields score = InsertFields("leaderboard");
  // gameid is the "17" that answered the stats insert. The version here is the leaderboard's
  // number, unlike the version text in the stats form.
  EXPECT_EQ(score, (Fields{{"gameid", "17"},
                           {"playername", "Ace"},
                           {"version", "0"},
                           {"difficulty", "2"},
                           {"gametype", "1"},
                           {"gameindex", "1"},
                           {"score", "6000"},
                           {"time", "321.5"},
                           {"level", "12"},
                           {"appid", "1"},
                           {"deviceid", Device::GUID()}}));

  EXPECT_TRUE(Leaderboard::s_newHighScore);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::HighScores);
  Highscores* screen = Highscores::Instance;
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_difficulty, 2);
  const std::string names = screen->m_namesText->GetText();
  const std::size_t third = Highscores::GetNthIndex(names, '\n', 2);
  // Needed before the next line: npos + 1 wraps to 0, and a missing third row would then be
  // compared as the first one.
  ASSERT_NE(third, std::string::npos);
  EXPECT_EQ(names.substr(third + 1, names.find('\n', third + 1) - third - 1), "<b><color=#ffee00>Ace</color></b>")
      << "rank 3 highlighted (own row too)";
  EXPECT_EQ(GameSettings::LoadUserName(), "Ace");
  engine::TaggedFileReader save(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  // The file written above held just WaveNumber, so this mark can only come from the posting.
  EXPECT_EQ(save.Read<bool>("HighScore"), true);
  EXPECT_EQ(Player::CoinsEarned(), bonds) << "arcade pays no blitz bonus";
}

TEST_F(LeaderboardPostingTest, ScoresAndWavesAtTheLimitsAreNeverSent) {
  struct Case {
    int score;
    int wave;
    bool offered;
  };
  // The first case sits exactly on both limits and passes. The next two go over by one limit
  // alone, which is enough to refuse, and the last goes over both while still fitting a 32-bit
  // int.
  const Case cases[] = {{999999, 999, true}, {1000000, 12, false}, {5000, 1000, false}, {2000000000, 5000, false}};
  for (const Case& c : cases) {
    // Counts the server's raw log, not the filtered Requests(), so even a connection check would
    // fail a refused case.
    const std::size_t before = Server().Requests().size();
    EndedGame(e_GameMode::Arcade, 1, c.score, c.wave);
    engine::RoutineHandle posting = StartPosting();
    if (c.offered) {
      AnswerPost(false);
      EXPECT_GT(Server().Requests().size(), before) << c.score;
    } else {
      Pump([&] { return !posting.IsRunning(); });
      EXPECT_FALSE(posting.IsRunning());
      EXPECT_EQ(Server().Requests().size(), before) << "no request at all: " << c.score << " " << c.wave;
    }
    // After No the routine still has to finish, or the next case would start a second posting
    // beside it.
    ASSERT_TRUE(Pump([&] { return !posting.IsRunning(); }));
  }
  EXPECT_TRUE(m_scoreServer.Inserts("brackwinggames").empty()) << "No sends nothing";
}

TEST_F(LeaderboardPostingTest, OnlyAScoreAboveAKnownMinimumIsOffered) {
  struct Case {
    int status;
    const char* body;
    bool offered;
  };
  // The score is 5000 throughout. "5001\n" also shows that a trailing newline is accepted: if it
  // made the answer unreadable, it would read as 0 like "oops" and the game would be offered.
  const Case cases[] = {
      {200, "4999", true},    {200, "5000", false},                                // equal is not above
      {200, "5001\n", false}, {404, "<html><h1>404 Not Found</h1></html>", true},  // no board yet
      {500, "oops", false},                                                        // unknown, not "minimum 0"
      {503, "", false},       {200, "oops", true},  // an answer that is not a number reads as 0
  };
  for (const Case& c : cases) {
    Server().SetRoute(MinPath(1, 1), Route::Answer(c.status, c.body));
    EndedGame(e_GameMode::Arcade, 1, 5000, 12);
    EXPECT_EQ(!EndsUnasked(), c.offered) << c.status << " " << c.body;
    // An offered game still waits at its question. No ends it without inserts, and the few frames
    // let it wind down before the next case changes the route.
    if (Asking(e_Menu::YesNoDialog)) MenuYesNoDialog::Instance()->NoClicked();
    Step(3);
  }
}

TEST_F(LeaderboardPostingTest, AHeldMinimumGivesUpAfterFiveSeconds) {
  Server().SetRoute(MinPath(1, 1), Route::Answer(200, "1").Held());
  EndedGame(e_GameMode::Arcade, 1, 5000, 12);
  engine::RoutineHandle posting = StartPosting();
  // Takes the start time once the server holds the request, so the version request before it does
  // not count towards the five seconds.
  ASSERT_TRUE(Pump([&] { return Server().HeldCount() == 1; }));
  const double start = engine::Time::UnscaledTimeAsDouble();
  // At 0.25 s a frame, 5 s is 20 frames, far below the limit of 400. The tolerance of 0.3 s leaves
  // room for one frame of overshoot.
  ASSERT_TRUE(Pump([&] { return !posting.IsRunning(); }, 400, 0.25, 1));
  EXPECT_NEAR(engine::Time::UnscaledTimeAsDouble() - start, 5.0, 0.3);
  EXPECT_FALSE(Asking(e_Menu::YesNoDialog));
  // -1 stands for an unknown minimum. The held body "1" would have let 5000 through, so the
  // missing question comes from the time-out and not from the comparison.
  EXPECT_EQ(Leaderboard::s_minHighScore, -1);
}

TEST_F(LeaderboardPostingTest, OnlyEachInsertsOwnWholeAnswerCounts) {
  struct Case {
    const char* id;
    int rankStatus;
    const char* rank;
    bool scoreSent;
    bool table;
  };
  // A bad id stops before the score insert, even though the rank answer waiting behind it is good.
  // A bad rank comes after that insert, so the score is sent but no table opens. White space
  // around a whole number is accepted.
  const Case cases[] = {
      {"17", 200, "3", true, true},
      {" 17\n", 200, "1", true, true},
      {"x", 200, "3", false, false},
      {"", 200, "3", false, false},
      {"17.0", 200, "3", false, false},
      {"-4", 200, "3", false, false},
      {"17", 200, "0", true, false},
      {"17", 200, "-3", true, false},
      {"17", 200, "3.5", true, false},
      {"17", 200, "", true, false},
      {"17", 200, "Success", true, false},
      // The rank insert fails while the shared answer still holds the game's id.
      {"17", 500, "17", true, false},
  };
  for (const Case& c : cases) {
    // Leaves the table that an earlier case may have opened, which would otherwise count as this
    // case's result.
    Menus::ShowMenu(e_Menu::Main);
    Leaderboard::s_newHighScore = false;
    m_idAnswer = c.id;
    m_rankAnswer = c.rank;
    if (c.rankStatus != 200) {
      // This responder stays for the rest of the test, so the case with the failing status has to
      // be the last. Its body "17" would pass as a rank if the status were ignored.
      Server().SetResponder(c_InsertPath, [this](const test::LoopbackServer::Request& request) {
        const bool stats = test::QueryValue(request.query, "table") == "brackwinggames";
        return stats ? Route::Answer(200, m_idAnswer) : Route::Answer(500, m_rankAnswer);
      });
    }
    const std::size_t scoresBefore = m_scoreServer.Inserts("leaderboard").size();
    EndedGame(e_GameMode::Arcade, 3, 5000, 12);
    ASSERT_TRUE(PostAs("Ace")) << c.id << " " << c.rank;
    EXPECT_EQ(m_scoreServer.Inserts("leaderboard").size() - scoresBefore, c.scoreSent ? 1u : 0u) << c.id;
    EXPECT_EQ(Menus::CurrentMenu == e_Menu::HighScores, c.table) << c.id << " / " << c.rank;
    // The test does not reset s_lastRank. The "x" case follows a good rank 1, so the posting
    // itself must clear the old rank even when it sends no score.
    EXPECT_EQ(Leaderboard::s_lastRank > 0, c.table) << c.id << " / " << c.rank;
  }
}

TEST_F(LeaderboardPostingTest, TheNameIsOneTrimmedLineOfAtMostTwentyCodePoints) {
  struct Case {
    const char* entered;
    const char* clean;
  };
  // Control characters and line separators are dropped, not turned into spaces. The limit counts
  // code points, not bytes. The "Red" literal is split because a \x escape takes in all the hex
  // digits after it, and the B and a of "Baron" are hex digits.
  const Case cases[] = {
      {"  Ace  ", "Ace"},
      {"A\tc\re\n", "Ace"},
      {"Red\xe2\x80\xa8"
       "Baron",
       "RedBaron"},  // U+2028 line separator
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},  // 22 x e-acute: 20 code points, 40 bytes
      {"Twenty-one characters", "Twenty-one character"},
      {"Nineteen characters   x", "Nineteen characters"},  // cut, then trimmed again
      {" \t\n ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Leaderboard::CleanName(c.entered), c.clean) << c.entered;

  // Through the dialog: an empty name is asked again, the cleaned one is posted and stored.
  EndedGame(e_GameMode::Arcade, 1, 5000, 12);
  engine::RoutineHandle posting = StartPosting();
  AnswerPost(true);
  EnterName("  \n ");
  // Gives the routine frames to take the empty name and ask again before the next name is entered.
  Step(3);
  // Without the newline, the tab and the outer spaces this is "AceofSpades and Hearts too", and
  // its first 20 code points end at "Hear".
  EnterName(" Ace\nof\tSpades and Hearts too ");
  ASSERT_TRUE(Pump([&] { return !posting.IsRunning(); }));
  EXPECT_EQ(Field(InsertFields("brackwinggames"), "playername"), "AceofSpades and Hear");
  EXPECT_EQ(Field(InsertFields("leaderboard"), "playername"), "AceofSpades and Hear");
  EXPECT_EQ(GameSettings::LoadUserName(), "AceofSpades and Hear");
}

TEST_F(LeaderboardPostingTest, BlitzPostsAsDifficultyZeroGameTypeTwoAndPaysItsBonus) {
  // Difficulty 3 is set on purpose, so that the zeros expected below cannot come from the setting.
  EndedGame(e_GameMode::Blitz, 3, 5000, 1);
  EXPECT_EQ(Leaderboard::GameType(), 2);
  const int bonds = Player::CoinsEarned();
  engine::RoutineHandle posting = StartPosting();
  AnswerPost(true);
  EnterName("Ace");
  // Rank 3: the leaderboard and the top-ten awards, each shown until its OK.
  int popups = 0;
  // PostAs would not do here: the posting waits at each award, so the popups must be closed while
  // it is being pumped.
  ASSERT_TRUE(Pump([&] {
    if (Menus::IsShowing(e_Menu::BondAward)) {
      ++popups;
      MenuBondAward::Hide();
    }
    return !posting.IsRunning();
  }));
  EXPECT_EQ(popups, 2);
  // Rank 3 is on the board and within the top ten, so both awards are paid.
  EXPECT_EQ(Player::CoinsEarned(), bonds + BlitzMode::AwardLeaderboard + BlitzMode::AwardTop10);
  // Blitz plays at difficulty 0 whatever the arcade setting was.
  const std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[1], "GET " + MinPath(0, 2));
  EXPECT_EQ(Field(InsertFields("brackwinggames"), "difficulty"), "0");
  const Fields score = InsertFields("leaderboard");
  EXPECT_EQ(Field(score, "difficulty"), "0");
  EXPECT_EQ(Field(score, "gametype"), "2");
  EXPECT_EQ(Highscores::Instance->m_difficulty, 0);
  EXPECT_EQ(Requests().back(), "GET " + SetPath(0, 2, 0)) << "the blitz board has one set";
}

TEST_F(LeaderboardPostingTest, AnAnswerThatIsNoRankMarksNothingAndPaysNothing) {
  GameSettings::GameMode = e_GameMode::Blitz;
  {
    engine::TaggedFileWriter save(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
    save.Write("WaveNumber", 1);
    ASSERT_TRUE(save.Save());
  }
  const int bonds = Player::CoinsEarned();
  // "17 3" starts and ends with a good number, yet the answer as a whole is not one.
  for (const char* rank : {"0", "2.5", "first", "17 3"}) {
    m_rankAnswer = rank;
    EndedGame(e_GameMode::Blitz, 1, 5000, 1);
    ASSERT_TRUE(PostAs("Ace")) << rank;
    EXPECT_EQ(StandIns::Count("BlitzMode.AwardBonuses"), 0) << rank;
    EXPECT_EQ(Player::CoinsEarned(), bonds) << rank;
    EXPECT_NE(Menus::CurrentMenu, e_Menu::HighScores) << rank;
    engine::TaggedFileReader save(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
    // The save above was written without this key, so an empty result means the posting added no
    // mark. The reader is made anew in each pass to see the file as it is now.
    EXPECT_EQ(save.Read<bool>("HighScore"), std::nullopt) << rank;
  }
}

TEST_F(LeaderboardPostingTest, TheServersVersionKeysTheMinimumTheInsertAndTheBoard) {
  Server().SetRoute(VersionPath(), Route::Answer(200, "7\n"));
  // The version is part of the path, here 4_7_1_1_1 for difficulty 4, version 7 and game type 1.
  // It must therefore be fetched before the minimum.
  Server().SetRoute(MinPath(4, 1, 7), Route::Answer(200, "10"));
  EndedGame(e_GameMode::Arcade, 4, 5000, 12);
  ASSERT_TRUE(PostAs("Ace"));
  EXPECT_EQ(Leaderboard::Version(), 7);
  const std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size(), 5u);
  EXPECT_EQ(requests[1], "GET " + MinPath(4, 1, 7));
  EXPECT_EQ(Field(InsertFields("leaderboard"), "version"), "7");
  EXPECT_EQ(requests[4], "GET " + SetPath(4, 1, 0, 7));

  // An answer that is not a whole number leaves the version and says so.
  struct Case {
    int status;
    const char* body;
    bool error;
  };
  // The error is logged for a 200 answer that does not parse. A failed status stays silent, and
  // even the number "9" in its body is not taken.
  const Case cases[] = {{200, "8.5", true}, {200, "<html>", true}, {500, "9", false}, {404, "404 Not Found", false}};
  for (const Case& c : cases) {
    Server().SetRoute(VersionPath(), Route::Answer(c.status, c.body));
    // A fresh capture for each case, set up before the routine starts, so an earlier case's error
    // cannot satisfy this one.
    test::LogCapture errors(engine::LogType::Error);
    engine::RoutineHandle refresh = Menus::Instance()->StartRoutine(Leaderboard::iGetOverrideLeaderboardVersion());
    ASSERT_TRUE(Pump([&] { return !refresh.IsRunning(); }));
    // The version taken earlier stays; it does not fall back to the 0 of a game without a server
    // answer.
    EXPECT_EQ(Leaderboard::Version(), 7) << c.body;
    EXPECT_EQ(errors.Contains("Unable to parse leaderboard version number from '"), c.error) << c.body;
  }
}

}  // namespace
