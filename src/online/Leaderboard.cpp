/*
 * Turns a finished game into two inserts on the score server and reads board files back into the
 * high-score screen. SaveScoreToNetwork leads the posting: it refreshes the version, fetches the
 * board's minimum, asks the player, and then runs iAddGameStats before iAddHighScore, because the
 * second insert carries the id that the first one was given. The routines return nothing and pass
 * results on through statics such as s_minHighScore and s_gameID, which are set to -1 before a
 * request so that a failure cannot pass for an older answer.
 */
#include "online/Leaderboard.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "combat/BlitzMode.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Scorecard.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/net/Http.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Url.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/SaveGame.h"
#include "foundation/SoundManager.h"
#include "online/Database.h"
#include "online/Device.h"
#include "online/Highscores.h"
#include "ui/MenuTextEntryDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"

using engine::HttpResponse;
using engine::JsonValue;
using engine::Log;

namespace {

// How much of a server's answer a log line quotes.
constexpr std::size_t c_MaxQuoted = 200;

// Counts bytes: an answer of 200 is quoted whole, while one of 201 gives its first 200 and the
// dots.
std::string Quoted(std::string_view text) {
  if (text.size() <= c_MaxQuoted) return std::string(text);
  return std::string(text.substr(0, c_MaxQuoted)) + "...";
}

// The blanks that CleanName trims: the plain space, the no-break space and the ideographic space.
// A tab needs no entry, since IsControl has already removed it by then.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\u00a0' || c == U'\u3000'; }

// Control characters (C0, DEL, C1) and the Unicode line and paragraph separators: anything that
// would break a line or draw nothing.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || c == 0xfeff; }

// A row value as a whole number: a JSON number without a fraction, or text holding one.
std::optional<int> RowNumber(const JsonValue& value) {
  if (value.IsNumber()) {
    if (!value.IsInteger()) return std::nullopt;
    const double number = value.AsDouble();
    // The range is tested on the double, before the cast, because converting a double outside the
    // int range is undefined behaviour.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
  }
  if (const std::string* text = value.StringIf()) return Leaderboard::WholeNumber(*text);
  return std::nullopt;
}

}  // namespace

// --- Limits and state ---------------------------------------------------------------------------

int Leaderboard::GameType() { return GetGameType(GameSettings::GameMode); }
int Leaderboard::GetGameType(e_GameMode mode) { return mode == e_GameMode::Blitz ? 2 : 1; }

int Leaderboard::Difficulty() { return GameSettings::BlitzMode() ? 0 : GameSettings::Difficulty(); }

int Leaderboard::Version() {
  BuildInfo* info = BuildInfo::Instance();
  // Without a BuildInfo the version reads as 0, and the setter below does nothing.
  return info ? info->m_leaderboardVersion : 0;
}

void Leaderboard::Version(int value) {
  if (BuildInfo* info = BuildInfo::Instance()) info->m_leaderboardVersion = value;
}

// --- Addresses ----------------------------------------------------------------------------------

namespace {

// Joins the five parts that identify a board, in the order its file name has them. Difficulty 3,
// version 2 and arcade give "3_2_1_1_" followed by the app id; the second 1 is c_gameIndex.
std::string BoardKey(int difficulty, int version, int gameType) {
  return std::to_string(difficulty) + "_" + std::to_string(version) + "_" + std::to_string(gameType) + "_" +
         std::to_string(Leaderboard::c_gameIndex) + "_" + std::to_string(Database::AppID);
}

}  // namespace

std::string Leaderboard::MinHighScoreURL(int difficulty, int version, int gameType) {
  const std::string base = Database::BaseURL();
  // An empty base is handed on as an empty address, which the routines test for before they fetch.
  // No slash is put between the base and the folder, so the base has to bring its own.
  return base.empty() ? base : base + "minhighscores/" + BoardKey(difficulty, version, gameType) + ".htm";
}

std::string Leaderboard::HighScoresURL(int difficulty, int version, int gameType, int setIndex) {
  const std::string base = Database::GetHighScoresURL();
  // The set index follows the board key, so each set of rows is a file of its own: the first set's
  // name ends in "_0.htm".
  return base.empty() ? base : base + BoardKey(difficulty, version, gameType) + "_" + std::to_string(setIndex) + ".htm";
}

// The app version is free text, so it is escaped to keep a character with a meaning in addresses
// from changing the path.
std::string Leaderboard::LeaderboardVersionURL(const std::string& appVersion) {
  const std::string base = Database::BaseURL();
  return base.empty() ? base
                      : base + "leaderboardversions/" + std::to_string(Database::AppID) + "_" +
                            engine::Url::Escape(appVersion) + ".htm";
}

// --- Answers ------------------------------------------------------------------------------------

std::optional<int> Leaderboard::WholeNumber(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // The sign is already gone here, so "-2147483648" counts as ten digits and passes. Ten digits
  // cannot overflow the 64-bit sum, which lets the int range be tested once after the loop.
  // Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Negating in 64 bits before the range test lets -2147483648 through, although 2147483648
  // without the sign is refused.
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// --- Names --------------------------------------------------------------------------------------

std::string Leaderboard::CleanName(std::string_view name, int maxLength) {
  std::u32string kept;
  // Control characters go first, so that a blank hidden behind one is still at the edge when the
  // trimming starts.
  for (char32_t c : engine::Utf8::Decode(name)) {
    if (!IsControl(c)) kept.push_back(c);
  }
  std::size_t begin = 0;
  while (begin < kept.size() && IsBlank(kept[begin])) ++begin;
  kept.erase(0, begin);
  // The cut sits between the two trims: leading blanks do not use up the length, and a cut that
  // lands just after a space leaves no blank at the end. With maxLength 5, "  Anna Lee" becomes
  // "Anna Lee", then "Anna " and finally "Anna". A negative maxLength means no cut.
  if (maxLength >= 0 && kept.size() > static_cast<std::size_t>(maxLength))
    kept.resize(static_cast<std::size_t>(maxLength));
  while (!kept.empty() && IsBlank(kept.back())) kept.pop_back();
  return engine::Utf8::Encode(kept);
}

// --- Routines -----------------------------------------------------------------------------------

engine::Routine Leaderboard::iGetOverrideLeaderboardVersion() {
  const std::string url = LeaderboardVersionURL(BuildInfo::Version());
  if (url.empty()) co_return;
  HttpResponse response = co_await engine::Http::Get(url, c_GetTimeoutSeconds);
  // A failed request is not logged here; the version already held simply stays in use.
  if (!response.Succeeded()) co_return;
  if (std::optional<int> version = WholeNumber(response.body)) {
    if (*version != Version()) Version(*version);
    GUIDebug::Log("leaderboard version updated to  {0}", {*version});
  } else {
    Log::Error("Unable to parse leaderboard version number from '" + Quoted(response.body) + "'");
  }
  co_await engine::NextFrame();
}

engine::Routine Leaderboard::GetMinHighScore() {
  // Set before anything can fail, so the early exits leave -1, which SaveScoreToNetwork takes as a
  // reason not to offer posting.
  s_minHighScore = -1;
  // The version is part of the address, so a refresh of it has to be finished before this line
  // runs.
  const std::string url = MinHighScoreURL(Difficulty(), Version(), GameType());
  GUIDebug::Log("min score get url: {0}", {engine::Http::RedactUrl(url)});
  if (url.empty()) co_return;
  // Its own time-out like every other GET: a held answer must not keep the end of the game
  // waiting for the client's two-minute cap.
  HttpResponse response = co_await engine::Http::Get(url, c_GetTimeoutSeconds);
  // A board nobody has posted to has no minimum file: the server's not-found page says so,
  // with whatever status it comes. Any other failure means the minimum is unknown.
  if (!response.IsTransportError() && response.body.find("404 Not Found") != std::string::npos) {
    // With a minimum of 0, a score of 1 is already enough to be offered for posting.
    s_minHighScore = 0;
    GUIDebug::Log("404 error: First high score!\nurl: {0}", {engine::Http::RedactUrl(url)});
  } else if (!response.Succeeded()) {
    Log::Warning("GetMinHighScore: no minimum: " +
                 (response.IsTransportError() ? response.errorText : "HTTP status " + std::to_string(response.status)));
    co_return;
  } else {
    s_minHighScore = WholeNumber(response.body).value_or(0);
    GUIDebug::Log("Min high score: {0}\nurl: {1}", {s_minHighScore, engine::Http::RedactUrl(url)});
  }
  co_await engine::NextFrame();
}

engine::Routine Leaderboard::SaveScoreToNetwork() {
  // Score and wave are copied before the first await, so the limits, the comparison with the
  // minimum and the high-score insert all work on the same two values, however long the dialogs
  // stay open.
  const int score = Scorecard::TotalScore();
  const int wave = EnemyPlaneMgr::WaveNumber();
  if (score >= c_maxLeaderboardScore || wave >= c_maxLeaderboardWave) co_return;

  s_newHighScore = false;
  s_lastRank = -1;
  Database* database = Database::Instance();
  if (!database) co_return;
  co_await Database::iCheckNetworkConnection(false);
  if (!database->m_connected.value_or(false)) {
    GUIDebug::Log("SaveScoreToNetwork: No network connection, bailing");
    co_return;
  }

  // The order matters: the minimum is read from the board of the current version, and
  // iAddHighScore posts under that version too. With the two swapped, the score could be compared
  // with another version's board.
  co_await iGetOverrideLeaderboardVersion();
  co_await GetMinHighScore();
  if (s_minHighScore == -1) {
    GUIDebug::Log("SaveScoreToNetwork: Failed to get Min High Score, bailing");
    co_return;
  }
  // A score that only equals the minimum is not offered: with a minimum of 5000, 5000 ends here
  // and 5001 goes on.
  if (score <= s_minHighScore) co_return;

  SoundManager::PlayClip("HighScoreBugle");
  co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("HighScores/PostScore"));
  if (MenuYesNoDialog::Result != Menus::e_DialogResult::Yes) co_return;

  // Asked again until the name has something to show: an empty name would post a blank row.
  std::string name = CleanName(GameSettings::LoadUserName());
  for (;;) {
    co_await MenuTextEntryDialog::GetUserInput(TermCatalog::Translate("HighScores/Name"), name);
    // Any result but OK is the way out of the loop. Nothing has been stored or posted up to this
    // point.
    if (MenuTextEntryDialog::Result != Menus::e_DialogResult::OK) co_return;
    name = CleanName(MenuTextEntryDialog::InputText());
    if (!name.empty()) break;
  }
  // A name that cannot be stored is only logged; the posting goes on with the copy in hand.
  if (engine::StorageResult saved = GameSettings::SaveUserName(name); !saved) {
    Log::Warning("SaveScoreToNetwork: the name was not stored: " + saved.message);
  }

  // The player may have spent a long time in the dialogs, so the earlier connection check no
  // longer counts.
  co_await Database::iCheckNetworkConnection(true);
  if (!database->m_connected.value_or(false)) co_return;

  // Raised after the last connection check and before the inserts, so it stays true even when an
  // insert then fails.
  s_newHighScore = true;
  co_await iAddGameStats(name);
  // Without an id there is no statistics record for the high-score row to refer to, so that row is
  // not sent.
  if (s_gameID < 0) co_return;
  co_await iAddHighScore(s_gameID, name, Difficulty(), GameType(), c_gameIndex, score, Scorecard::GameTime(), wave);
}

// The name comes by value because a routine can outlast the call that started it; a reference
// would depend on the caller's string staying alive across suspensions.
engine::Routine Leaderboard::iAddGameStats(std::string playername) {
  s_gameID = -1;
  std::vector<std::pair<std::string, Database::dbInsertItem::Value>> fields = {
      {"playername", playername},
      {"version", BuildInfo::Version()},
      {"difficulty", Difficulty()},
      {"gameTime", Scorecard::GameTime()},
      {"wave", EnemyPlaneMgr::WaveNumber()},
      {"hits", Scorecard::TotalHits()},
      {"critHits", Scorecard::TotalCritHits()},
      {"kills", Scorecard::TotalKills()},
      {"specialKills", Scorecard::TotalSpecialKills()},
      {"score", Scorecard::TotalScore()},
      {"deviceid", Device::GUID()},
      {"model", engine::DeviceInfo::Model()},
  };
  const std::vector<int>& used = Scorecard::PowerupsUsed();
  // Writes a field for each slot whatever the length of the list, so the record keeps the same set
  // of fields. With a list of two, powerups0 and powerups1 carry its values and later slots carry
  // 0.
  for (int i = 0; i < Scorecard::c_PowerupSlots; ++i) {
    fields.emplace_back("powerups" + std::to_string(i), i < static_cast<int>(used.size()) ? used[i] : 0);
  }
  auto answer = std::make_shared<Database::InsertAnswer>();
  co_await Database::iAddToDB(
      Database::dbInsertItem("brackwinggames", std::move(fields), Database::dbInsertItem::e_result::id), answer);
  // This insert's own answer: the shared one may belong to another request by now.
  if (!answer->body) co_return;
  // An id of 0 is accepted, but a negative one is not, since a negative s_gameID means that there
  // is none.
  if (std::optional<int> id = WholeNumber(*answer->body); id && *id >= 0) {
    s_gameID = *id;
  } else {
    Log::Error("iAddGameStats: Failed to get id from '" + Quoted(*answer->body) + "'");
  }
}

engine::Routine Leaderboard::iAddHighScore(int gameid, std::string playername, int difficulty, int gametype,
                                           int gameindex, int score, float time, int level) {
  s_lastRank = -1;
  auto answer = std::make_shared<Database::InsertAnswer>();
  // Built before the await: a braced list inside a co_await expression trips the compiler.
  Database::dbInsertItem item("leaderboard",
                              {
                                  {"gameid", gameid},
                                  {"playername", playername},
                                  {"version", Version()},
                                  {"difficulty", difficulty},
                                  {"gametype", gametype},
                                  {"gameindex", gameindex},
                                  {"score", score},
                                  {"time", time},
                                  {"level", level},
                                  {"appid", Database::AppID},
                                  {"deviceid", Device::GUID()},
                              },
                              Database::dbInsertItem::e_result::rank);
  co_await Database::iAddToDB(std::move(item), answer);
  if (!answer->body) {
    co_await engine::NextFrame();
    co_return;
  }
  // Only a whole number from 1 up is a rank; anything else opens no table, marks nothing and
  // pays nothing.
  const std::optional<int> rank = WholeNumber(*answer->body);
  if (!rank || *rank < 1) {
    Log::Error("SaveNetworkHighScore: Failed to get rank from '" + Quoted(*answer->body) + "'");
    co_return;
  }
  s_lastRank = *rank;
  GUIDebug::Log("High score saved: {0} {1} rank {2}", {playername, score, *rank});
  SaveGame::MarkHighScoreLogged();

  // Type 2 is what GetGameType gives for blitz; an arcade game goes straight to the table.
  if (gametype == 2) {
    if (Menus* menus = Menus::Instance()) {
      // The award runs on the Menus object while this routine checks it once a frame, so the table
      // opens only after the award has stopped running. Without a Menus object the award is passed
      // over and the table still opens.
      engine::RoutineHandle award = menus->StartRoutine(BlitzMode::AwardBonuses(*rank));
      while (award.IsRunning()) co_await engine::NextFrame();
    }
  }

  Menus::ShowMenu(Menus::e_Menu::HighScores);
  if (Highscores* screen = Highscores::Instance) {
    // On the screen, so that its arrows and Hide stop the loading as they stop any other.
    screen->StopAllRoutines();
    engine::RoutineHandle show = screen->StartRoutine(screen->iShowNetwork(difficulty, *rank));
    while (show.IsRunning()) co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
}

engine::Routine Leaderboard::GetHighScores(int gameType, int difficulty, int setIndex, int count) {
  Highscores* screen = Highscores::Instance;
  if (!screen || setIndex < 0 || count <= 0) co_return;
  // The length is kept to be compared after the request: start and count are worked out from it,
  // and a table of another size would make them wrong.
  const std::size_t length = screen->m_highScoreList.size();
  // The signs were checked above, so the casts keep the values. Set 2 with 100 rows a set starts
  // at position 200.
  const std::size_t start = static_cast<std::size_t>(setIndex) * static_cast<std::size_t>(count);
  if (start >= length) co_return;
  // The last set is shortened to what the table can hold. With 250 entries, set 2 starts at 200
  // and its count drops from 100 to 50, while set 3 would start at 300 and has already ended above
  // without a request.
  if (start + static_cast<std::size_t>(count) >= length) count = static_cast<int>(length - start);

  const std::string url = HighScoresURL(difficulty, Version(), gameType, setIndex);
  GUIDebug::Log("high score get url: {0}", {engine::Http::RedactUrl(url)});
  if (url.empty()) co_return;
  HttpResponse response = co_await engine::Http::Get(url, c_GetTimeoutSeconds);
  if (!response.Succeeded()) co_return;
  // The screen may have gone while the set was on its way.
  screen = Highscores::Instance;
  if (!screen || screen->m_highScoreList.size() != length) co_return;
  // "404 Not Found": a board nobody has posted to yet.
  if (response.body.find("404 Not Found") != std::string::npos) co_return;

  std::string error;
  const std::optional<JsonValue> rows = JsonValue::Parse(response.body, &error);
  // Two failures meet here: text that is not JSON, for which the parser's error is logged, and
  // valid JSON of another kind, for which its type name is.
  if (!rows || !rows->IsArray()) {
    Log::Warning("GetHighScores: not a list of rows: " + (rows ? std::string(rows->TypeName()) : error));
    co_return;
  }
  std::size_t position = start;
  for (const JsonValue& row : rows->Items()) {
    // Rows beyond the count are ignored, so an answer longer than expected cannot run into the
    // next set or past the end of the table.
    if (position >= start + static_cast<std::size_t>(count)) break;
    // A row is itself a list, holding name, score, device id, level and game id in that order. The
    // size is tested before the score and level are read, and it covers the reads up to row[4]
    // further down.
    const std::optional<int> rowScore = row.IsArray() && row.Size() >= 5 ? RowNumber(row[1]) : std::nullopt;
    const std::optional<int> rowLevel = row.IsArray() && row.Size() >= 5 ? RowNumber(row[3]) : std::nullopt;
    if (!rowScore || !rowLevel) {
      Log::Warning("GetHighScores: row " + std::to_string(position + 1) + " is not a score row; the set ends there");
      // Rows already written stay in the table, and the positions from here on keep what they
      // held.
      break;
    }
    Highscores::ScoreClass entry;
    entry.index = static_cast<int>(position);
    // Text is taken as it is, null becomes "---", and any other value is shown as its JSON text,
    // so a name sent as the number 42 reads "42".
    entry.name = row[0].IsString() ? *row[0].StringIf() : row[0].IsNull() ? std::string("---") : row[0].Dump();
    entry.score = *rowScore;
    entry.deviceID = row[2].AsString();
    // The wave kept is one below the level sent: 12 becomes 11. The smallest int is left alone,
    // because taking 1 from it would overflow.
    entry.wave = *rowLevel > std::numeric_limits<int>::min() ? *rowLevel - 1 : *rowLevel;
    // Unlike the score and the level, an unusable game id does not cost the row; it becomes 0.
    entry.gameID = row[4].IsNull() ? 0 : RowNumber(row[4]).value_or(0);
    entry.filled = true;
    screen->m_highScoreList[position] = std::move(entry);
    ++position;
  }
}
