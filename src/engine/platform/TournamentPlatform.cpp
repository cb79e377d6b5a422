/*
 * Turns a JSON object into a table of text rules and announces the match to listeners. Loading or
 * setting a table resets the start flags; a request then only marks the start, and the next poll
 * raises the event. State lives in one shared instance without locking, so calls belong on one
 * thread.
 */
#include "engine/platform/TournamentPlatform.h"

#include <cstddef>
#include <fstream>
#include <string>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/platform/NumberFormat.h"

namespace engine {
namespace {

// Nullopt marks a value with no text form: null, an object, or an array holding a non-number. [2,
// 6] becomes "2,6", and an empty array gives empty text.
std::optional<std::string> RuleText(const JsonValue& value) {
  if (value.IsString()) return value.AsString();
  if (value.IsBool()) return std::string(value.AsBool() ? "1" : "0");
  if (value.IsNumber()) return NumberFormat::RoundTrip(value.AsDouble());
  if (value.IsArray()) {
    std::string text;
    for (auto& item : value.Items()) {
      if (!item.IsNumber()) return std::nullopt;
      if (!text.empty()) text += ',';
      text += NumberFormat::RoundTrip(item.AsDouble());
    }
    return text;
  }
  return std::nullopt;
}

}  // namespace

TournamentPlatform& TournamentPlatform::Instance() {
  static TournamentPlatform platform;
  return platform;
}

bool TournamentPlatform::LoadMatchFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("The tournament match file '{}' cannot be opened", path);
    return false;
  }
  // A rule table is a few hundred bytes; anything far larger is not one (and is not read whole).
  constexpr std::size_t c_MaxFileBytes = 64 * 1024;
  // The extra byte reveals an oversized file: a read of 65537 bytes means it exceeds the 65536
  // limit.
  std::string text(c_MaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > c_MaxFileBytes) {
    Log::Errorf("The tournament match file '{}' is larger than {} bytes; not a match-rule table", path, c_MaxFileBytes);
    return false;
  }
  std::string error;
  auto root = JsonValue::Parse(text, &error);
  if (!root || !root->IsObject()) {
    Log::Errorf("The tournament match file '{}' is malformed: {}", path, error.empty() ? "not an object" : error);
    return false;
  }
  // Filled locally so that a failed load leaves the current match untouched.
  MatchRules rules;
  for (auto& [key, value] : root->Members()) {
    auto rule = RuleText(value);
    if (!rule) {
      Log::Warningf("Match rule '{}' in '{}' is not text, a number, a bool or a list of numbers; it is left out", key,
                    path);
      continue;
    }
    rules.insert_or_assign(key, std::move(*rule));
  }
  SetMatch(std::move(rules));
  // Must follow SetMatch, which clears the source file.
  m_sourceFile = path;
  Log::Infof("Tournament match loaded from '{}' ({} rules)", path, m_rules.size());
  return true;
}

void TournamentPlatform::SetMatch(MatchRules rules) {
  m_rules = std::move(rules);
  m_sourceFile.clear();
  m_hasMatch = true;
  m_startRequested = false;
  m_started = false;
}

void TournamentPlatform::Clear() {
  m_rules.clear();
  m_sourceFile.clear();
  m_hasMatch = m_startRequested = m_started = false;
  // Listeners are dropped here too, whereas SetMatch keeps them.
  matchStarted.Clear();
}

bool TournamentPlatform::RequestMatchStart() {
  if (!m_hasMatch) return false;
  // Once the match has started, a repeated request still returns true but raises nothing.
  if (!m_started) m_startRequested = true;
  return true;
}

void TournamentPlatform::Poll() {
  if (!m_startRequested) return;
  // Both flags change before the event, so a listener already sees MatchStarted() as true.
  m_startRequested = false;
  m_started = true;
  matchStarted.Raise(m_rules);
}

}  // namespace engine
