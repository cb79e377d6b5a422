// The high-score table as shipped (Templates/UI/Menu_HighScores) reading the loopback server's
// boards: the order the sets load in and where the view scrolls, names that cannot restyle the
// table or break its lines, rows as the server may write them, focus ranks beyond the board,
// the local page of a new player, and the arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/TermCatalog.h"

namespace {

using Route = test::LoopbackServer::Route;

// Runs the shipped high-score screen against the loopback server. A test sets the routes it needs,
// opens a board through ShowBoard, then reads either the screen's own lists or the text of its
// columns. The columns are one string each with a line per row, so the line helpers below are how
// a test addresses a single row.
class HighscoresTest : public test::LeaderboardTest {
 protected:
  HighscoresTest() { screen = Highscores::Instance; }

  // Opens a board at a rank on the screen, as the posting does, and waits for every set.
  void ShowBoard(int difficulty, int rank) {
    // The menu has to be open before the routine starts, because loading stops once the screen is
    // not the current menu. The assertion ends only this helper on a timeout, so the calling test
    // goes on to its own checks.
    Menus::ShowMenu(e_Menu::HighScores);
    engine::RoutineHandle show = screen->StartRoutine(screen->iShowNetwork(difficulty, rank));
    ASSERT_TRUE(Pump([&] { return !show.IsRunning(); }));
  }
  // The board's GETs, as set numbers.
  std::vector<int> SetsFetched(int difficulty, int gameType) {
    // Sets come out in the order they were requested, which is what the load-order tests compare.
    // The list covers the whole test so far, so opening one board twice would list its sets twice.
    std::vector<int> sets;
    for (const std::string& request : Requests()) {
      for (int set = 0; set < 5; ++set) {
        if (request == "GET " + SetPath(difficulty, gameType, set)) sets.push_back(set);
      }
    }
    return sets;
  }
  // Line `line` (0-based) of a column as it shows (tags read).
  static std::u32string ShownLine(engine::Text* column, int line) {
    const std::u32string shown = engine::RichText::StripTags(column->GetText());
    std::size_t begin = 0;
    // Steps over one newline per turn. The column must hold at least `line` newlines: a failed
    // find gives npos, npos + 1 is 0, and the search would start again from the first line.
    for (int i = 0; i < line; ++i) begin = shown.find(U'\n', begin) + 1;
    return shown.substr(begin, shown.find(U'\n', begin) - begin);
  }
  // Line `line` of a column as written (tags and all).
  static std::string RawLine(engine::Text* column, int line) {
    const std::string& text = column->GetText();
    std::size_t begin = 0;
    for (int i = 0; i < line; ++i) begin = text.find('\n', begin) + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
  }
  // Counts newlines, not text between them. Each row ends with one, so a 500-row board gives 500,
  // and a newline let through from a name would give 501.
  static std::size_t Lines(engine::Text* column) {
    const std::u32string shown = engine::RichText::StripTags(column->GetText());
    return static_cast<std::size_t>(std::count(shown.begin(), shown.end(), U'\n'));
  }

  Highscores* screen = nullptr;
};

TEST_F(HighscoresTest, Rank150LoadsItsSetFirstThenTheRestInOrderAndScrollsToIt) {
  ASSERT_NE(screen, nullptr);
  ShowBoard(3, 150);
  // Blitz is difficulty 0 with game type 2 in the path; the arcade difficulties 1 to 4 use game
  // type 1.
  EXPECT_EQ(SetsFetched(3, 1), (std::vector<int>{1, 0, 2, 3, 4}));
  ASSERT_TRUE(screen->m_scrollRect);
  EXPECT_NEAR(screen->m_scrollRect->VerticalNormalizedPosition(), 1.0 - 143.0 / 486.0, 1e-4);

  struct Case {
    int rank;
    int rows;
    std::optional<float> position;
  };
  // The position runs from 1 at the top to 0 at the bottom. Rank 0 means no focus and gives no
  // position, and ranks up to 7 stay at the top. Beyond that it is 1 - (rank - 7) / (rows - 14):
  // rank 85 of 100 gives 1 - 78/86, about 0.09. From rank rows - 14 on, here 86, it goes straight
  // to 0.
  const Case cases[] = {{0, 500, std::nullopt},       {5, 500, 1.0f},   {7, 500, 1.0f},
                        {8, 500, 1.0f - 1.0f / 486},  {90, 100, 0.0f},  {86, 100, 0.0f},
                        {85, 100, 1.0f - 78.0f / 86}, {486, 500, 0.0f}, {150, 500, 1.0f - 143.0f / 486}};
  for (const Case& c : cases) {
    const std::optional<float> position = Highscores::ScrollPositionForRank(c.rank, c.rows);
    ASSERT_EQ(position.has_value(), c.position.has_value()) << c.rank;
    if (position) {
      EXPECT_NEAR(*position, *c.position, 1e-6) << c.rank;
    }
  }
}

TEST_F(HighscoresTest, ANameFromTheServerShowsLiterallyOnItsOwnLine) {
  // Only set 0 is given rows, yet the columns must still run to 500 lines. The \n in the second
  // name is a JSON escape, so it reaches the screen as a real newline, which has to be dropped to
  // keep the later rows in step with their ranks.
  Server().SetRoute(
      SetPath(1, 1, 0),
      Route::Answer(200, R"([["Alpha",900,"A",10,1],["<b>x\ny",800,"B",9,2],["Charlie",700,"C",8,null],)"
                         R"(["</color><size=200>Big",600,"D",7,4],["abcdefghijklmnopqrstuvwxy",500,"E",6,5]])"));
  ShowBoard(1, 0);
  engine::Text* names = screen->m_namesText.Get();
  EXPECT_EQ(ShownLine(names, 0), U"Alpha");
  EXPECT_EQ(ShownLine(names, 1), U"<b>xy");
  EXPECT_EQ(RawLine(names, 1), "<color=#ccccff><lt>b>xy</color>") << "shown in the row's colour, not bold";
  EXPECT_EQ(ShownLine(names, 2), U"Charlie");
  // The two tags take 8 + 10 = 18 characters, leaving room for just "Bi" out of the 20.
  EXPECT_EQ(ShownLine(names, 3), U"</color><size=200>Bi") << "tags count as text, cut at 20 too";
  EXPECT_EQ(ShownLine(names, 4), U"abcdefghijklmnopqrst") << "cut to 20";
  EXPECT_EQ(Lines(names), 500u) << "every row on its line";
  EXPECT_EQ(ShownLine(screen->m_scoresText.Get(), 2), U"700");
  EXPECT_EQ(ShownLine(screen->m_wavesText.Get(), 2), U"7") << "level 8 shows wave 7";
  EXPECT_EQ(screen->m_highScoreList[2].gameID, 0) << "a null game id";
  EXPECT_EQ(ShownLine(screen->m_ranksText.Get(), 499), U"500:");
}

TEST_F(HighscoresTest, RowsReadNumbersOrNumericTextAndABadRowEndsTheSet) {
  // Each set covers 100 ranks, so set n fills the list from index 100 * n and a failure in one set
  // leaves the others alone. The row after "Bad" is well formed, which shows that reading stops
  // there instead of skipping one row.
  Server().SetRoute(SetPath(2, 1, 0), Route::Answer(200, "[[\"One\",\"900\",\"" + Device::GUID() +
                                                             "\",\"12\",\"33\"],"
                                                             "[\"Two\",800,\"Z\",11,7],"
                                                             "[\"Bad\",\"lots\",\"Z\",10,8],"
                                                             "[\"After\",600,\"Z\",9,9]]"));
  Server().SetRoute(SetPath(2, 1, 1), Route::Answer(200, R"([["Short",500,"Z"]])"));
  Server().SetRoute(SetPath(2, 1, 2), Route::Answer(200, R"({"not":"rows"})"));
  // 300 unclosed brackets: nesting this deep must leave the set empty without upsetting the rest
  // of the load.
  Server().SetRoute(SetPath(2, 1, 3), Route::Answer(200, "[[\"Deep\"," + std::string(300, '[') + "]"));
  Server().SetRoute(SetPath(2, 1, 4), Route::Answer(200, R"([["Float",1.5e3,"Z",3.5,1]])"));
  ShowBoard(2, 2);
  const auto& list = screen->m_highScoreList;
  ASSERT_EQ(list.size(), 500u);
  EXPECT_TRUE(list[0].filled);
  EXPECT_EQ(list[0].score, 900);
  // The server stores the level reached, so 12 becomes wave 11.
  EXPECT_EQ(list[0].wave, 11);
  EXPECT_EQ(list[0].gameID, 33);
  EXPECT_TRUE(list[1].filled);
  EXPECT_FALSE(list[2].filled) << "the bad row and the rows after it";
  EXPECT_FALSE(list[3].filled);
  EXPECT_FALSE(list[100].filled);
  EXPECT_FALSE(list[200].filled);
  EXPECT_FALSE(list[300].filled);
  EXPECT_FALSE(list[400].filled) << "a wave of 3.5 is no whole number";
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 0), "<color=#ff6600>One</color>") << "this device's row";
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 1), "<b><color=#ffee00>Two</color></b>") << "the focus rank";
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 2), "");
}

TEST_F(HighscoresTest, AFocusBeyondTheBoardLoadsTheWholeBoardFromTheTop) {
  // The blitz board holds 100 rows in one set; rank 107 would be set 1, an arcade rank of 507
  // set 5: neither exists, so the board loads as from the top and no flag is written past it.
  ShowBoard(0, 107);
  EXPECT_EQ(SetsFetched(0, 2), (std::vector<int>{0}));
  EXPECT_EQ(screen->m_setLoaded, (std::vector<bool>{true}));
  ShowBoard(4, 507);
  EXPECT_EQ(SetsFetched(4, 1), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(screen->m_setLoaded.size(), 5u);
  EXPECT_NEAR(screen->m_scrollRect->VerticalNormalizedPosition(), 0.0f, 1e-5) << "the bottom";
  // The boundary between two first sets: 106 - 7 = 99 still falls in set 0, while 107 - 7 = 100 is
  // the first rank to start with set 1. The requested list is checked here because it covers the
  // latest showing only.
  ShowBoard(4, 106);
  EXPECT_EQ(screen->m_setsRequested, (std::vector<int>{0, 1, 2, 3, 4}));
  ShowBoard(4, 107);
  EXPECT_EQ(screen->m_setsRequested, (std::vector<int>{1, 0, 2, 3, 4}));

  EXPECT_EQ(Highscores::GetNthIndex("a\nb\n", '\n', 1), 1u);
  EXPECT_EQ(Highscores::GetNthIndex("a\nb\n", '\n', 2), 3u);
  EXPECT_EQ(Highscores::GetNthIndex("a\nb\n", '\n', 3), std::string::npos) << "not found is not index 1";
  EXPECT_EQ(Highscores::GetNthIndex("", '\n', 1), std::string::npos);
}

TEST_F(HighscoresTest, TheBoardStopsLoadingOnceTheScreenIsLeft) {
  // Rank 150 asks for set 1 first, so holding that answer stops the load while its first request
  // is in flight.
  Server().SetRoute(SetPath(1, 1, 1), Route::Answer(200, "[]").Held());
  Menus::ShowMenu(e_Menu::HighScores);
  engine::RoutineHandle show = screen->StartRoutine(screen->iShowNetwork(1, 150));
  ASSERT_TRUE(Pump([&] { return Server().HeldCount() == 1; }));
  Menus::ShowMenu(e_Menu::Main);
  Server().ReleaseHeld();
  // The routine must have ended before the requests are counted; otherwise sets 0, 2, 3 and 4
  // could merely be late.
  ASSERT_TRUE(Pump([&] { return !show.IsRunning(); }));
  EXPECT_EQ(SetsFetched(1, 1), (std::vector<int>{1})) << "the focus set only";
}

TEST_F(HighscoresTest, ANewPlayersLocalPageShowsSixEmptyRowsInTheDeviceColour) {
  Highscores::Show();
  Step(2);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::HighScores);
  // Page -1 is the local one, with nothing to its left.
  EXPECT_EQ(screen->m_difficulty, -1);
  EXPECT_FALSE(screen->m_ranksText->GetGameObject().ActiveSelf());
  EXPECT_FALSE(screen->m_leftArrowButton->ActiveSelf());
  EXPECT_TRUE(screen->m_rightArrowButton->ActiveSelf());
  EXPECT_EQ(screen->m_titleText->GetText(), TermCatalog::Translate("HighScores/YourHighScores"));
  const std::string labels[] = {
      TermCatalog::Translate("GameMode/Blitz"),
      TermCatalog::Translate("GameMode/Arcade") + " (" + TermCatalog::Translate("Difficulty/1") + ")",
      TermCatalog::Translate("GameMode/Arcade") + " (" + TermCatalog::Translate("Difficulty/4") + ")",
      TermCatalog::Translate("GameMode/Campaign")};
  // Row 0 is blitz, rows 1 to 4 are the arcade difficulties and row 5 is the campaign, so the
  // third label belongs to row 4.
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 0), "<color=#ff6600>" + labels[0] + "</color>");
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 1), "<color=#ff6600>" + labels[1] + "</color>");
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 4), "<color=#ff6600>" + labels[2] + "</color>");
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 5), "<color=#ff6600>" + labels[3] + "</color>");
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(RawLine(screen->m_scoresText.Get(), row), "<color=#ff6600>0</color>") << row;
    EXPECT_EQ(RawLine(screen->m_wavesText.Get(), row), "<color=#ff6600>0</color>") << row;
  }
  EXPECT_EQ(RawLine(screen->m_namesText.Get(), 6), "");
  EXPECT_EQ(screen->m_rowCount, 6);
}

TEST_F(HighscoresTest, TheArrowsWalkTheSixPagesAndStopAtTheEnds) {
  Highscores::Show();
  Step(2);
  // The trailing underscore keeps the fixture's Step() callable below; a local type named Step
  // would hide it.
  struct Step_ {
    bool right;
    int page;
    bool leftShown;
    bool rightShown;
  };
  // Six presses right and six left from page -1. The last press in each direction repeats the page
  // before it, showing that an arrow at its end changes nothing.
  const Step_ steps[] = {{true, 0, true, true},  {true, 1, true, true},    {true, 2, true, true},
                         {true, 3, true, true},  {true, 4, true, false},   {true, 4, true, false},
                         {false, 3, true, true}, {false, 2, true, true},   {false, 1, true, true},
                         {false, 0, true, true}, {false, -1, false, true}, {false, -1, false, true}};
  for (const Step_& s : steps) {
    s.right ? screen->OnRightArrowClicked() : screen->OnLeftArrowClicked();
    // Lets the page's requests finish before the next press, so each step is checked on a settled
    // screen.
    Pump([&] { return m_client->ActiveCount() == 0; });
    Step(2);
    EXPECT_EQ(screen->m_difficulty, s.page);
    EXPECT_EQ(screen->m_leftArrowButton->ActiveSelf(), s.leftShown) << s.page;
    EXPECT_EQ(screen->m_rightArrowButton->ActiveSelf(), s.rightShown) << s.page;
  }
  // The walk ended on page -1, so this press opens page 0, and the next one page 1. The titles are
  // read with no frame in between: the click itself sets them.
  screen->OnRightArrowClicked();
  EXPECT_EQ(screen->m_titleText->GetText(), TermCatalog::Translate("GameMode/Blitz"));
  screen->OnRightArrowClicked();
  EXPECT_EQ(screen->m_titleText->GetText(),
            TermCatalog::Translate("GameMode/Arcade") + ": " + TermCatalog::Translate("Difficulty/1"));
}

}  // namespace
