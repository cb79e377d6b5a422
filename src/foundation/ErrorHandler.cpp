#include "foundation/ErrorHandler.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Regex.h"
#include "engine/platform/Version.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "online/Database.h"
#include "online/Device.h"
#include "ui/MenuInfoDialog.h"

using engine::LogType;

namespace {

struct Queued {
  std::string text;
  std::string stack;
  LogType type;
};

// The hand-over from whichever thread logged to the main thread.
struct Inbox {
  std::mutex mutex;
  std::deque<Queued> messages;
  int listener = 0;  // 0: none registered
};

Inbox& TheInbox() {
  static Inbox inbox;
  return inbox;
}

// The lines the score-server client and the HTTP client write about their own failures. They
// are warnings already; should one ever come at error level it is still not sent, since it
// would be sent through the very network that failed.
constexpr std::array<std::string_view, 5> c_OwnLines = {
    "connection error: ", "database INSERT error: ", "Error getting Min Error Report Version: ", "HTTP GET ",
    "HTTP POST "};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string Capped(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), ErrorHandler::c_MaxReportedLength)));
}

// Ends the "a fetch is running" mark however its routine ends (finished, stopped, or its host
// destroyed), so a later report can fetch again.
struct FetchMark {
  bool& fetching;
  explicit FetchMark(bool& flag) : fetching(flag) { fetching = true; }
  ~FetchMark() { fetching = false; }
  FetchMark(const FetchMark&) = delete;
  FetchMark& operator=(const FetchMark&) = delete;
};

}  // namespace

const std::vector<std::string>& ErrorHandler::InitialIgnoreList() {
  static const std::vector<std::string> c_List = {
      "Failed to create device file:",
      "No fill for placement",                 // the advert layer found no advert to show
      "Advert service initialisation failed",  // the advert service did not start
      "the advert server cannot be reached",   // the advert service's editor message
      "GLSL: unsupported array parameter",
      "GLSL link failed",
      "[EGL] Failed to create window surface",
      "Stale touch detected!",
      "the object is inactive or being destroyed",  // a routine that cannot start
      "Coroutine continue failure",                 // a routine that cannot go on
      "No space left on device",
      "You cannot despawn something more than once!",
      "Blaster SDK initialisation failed",
      "Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider",
      "java.lang.ClassNotFoundException",
      "java.lang.NoSuchMethodError",
      "[EGL] Unable to acquire context: EGL_BAD_NATIVE_WINDOW",
      "[EGL] Unable to acquire context: EGL_BAD_ALLOC",
      "' does not exist",  // the save-file store's data, tag, file or folder that is not there
      "Sound handles may only be released on the main thread",
      "Cannot create a sound from the shared asset",
      "Screen position out of view frustum (screen pos nan, nan)",
      "Unable to map native enum to managed enum",
  };
  return c_List;
}

// --- The log listener ---------------------------------------------------------------------------

void ErrorHandler::Init() {
  if (s_ignoreErrors.empty()) s_ignoreErrors = InitialIgnoreList();
  if (BuildInfo::DevEnv()) return;
  // The run's list, minimum and queue go with the engine; the next run installs afresh.
  if (engine::Engine::HasCurrent()) engine::Application::RegisterStaticClear(&ErrorHandler::Shutdown);
  Inbox& inbox = TheInbox();
  int previous = 0;
  {
    std::lock_guard lock(inbox.mutex);
    previous = std::exchange(inbox.listener, 0);
  }
  if (previous) engine::Log::RemoveListener(previous);
  const int id = engine::Log::AddListener(
      [](LogType type, std::string_view message) { HandleLog(message, std::string_view(), type); });
  std::lock_guard lock(inbox.mutex);
  inbox.listener = id;
}

void ErrorHandler::Shutdown() {
  Inbox& inbox = TheInbox();
  int previous = 0;
  {
    std::lock_guard lock(inbox.mutex);
    previous = std::exchange(inbox.listener, 0);
    inbox.messages.clear();
  }
  if (previous) engine::Log::RemoveListener(previous);
  s_ignoreErrors = InitialIgnoreList();
  MinErrorReportVersion.reset();
}

void ErrorHandler::HandleLog(std::string_view logString, std::string_view stackTrace, LogType type) {
  if (type != LogType::Error && type != LogType::Assert && type != LogType::Exception) return;
  for (std::string_view own : c_OwnLines) {
    if (logString.substr(0, own.size()) == own) return;
  }
  // Nothing else here: this may run on any thread, and the list and routines are the main
  // thread's.
  Inbox& inbox = TheInbox();
  std::lock_guard lock(inbox.mutex);
  if (inbox.messages.size() >= c_MaxQueued) return;  // a flood: the rest of this frame's are dropped
  inbox.messages.push_back({Capped(logString), Capped(stackTrace), type});
}

std::size_t ErrorHandler::QueuedCount() {
  Inbox& inbox = TheInbox();
  std::lock_guard lock(inbox.mutex);
  return inbox.messages.size();
}

void ErrorHandler::ReportQueued() {
  std::deque<Queued> messages;
  {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    messages.swap(inbox.messages);
  }
  for (const Queued& message : messages) ReportErrorToDB(message.text, message.stack, message.type);
}

// --- Reports ------------------------------------------------------------------------------------

void ErrorHandler::ReportErrorToDB(std::string_view logString, std::string_view stackTrace, LogType type) {
  if (s_ignoreErrors.empty()) s_ignoreErrors = InitialIgnoreList();
  const std::string text = Lower(Capped(logString));
  // An empty entry would match every later message and silence the capture for the run.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
  const std::string stack = Lower(Capped(stackTrace));
  for (const std::string& entry : s_ignoreErrors) {
    const std::string ignored = Lower(entry);
    if (text.find(ignored) != std::string::npos || stack.find(ignored) != std::string::npos) return;
  }
  s_ignoreErrors.push_back(text);
  // No score server set: nothing to send to (and no device id to make for it).
  if (Database::BaseURL().empty()) return;

  std::vector<std::pair<std::string, std::string>> record = {
      {"output", Capped(logString)},
      {"type", std::string(engine::LogTypeName(type))},
      {"deviceid", Device::GUID()},
      {"buildversion", BuildVersion()},
      {"model", engine::DeviceInfo::Model()},
      {"platform", engine::DeviceInfo::PlatformName()},
      {"appid", std::to_string(Database::AppID)},
      {"stack", Capped(stackTrace)},
  };
  if (BuildInfo* host = BuildInfo::Instance()) host->StartRoutine(iReport(std::move(record)));
}

engine::Routine ErrorHandler::iReport(std::vector<std::pair<std::string, std::string>> record) {
  co_await iGetMinErrorReportVersion();
  if (!MinErrorReportVersion) co_return;
  if (!VersionMatch(BuildVersion(), *MinErrorReportVersion)) co_return;
  std::vector<std::pair<std::string, Database::dbInsertItem::Value>> fields;
  for (auto& [name, value] : record) fields.emplace_back(std::move(name), std::move(value));
  Database::AddToDB(Database::dbInsertItem("exceptions", std::move(fields)));
}

engine::Routine ErrorHandler::iGetMinErrorReportVersion() {
  if (MinErrorReportVersion) co_return;
  if (s_fetching) {
    // One fetch at a time, however many errors arrive while the server is down: the reports
    // behind it take its answer.
    auto fetching = [] { return s_fetching; };
    co_await engine::WaitWhile(fetching);
    co_return;
  }
  FetchMark mark(s_fetching);
  const std::string base = Database::BaseURL();
  if (base.empty()) {
    GUIDebug::Log("Error getting Min Error Report Version: no score server is set");
    co_return;
  }
  std::string url = base + "minerrorreportversions/" + std::to_string(Database::AppID) + ".htm";
  engine::HttpResponse response = co_await engine::Http::Get(std::move(url), Database::c_CheckTimeoutSeconds);
  if (!response.Succeeded()) {
    engine::Log::Warning(
        "Error getting Min Error Report Version: " +
        (response.IsTransportError() ? response.errorText : "HTTP status " + std::to_string(response.status)));
    co_return;
  }
  std::optional<std::string> minimum = ParseMinimumVersion(response.body);
  if (!minimum) {
    engine::Log::Warning("Error getting Min Error Report Version: the answer is not a version");
    co_return;
  }
  MinErrorReportVersion = std::move(minimum);
  GUIDebug::Log("MinErrorReportVersion: {0}", {*MinErrorReportVersion});
  co_await engine::NextFrame();
}

// --- Versions -----------------------------------------------------------------------------------

std::string ErrorHandler::BuildVersion() { return s_versionForTests ? *s_versionForTests : BuildInfo::Version(); }

std::optional<std::string> ErrorHandler::ParseMinimumVersion(std::string_view body) {
  constexpr std::string_view c_Space = " \t\r\n";
  const std::size_t first = body.find_first_not_of(c_Space);
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view text = body.substr(first, body.find_last_not_of(c_Space) - first + 1);
  if (text.size() > 64) return std::nullopt;
  if (text.find_first_of("*?") != std::string_view::npos) {
    if (text.find_first_not_of("0123456789.*?") != std::string_view::npos) return std::nullopt;
    return std::string(text);
  }
  if (!engine::Version::Parse(text)) return std::nullopt;
  return std::string(text);
}

std::string ErrorHandler::WildcardToRegex(std::string_view pattern) {
  const std::string escaped = engine::Regex::Escape(pattern);
  std::string out = "^";
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\\' && i + 1 < escaped.size() && (escaped[i + 1] == '*' || escaped[i + 1] == '?')) {
      out += escaped[i + 1] == '*' ? ".*" : ".";
      ++i;
    } else if (escaped[i] == '\\' && i + 1 < escaped.size()) {
      out += escaped[i];
      out += escaped[++i];
    } else {
      out += escaped[i];
    }
  }
  return out + "$";
}

bool ErrorHandler::VersionMatch(std::string_view version, std::string_view minimum) {
  if (minimum.find_first_of("*?") != std::string_view::npos) {
    const std::optional<engine::Regex> regex = engine::Regex::Create(WildcardToRegex(minimum));
    return regex && regex->IsFullMatch(version);
  }
  const std::optional<engine::Version> tested = engine::Version::Parse(version);
  const std::optional<engine::Version> least = engine::Version::Parse(minimum);
  return tested && least && *tested >= *least;
}

// --- Message box --------------------------------------------------------------------------------

void ErrorHandler::ShowErrorMessage(std::string text) {
  if (GameSettings* host = GameSettings::Instance()) host->StartRoutine(iShowErrorMessage(std::move(text)));
}

engine::Routine ErrorHandler::iShowErrorMessage(std::string text) {
  GameState::Pause();
  co_await MenuInfoDialog::iShowInfo(std::move(text));
  GameState::Unpause();
}
