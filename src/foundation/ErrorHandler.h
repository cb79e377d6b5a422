// ErrorHandler: captures the error, assertion and exception messages of the engine's log and
// reports each distinct one once per run to the score server's "exceptions" table, from builds
// at or above the minimum version the server publishes.
//
// The log may call in on any thread, so the listener only queues the message; BuildInfo's
// Update hands the queue to ReportQueued once a frame on the main thread, and the report
// routines run on BuildInfo. Warnings never reach the capture: network failures are logged as
// warnings, so a failing network is never reported through itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
enum class LogType;
}

class ErrorHandler {
 public:
  // The minimum build version (or version pattern such as "1.4.*") that may report, as fetched
  // from the server; absent until a fetch answers with one, then kept for the run.
  static inline std::optional<std::string> MinErrorReportVersion;
  // Lower-case substrings: a message whose text or stack contains one is dropped. Every
  // reported message joins the list.
  static inline std::vector<std::string> s_ignoreErrors;
  // The list as a run starts.
  static const std::vector<std::string>& InitialIgnoreList();

  // Registers the log listener, unless inside the development editor in a debug build. An
  // earlier registration is removed first.
  static void Init();
  // Removes the listener and forgets the queue, the list's additions and the fetched version.
  static void Shutdown();
  // The listener: queues errors, assertions and exceptions (any thread); drops the rest.
  static void HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogType type);
  // Main thread, once a frame: runs ReportErrorToDB for each queued message in arrival order.
  static void ReportQueued();
  // Messages waiting in the queue.
  static std::size_t QueuedCount();

  // Filters one message and starts its report. Main thread only.
  static void ReportErrorToDB(std::string_view logString, std::string_view stackTrace, engine::LogType type);

  // Whether `version` may report under `minimum`: a pattern with "*" or "?" must match the whole
  // version; otherwise both are dotted versions and `version` must be at least `minimum`.
  static bool VersionMatch(std::string_view version, std::string_view minimum);
  // "^" + the pattern with every special character escaped, "*" as ".*" and "?" as ".", + "$".
  static std::string WildcardToRegex(std::string_view pattern);
  // A body the server may send as the minimum: a dotted version or a pattern of digits, dots,
  // "*" and "?" (trimmed first). Anything else — an HTML error page — is not kept.
  static std::optional<std::string> ParseMinimumVersion(std::string_view body);

  // The version the reports go out under and are matched with: BuildInfo's, unless a test
  // sets another (nullopt restores it).
  static std::string BuildVersion();
  static void SetBuildVersionForTests(std::optional<std::string> version) { s_versionForTests = std::move(version); }

  // Pauses the game and shows the text in the information dialog until it is closed.
  static void ShowErrorMessage(std::string text);

  // Longest message text and stack a record carries, and most messages waiting at once.
  static constexpr std::size_t c_MaxReportedLength = 4000;
  static constexpr std::size_t c_MaxQueued = 256;

 private:
  static engine::Routine iReport(std::vector<std::pair<std::string, std::string>> record);
  static engine::Routine iGetMinErrorReportVersion();
  static engine::Routine iShowErrorMessage(std::string text);

  static inline bool s_fetching = false;
  static inline std::optional<std::string> s_versionForTests;
};
