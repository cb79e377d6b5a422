#include "online/Database.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Config.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/NumberFormat.h"
#include "engine/platform/Url.h"
#include "engine/storage/AtomicFile.h"
#include "foundation/GUIDebug.h"
#include "foundation/SingleInstance.h"
#include "online/Device.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

using engine::HttpResponse;
using engine::Log;

namespace {

// The largest file an attachment may carry; a bigger one is left out (and logged).
constexpr std::uintmax_t c_MaxAttachmentBytes = 1 << 20;
// How much of a server's answer a log line quotes.
constexpr std::size_t c_MaxLoggedAnswer = 200;

std::string Quoted(std::string_view text) {
  if (text.size() <= c_MaxLoggedAnswer) return std::string(text);
  return std::string(text.substr(0, c_MaxLoggedAnswer)) + "...";
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The client's error text, or the status for an answer with an error status.
std::string FailureText(const HttpResponse& response) {
  if (response.IsTransportError()) return response.errorText;
  return "HTTP status " + std::to_string(response.status);
}

}  // namespace

// --- Addresses and key ------------------------------------------------------------------------

std::string Database::SecretKey() { return engine::Config::Get("ScoreServerKey", ""); }

bool Database::IsValidHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  const std::size_t colon = host.find(':');
  const std::string_view name = host.substr(0, colon);
  if (name.empty() || name.front() == '.' || name.front() == '-') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!ok) return false;
  }
  if (colon == std::string_view::npos) return true;
  const std::string_view port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Database::BaseURL() {
  const std::string host = engine::Config::Get("ScoreServerHost", "");
  // ".invalid" is reserved never to resolve: the shipped settings use it to say "no server".
  constexpr std::string_view c_Reserved = ".invalid";
  if (host.empty() ||
      (host.size() >= c_Reserved.size() && Lower(host.substr(host.size() - c_Reserved.size())) == c_Reserved)) {
    return {};
  }
  if (!IsValidHost(host)) {
    static bool s_reported = false;
    // The value itself stays out of the log, as every score-server setting does.
    if (!std::exchange(s_reported, true)) Log::Warning("The setting ScoreServerHost is not a host name; ignored");
    return {};
  }
  return "https://" + host + "/leaderboarddata/";
}

std::string Database::ConnectionCheckURL() {
  const std::string base = BaseURL();
  return base.empty() ? base : base + "checkconnection.htm";
}

std::string Database::AddToDBURL() {
  const std::string base = BaseURL();
  return base.empty() ? base : base + "adddata1.php?";
}

std::string Database::GetHighScoresURL() {
  const std::string base = BaseURL();
  return base.empty() ? base : base + "highscores/";
}

std::string Database::GetHashedKey() { return Md5Sum(Device::GUID() + SecretKey()); }

std::string Database::Md5Sum(std::string_view text) { return engine::Crypto::Md5Hex(text); }

// --- Insert items -----------------------------------------------------------------------------

Database::dbInsertItem::Value::Value(float value) : m_text(engine::NumberFormat::RoundTrip(value)) {}
Database::dbInsertItem::Value::Value(double value) : m_text(engine::NumberFormat::RoundTrip(value)) {}

std::string Database::dbInsertItem::Value::EnumName(const engine::EnumInfo* info, int value) {
  if (info) {
    if (const std::string* name = info->NameOf(value)) return *name;
  }
  return std::to_string(value);
}

Database::dbInsertItem::dbInsertItem(std::string table, std::vector<std::pair<std::string, Value>> data,
                                     e_result showResult)
    : dbInsertItem(std::move(table), "insert", std::move(data), showResult) {}

Database::dbInsertItem::dbInsertItem(std::string table, std::string mode,
                                     std::vector<std::pair<std::string, Value>> fields, e_result showResult)
    : URL(AddToDBURL()), table(std::move(table)), mode(std::move(mode)), showResult(showResult) {
  for (auto& [key, value] : fields) Set(std::move(key), std::move(value));
}

void Database::dbInsertItem::Set(std::string key, Value value) {
  for (Field& field : data) {
    if (field.first == key) {
      field.second = value.Text();
      return;
    }
  }
  data.emplace_back(std::move(key), value.Text());
}

const char* Database::dbInsertItem::ResultName(e_result result) {
  switch (result) {
    case e_result::none:
      return "none";
    case e_result::id:
      return "id";
    case e_result::rank:
      return "rank";
  }
  return "none";
}

std::string Database::InsertUrl(const dbInsertItem& item) {
  return item.URL + "key=" + GetHashedKey() + "&mode=" + item.mode + "&deviceid=" + Device::GUID() +
         "&table=" + engine::Url::Escape(item.table) + "&showresult=" + dbInsertItem::ResultName(item.showResult);
}

engine::HttpForm Database::InsertForm(const dbInsertItem& item) {
  engine::HttpForm form(item.Data().begin(), item.Data().end());
  for (const auto& [name, path] : item.attachments) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    if (std::filesystem::file_size(path, ec) > c_MaxAttachmentBytes) {
      Log::Warningf("AddToDB: the attachment {} is larger than {} bytes and is left out", name, c_MaxAttachmentBytes);
      continue;
    }
    std::string error;
    if (auto bytes = engine::AtomicFile::Read(path, &error)) {
      form.emplace_back(name, std::move(*bytes));
    } else {
      Log::Warningf("AddToDB: the attachment {} could not be read: {}", name, error);
    }
  }
  return form;
}

// --- Routines ---------------------------------------------------------------------------------

Database* Database::Instance() {
  Database* database = SingleInstance::FindOrCreate(instance, "Database", false);
  // Requests outlive the scene that first asked for them (the launch's device report runs
  // across the load of the level).
  engine::SceneManager& scenes = engine::SceneManager::Current();
  if (database && !database->GetGameObject().ParentObject() &&
      database->GetGameObject().GetScene() != &scenes.DontDestroyOnLoadScene()) {
    scenes.DontDestroyOnLoad(database->GetGameObject());
  }
  return database;
}

engine::Routine Database::iCheckNetworkConnection(bool offerRetry, bool companyServer) {
  if (Database* database = Instance()) database->m_connected.reset();
  co_await iTestConnection(offerRetry, companyServer);
}

engine::Routine Database::iTestConnection(bool offerRetry, bool /*companyServer*/) {
  co_await iTestConnectionInto(offerRetry, nullptr);
}

engine::Routine Database::iTestConnectionInto(bool offerRetry, std::shared_ptr<std::optional<bool>> outcome) {
  // One attempt per pass: a player who keeps answering Yes is asked again after each failure,
  // without the routines nesting deeper each time.
  for (;;) {
    bool connected = false;
    const std::string url = ConnectionCheckURL();
    if (url.empty()) {
      GUIDebug::Log("No score server is set: not connected");
    } else if (engine::Reachability::IsReachable()) {
      HttpResponse response = co_await engine::Http::Get(url, c_CheckTimeoutSeconds);
      // A failure of the network is expected and no fault of the game: a warning, which the
      // error capture leaves alone (it would otherwise report it through the failing network).
      if (!response.Succeeded()) {
        Log::Warning("connection error: " + FailureText(response));
      } else {
        connected = true;
      }
      if (GUIDebug::BlockNetwork()) connected = false;
    }

    if (connected || !offerRetry) {
      if (Database* database = instance.Get()) database->m_connected = connected;
      if (outcome) *outcome = connected;
      co_return;
    }
    co_await engine::WaitForSecondsRealtime(0.1f);
    std::string question = TermCatalog::Translate("Error/Network") + " " + TermCatalog::Translate("Error/Retry");
    co_await MenuYesNoDialog::QueryUser(std::move(question));
    if (MenuYesNoDialog::Result != Menus::e_DialogResult::Yes) {
      if (Database* database = instance.Get()) database->m_connected = false;
      if (outcome) *outcome = false;
      co_return;
    }
  }
}

void Database::AddToDB(dbInsertItem item) {
  if (Database* database = Instance()) database->StartRoutine(iAddToDB(std::move(item)));
}

engine::Routine Database::iAddToDB(dbInsertItem item, std::shared_ptr<InsertAnswer> answer) {
  if (!answer) answer = std::make_shared<InsertAnswer>();
  *answer = {};
  // This request's own check: an overlapping check may clear m_connected before it is read.
  auto connected = std::make_shared<std::optional<bool>>();
  if (Database* database = Instance()) database->m_connected.reset();
  co_await iTestConnectionInto(false, connected);
  if (!connected->value_or(false)) {
    // Nothing was sent, so nothing was answered: a caller reading the shared result must not
    // find an earlier request's answer there.
    LastResults.reset();
    Succeeded = false;
    co_return;
  }

  std::string url = InsertUrl(item);
  engine::HttpForm form = InsertForm(item);
  answer->sent = true;
  HttpResponse response = co_await engine::Http::Post(std::move(url), std::move(form), c_InsertTimeoutSeconds);

  bool success = false;
  if (!response.Succeeded()) {
    Log::Warning("database INSERT error: " + FailureText(response));
  } else if (item.showResult != dbInsertItem::e_result::none) {
    success = true;  // an id or a rank: the caller reads the number
  } else if (response.body.rfind("Success", 0) == 0) {
    success = true;
  } else {
    Log::Warning("database INSERT error: " + Quoted(response.body));
  }
  if (success) {
    answer->body = response.body;
    LastResults = response.body;
    Succeeded = true;
    GUIDebug::Log("Insert command completed. Result: {0}", {Quoted(response.body)});
  } else {
    LastResults.reset();
    Succeeded = false;
  }
  co_await engine::NextFrame();
}

// --- Component --------------------------------------------------------------------------------

void Database::Awake() {
  // Once per Database (there is one per run): the shared answer goes with the engine, so a
  // second run in the same process starts from nothing.
  engine::Application::RegisterStaticClear(&Database::ClearStatics);
}

void Database::ClearStatics() {
  instance.Reset(nullptr);
  LastResults.reset();
  Succeeded = false;
}

void Database::RegisterType() {
  engine::TypeRegistry::RegisterEnum<dbInsertItem::e_result>("Database.dbInsertItem.e_result",
                                                             {{"none", 0}, {"id", 1}, {"rank", 2}});
  engine::TypeRegistry::Register<Database>("Database").Base<engine::Component>();
}
