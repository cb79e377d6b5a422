/*
 * Fills the high-score table one page at a time. ShowScores settles the page number in
 * m_difficulty, and PrepMode derives the headings, the arrows and a grid of blank lines from it.
 * The local page is then written at once from saved bests, while a network page runs as a routine
 * that checks the connection and loads its board set by set. Both end in AddHighScoreRow, which
 * inserts text into one line of each column. So the blank lines must exist before rows come in,
 * and a board still loading must be stopped before the page changes.
 */
#include "online/Highscores.h"

#include <algorithm>

#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "online/Database.h"
#include "online/Device.h"
#include "online/Leaderboard.h"
#include "ui/MenuMain.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

// One request brings one set, so the set arithmetic below follows the fetch size.
constexpr int c_SetSize = Leaderboard::c_DBGetCount;

void SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

}  // namespace

// --- Opening and pages --------------------------------------------------------------------------

void Highscores::Show() {
  Menus::ShowMenu(e_Menu::HighScores);
  ShowScores(-1);
}

// Does nothing until Awake has set Instance. The page is clamped, so a value below -1 opens the
// local page and one that is too high the last arcade board.
void Highscores::ShowScores(int difficulty) {
  Highscores* screen = Instance;
  if (!screen) return;
  screen->m_difficulty = std::clamp(difficulty, -1, GameSettings::MaxDifficulty);
  if (screen->m_difficulty == -1) {
    screen->ShowLocal();
  } else {
    // Started on the screen object, so that StopAllRoutines in Hide and in the arrow handlers ends
    // it.
    screen->StartRoutine(screen->iShowNetwork(screen->m_difficulty, 0));
  }
}

void Highscores::Hide() {
  if (Highscores* screen = Instance) screen->StopAllRoutines();
  Menus::Back();
}

// Loading stops first: a board still arriving would otherwise write its rows into the page opened
// next. On page -1 the limit keeps the page and draws it again.
void Highscores::OnLeftArrowClicked() {
  StopAllRoutines();
  ShowScores(std::max(m_difficulty - 1, -1));
}

void Highscores::OnRightArrowClicked() {
  StopAllRoutines();
  ShowScores(std::min(m_difficulty + 1, GameSettings::MaxDifficulty));
}

void Highscores::OnClicked() { MenuMain::Show(); }

// Loading does not depend on scrolling: GetAllLeaderboardScores fetches the sets by itself.
void Highscores::ScrollValueChanged() {}

int Highscores::MaxHighScores() const {
  if (m_difficulty < 0) return localMaxHighScores;
  return m_difficulty == 0 ? blitzMaxHighScores : arcadeMaxHighScores;
}

// Takes the page from m_difficulty, which the caller must have set beforehand; the row count used
// by ClearList depends on it too.
void Highscores::PrepMode() {
  FindObjects();
  SetActive(m_leftArrowButton.Get(), m_difficulty >= 0);
  SetActive(m_rightArrowButton.Get(), m_difficulty < GameSettings::MaxDifficulty);

  std::string title;
  if (m_difficulty == 0) {
    title = TermCatalog::Translate("GameMode/Blitz");
  } else if (m_difficulty < 0) {
    title = TermCatalog::Translate("HighScores/YourHighScores");
  } else {
    title = TermCatalog::Translate("GameMode/Arcade") + ": " +
            TermCatalog::Translate("Difficulty/" + std::to_string(m_difficulty));
  }
  if (m_titleText) m_titleText->SetText(title);

  const bool network = m_difficulty >= 0;
  if (m_ranksText) m_ranksText->GetGameObject().SetActive(network);
  SetActive(m_rankHeaderText.Get(), network);
  // The name column holds mode names on the local page, so its heading changes with it.
  if (m_nameHeaderText) {
    m_nameHeaderText->SetText(TermCatalog::Translate(network ? "HighScores/Name0" : "GameMode/Mode"));
  }
  SetActive(m_waveHeaderText.Get(), m_difficulty != 0);
  ClearList();
}

// Must run before a page is refilled, because InsertAtLine adds to a line and does not replace
// what stands there.
void Highscores::ClearList() {
  for (engine::Text* column : {m_ranksText.Get(), m_namesText.Get(), m_wavesText.Get(), m_scoresText.Get()}) {
    if (column) column->SetText("");
  }
  m_rowCount = 0;
  AddEmptyRows();
  if (m_scrollRect) m_scrollRect->SetVerticalNormalizedPosition(1.0f);
}

// Lays one line break per row in the name, wave and score columns, the anchors that InsertAtLine
// counts; the blitz page gets 100. Rank n takes stripe (n - 1) % 4, the same as the row at
// position n - 1, so a plain row matches its rank.
void Highscores::AddEmptyRows() {
  const int rows = MaxHighScores();
  std::string ranks;
  for (int n = 1; n <= rows; ++n) {
    ranks += StyleText(std::to_string(n) + ":\n", lineColors[(n - 1) % 4], false);
  }
  const std::string breaks(static_cast<std::size_t>(rows), '\n');
  if (m_ranksText) m_ranksText->SetText(ranks);
  for (engine::Text* column : {m_namesText.Get(), m_wavesText.Get(), m_scoresText.Get()}) {
    if (column) column->SetText(breaks);
  }
}

// Expects m_difficulty to be -1 already, as ShowScores leaves it; with another value PrepMode
// would lay out a network page.
void Highscores::ShowLocal() {
  PrepMode();
  SetActive(m_localBestRow.Get(), false);
  struct Mode {
    e_GameMode mode;
    int difficulty;
  };
  const Mode modes[] = {{e_GameMode::Blitz, 0},  {e_GameMode::Arcade, 1}, {e_GameMode::Arcade, 2},
                        {e_GameMode::Arcade, 3}, {e_GameMode::Arcade, 4}, {e_GameMode::Campaign, 1}};
  int position = 0;
  for (const Mode& m : modes) {
    const char* name = m.mode == e_GameMode::Blitz ? "Blitz" : m.mode == e_GameMode::Arcade ? "Arcade" : "Campaign";
    std::string label = TermCatalog::Translate(std::string("GameMode/") + name);
    if (m.mode == e_GameMode::Arcade) {
      label += " (" + TermCatalog::Translate("Difficulty/" + std::to_string(m.difficulty)) + ")";
    }
    const std::optional<Scorecard::BestScore> best = Scorecard::LoadScore(m.mode, m.difficulty);
    // A mode without a saved score still gets its row, with zeros. Such a row keeps the device
    // colour, while a score above 0 is highlighted.
    const int score = best ? best->score : 0;
    const int wave = best ? best->wave : 0;
    AddHighScoreRow(position++, label, wave, score, true, score > 0);
  }
}

engine::Routine Highscores::iShowNetwork(int difficulty, int rank) {
  // Clamping from 0 keeps the local page out of this path.
  m_difficulty = std::clamp(difficulty, 0, GameSettings::MaxDifficulty);
  PrepMode();

  // The player's own best is filled in before the connection check, so it does not wait for the
  // network.
  const std::optional<Scorecard::BestScore> best = m_difficulty == 0
                                                       ? Scorecard::LoadScore(e_GameMode::Blitz, 0)
                                                       : Scorecard::LoadScore(e_GameMode::Arcade, m_difficulty);
  if (best) {
    SetActive(m_localBestRow.Get(), true);
    if (m_localScoreText) m_localScoreText->SetText(std::to_string(best->score));
    if (m_localWaveText) m_localWaveText->SetText(m_difficulty == 0 ? std::string() : std::to_string(best->wave));
  } else {
    SetActive(m_localBestRow.Get(), false);
  }

  Database* database = Database::Instance();
  if (database) co_await Database::iCheckNetworkConnection(true);
  // A connection state that is still unknown counts as no connection.
  if (!database || !database->m_connected.value_or(false)) {
    GUIDebug::Log("no connection");
    // Not Hide: that stops the screen's routines, this one among them.
    Menus::Back();
    if (GameState::State() == e_GameState::MainMenu) MenuMain::Show();
    co_return;
  }
  if (Menus::CurrentMenu != e_Menu::HighScores) Menus::ShowMenu(e_Menu::HighScores);
  // The view can be scrolled before any row has arrived, since the blank lines already give the
  // columns their length.
  ScrollToRank(rank);
  co_await GetAllLeaderboardScores(rank);
}

// --- Writing rows -------------------------------------------------------------------------------

void Highscores::AddHighScoreRow(int position, const ScoreClass& row, bool highlight) {
  const std::string device = Device::GUID();
  // A row without a device id is not taken for one of this device's own.
  AddHighScoreRow(position, row.name, row.wave, row.score, !row.deviceID.empty() && row.deviceID == device, highlight);
}

// The name is cleaned and cut before it is escaped, so the length limit applies to the name itself
// and not to characters added by escaping.
void Highscores::AddHighScoreRow(int position, const std::string& name, int wave, int score, bool deviceMatch,
                                 bool highlight) {
  if (position < 0) return;
  // Names come from other players: one line, no tags of theirs.
  const std::string shown = engine::RichText::Escape(Leaderboard::CleanName(name, MaxNameLength));
  // The focus highlight wins over the device colour, and that over the stripes; a plain row at
  // position 5 takes stripe 5 % 4 = 1.
  const char* color = highlight ? highlightColor : deviceMatch ? DeviceMatchColor : lineColors[position % 4];
  InsertAtLine(m_namesText.Get(), position, StyleText(shown, color, highlight));
  InsertAtLine(m_scoresText.Get(), position, StyleText(std::to_string(score), color, highlight));
  if (m_difficulty != 0) InsertAtLine(m_wavesText.Get(), position, StyleText(std::to_string(wave), color, highlight));
  ++m_rowCount;
}

// Wraps the text as it is, so text from outside must be escaped before it comes here.
std::string Highscores::StyleText(const std::string& text, const std::string& color, bool bold) {
  std::string styled = "<color=" + color + ">" + text + "</color>";
  return bold ? "<b>" + styled + "</b>" : styled;
}

// Counts from 1: in a text of a, break, b, break, the second break is at index 3.
std::size_t Highscores::GetNthIndex(std::string_view s, char t, int n) {
  if (n < 1) return std::string_view::npos;
  int seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == t && ++seen == n) return i;
  }
  return std::string_view::npos;
}

void Highscores::InsertAtLine(engine::Text* column, int position, const std::string& styled) {
  if (!column) return;
  std::string text = column->GetText();
  // Position 0 needs the first break, hence the + 1. Inserting before the break leaves the number
  // of breaks unchanged, so rows can be written in any order. A second write to the same position
  // would land behind the first.
  const std::size_t at = GetNthIndex(text, '\n', position + 1);
  // A position past the column's lines has no line to fill.
  if (at == std::string::npos) return;
  text.insert(at, styled);
  column->SetText(text);
}

// 1 is the top of the list and 0 the bottom. On the blitz board d is 100 - 14 = 86: ranks 1 to 7
// stay at the top, ranks from 86 go to the bottom, and rank 50 gives 1 - 43 / 86 = 0.5. The
// division is reached only with rank at least 8 and below d, so d cannot be zero there, even for a
// table shorter than a page.
std::optional<float> Highscores::ScrollPositionForRank(int rank, int maxHighScores) {
  const int d = maxHighScores - RowsPerPage;
  if (rank == 0) return std::nullopt;
  if (rank >= d) return 0.0f;
  if (rank < 8) return 1.0f;
  const int a = std::clamp(rank - 7, 1, maxHighScores);
  return 1.0f - static_cast<float>(a) / static_cast<float>(d);
}

void Highscores::ScrollToRank(int rank) {
  const std::optional<float> position = ScrollPositionForRank(rank, MaxHighScores());
  if (!position || !m_scrollRect) return;
  // The normalised position is relative to the content's height, so the layout must be current
  // before it is set.
  if (engine::RectTransform* content = m_scrollRect->Content())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  m_scrollRect->SetVerticalNormalizedPosition(*position);
}

// --- Loading boards -----------------------------------------------------------------------------

engine::Routine Highscores::GetAllLeaderboardScores(int focusRank) {
  const int rows = MaxHighScores();
  // Starting from unfilled rows keeps entries of an earlier board from being written into this
  // one.
  m_highScoreList.assign(static_cast<std::size_t>(rows), ScoreClass());
  // Rounds up, so a partly used last set is still fetched: 500 rows make 5 sets of 100.
  const int sets = (rows + c_SetSize - 1) / c_SetSize;
  m_setLoaded.assign(static_cast<std::size_t>(sets), false);
  m_setsRequested.clear();

  // Truncated toward zero, so ranks up to 106 keep the first set.
  const int focusSet = std::max((focusRank - 7) / c_SetSize, 0);
  // A rank beyond the board (an odd answer) has no set of its own: the board loads from the top.
  if (focusSet < sets) {
    // Rank 250 gives (250 - 7) / 100 = 2, the set holding ranks 201 to 300, which is then fetched
    // ahead of the others.
    co_await GetChunkLeaderboardScores(focusSet, focusRank);
    // Set once the request is over, whatever it brought, so the loop below does not ask for this
    // set again.
    m_setLoaded[static_cast<std::size_t>(focusSet)] = true;
  }
  for (int set = 0; set < sets; ++set) {
    if (m_setLoaded[static_cast<std::size_t>(set)]) continue;
    // If the screen is no longer current, no further set is requested.
    if (Menus::CurrentMenu != e_Menu::HighScores) co_return;
    co_await GetChunkLeaderboardScores(set, focusRank);
    m_setLoaded[static_cast<std::size_t>(set)] = true;
  }
}

engine::Routine Highscores::GetChunkLeaderboardScores(int setIdx, int focusRank) {
  setIdx = std::max(setIdx, 0);
  const std::size_t start = static_cast<std::size_t>(setIdx) * c_SetSize;
  m_setsRequested.push_back(setIdx);
  co_await Leaderboard::GetHighScores(m_difficulty == 0 ? 2 : 1, m_difficulty, setIdx, c_SetSize);
  // The last set may be shorter than the fetch size, so the end is capped at the board's length.
  const std::size_t end = std::min(start + c_SetSize, m_highScoreList.size());
  for (std::size_t position = start; position < end; ++position) {
    const ScoreClass& row = m_highScoreList[position];
    // The first unfilled row ends the set, and the lines after it stay blank.
    if (!row.filled) break;
    const int pos = static_cast<int>(position);
    // Ranks count from 1 and positions from 0: focus rank 250 highlights position 249, and focus
    // rank 0 highlights nothing.
    AddHighScoreRow(pos, row, focusRank > 0 && focusRank == pos + 1);
  }
}

// --- Component ----------------------------------------------------------------------------------

void Highscores::FindObjects() {
  // Looks up only references that are still empty, so those already set are kept and PrepMode can
  // repeat the call on each page change.
  const engine::Transform& root = GetGameObject().GetTransform();
  auto find = [&root](std::string_view name) -> engine::GameObject* {
    engine::Transform* found = Extensions::FindRecursive(root, name);
    return found ? &found->GetGameObject() : nullptr;
  };
  auto label = [&find](std::string_view name) -> engine::Text* {
    engine::GameObject* obj = find(name);
    return obj ? obj->GetComponent<engine::Text>() : nullptr;
  };
  if (!m_localBestRow) m_localBestRow.Reset(find("Local"));
  if (m_localBestRow) {
    // These two labels are searched below the local row, not from the root, so they stay unset as
    // long as that row is not found.
    auto below = [this](std::string_view name) -> engine::Text* {
      engine::Transform* found = Extensions::FindRecursive(m_localBestRow->GetTransform(), name);
      return found ? found->GetGameObject().GetComponent<engine::Text>() : nullptr;
    };
    if (!m_localWaveText) m_localWaveText.Reset(below("localWave"));
    if (!m_localScoreText) m_localScoreText.Reset(below("localScore"));
  }
  if (!m_nameHeaderText) m_nameHeaderText.Reset(label("headerText_name"));
  if (!m_rankHeaderText) m_rankHeaderText.Reset(find("headerText_rank"));
  if (!m_waveHeaderText) m_waveHeaderText.Reset(find("headerText_wave"));
}

void Highscores::Awake() {
  Instance = this;
  FindObjects();
  ClearList();
}

void Highscores::OnDestroy() {
  // The check keeps a screen that is being destroyed from clearing a newer one's registration.
  if (Instance == this) Instance = nullptr;
}

void Highscores::RegisterType() {
  // The heading and local-best references are not registered here; FindObjects finds them by
  // object name.
  engine::TypeRegistry::Register<Highscores>("Highscores")
      .Base<Menu>()
      .Field("m_titleText", &Highscores::m_titleText)
      .Field("m_ranksText", &Highscores::m_ranksText)
      .Field("m_namesText", &Highscores::m_namesText)
      .Field("m_wavesText", &Highscores::m_wavesText)
      .Field("m_scoresText", &Highscores::m_scoresText)
      .Field("m_leftArrowButton", &Highscores::m_leftArrowButton)
      .Field("m_rightArrowButton", &Highscores::m_rightArrowButton)
      .Field("m_scrollRect", &Highscores::m_scrollRect)
      .Method("OnLeftArrowClicked", &Highscores::OnLeftArrowClicked)
      .Method("OnRightArrowClicked", &Highscores::OnRightArrowClicked)
      .Method("OnClicked", &Highscores::OnClicked)
      .Method("ScrollValueChanged", &Highscores::ScrollValueChanged);
}
