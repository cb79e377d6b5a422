// Highscores: the high-score table (screen HighScores). Six pages walked with two arrows: the
// player's own bests (page -1), the blitz board (0) and the four arcade boards (1..4). The table
// is four rich-text columns (rank, name, wave, score) in one scroll view, one line per row; rows
// are written into their line of each column, so a board fills in whatever order its sets of
// 100 arrive — the set around the focus rank first, the others while the screen stays current.
//
// Names come from other players through the server: they are cleaned to one line and escaped,
// so no name can restyle the table or push the rows after it off their lines.
//
// Contents: rows · state · opening and pages · writing rows · loading boards · component.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

class Highscores : public Menu {
 public:
  // --- Rows -----------------------------------------------------------------------------------
  class ScoreClass {
   public:
    ScoreClass() = default;
    ScoreClass(std::string name, int score) : score(score), name(std::move(name)) {}
    int index = 0;  // 0-based position on the whole board
    int score = 0;
    int wave = 0;  // waves completed (the posted level minus 1)
    std::string deviceID;
    std::string name = "---";
    int gameID = 0;
    // A table entry the server has filled (an entry never written reads as no row).
    bool filled = false;
  };

  static constexpr int MaxNameLength = 20;
  static constexpr int RowsPerPage = 14;
  static constexpr int arcadeMaxHighScores = 500;
  static constexpr int blitzMaxHighScores = 100;
  static constexpr int localMaxHighScores = 9;
  static constexpr const char* lineColors[4] = {"#e6e6ff", "#ccccff", "#b3b3ff", "#ccccff"};
  static constexpr const char* highlightColor = "#ffee00";
  static constexpr const char* DeviceMatchColor = "#ff6600";

  // --- State ----------------------------------------------------------------------------------
  static inline Highscores* Instance = nullptr;
  // -1 local bests, 0 blitz board, 1..4 arcade board of that difficulty.
  int m_difficulty = -1;
  int m_rowCount = 0;
  std::vector<ScoreClass> m_highScoreList;
  // One per set of 100: loaded (or tried) since the board was last started.
  std::vector<bool> m_setLoaded;
  // The sets in the order they were asked for since the board was last started (for tests and
  // the debug log).
  std::vector<int> m_setsRequested;

  // --- Opening and pages ----------------------------------------------------------------------
  // Opens the screen on the local page.
  static void Show();
  static void ShowScores(int difficulty);
  static void Hide();
  // A network page scrolled to `rank` (0: the top, no row highlighted).
  engine::Routine iShowNetwork(int difficulty, int rank);
  void ShowLocal();
  void OnLeftArrowClicked();
  void OnRightArrowClicked();
  void OnClicked();
  void ScrollValueChanged();
  // 100 for the blitz board, 500 for an arcade board, 9 for the local page.
  int MaxHighScores() const;

  // --- Writing rows ---------------------------------------------------------------------------
  void AddHighScoreRow(int position, const ScoreClass& row, bool highlight);
  void AddHighScoreRow(int position, const std::string& name, int wave, int score, bool deviceMatch, bool highlight);
  static std::string StyleText(const std::string& text, const std::string& color, bool bold);
  // The index of the n-th `t` in `s`; npos when there are fewer than n.
  static std::size_t GetNthIndex(std::string_view s, char t, int n);
  // The vertical scroll position for a rank (nullopt: leave the view where it is).
  static std::optional<float> ScrollPositionForRank(int rank, int maxHighScores);
  void ScrollToRank(int rank);

  // --- Loading boards -------------------------------------------------------------------------
  engine::Routine GetAllLeaderboardScores(int focusRank);
  engine::Routine GetChunkLeaderboardScores(int setIdx, int focusRank);

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Text> m_titleText;
  engine::Ref<engine::Text> m_ranksText;
  engine::Ref<engine::Text> m_namesText;
  engine::Ref<engine::Text> m_wavesText;
  engine::Ref<engine::Text> m_scoresText;
  engine::Ref<engine::GameObject> m_leftArrowButton;
  engine::Ref<engine::GameObject> m_rightArrowButton;
  engine::Ref<engine::ScrollRect> m_scrollRect;

 private:
  void PrepMode();
  void ClearList();
  void AddEmptyRows();
  // Inserts `styled` before the (position + 1)-th line break of the column's text.
  static void InsertAtLine(engine::Text* column, int position, const std::string& styled);
  void FindObjects();

  engine::Ref<engine::GameObject> m_localBestRow;
  engine::Ref<engine::Text> m_localWaveText;
  engine::Ref<engine::Text> m_localScoreText;
  engine::Ref<engine::Text> m_nameHeaderText;
  engine::Ref<engine::GameObject> m_rankHeaderText;
  engine::Ref<engine::GameObject> m_waveHeaderText;
};
