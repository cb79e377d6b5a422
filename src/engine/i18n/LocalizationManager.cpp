/*
 * Resolves term keys to text from per-language tables held in one lazily built state. Apart from
 * LanguageChanged and Reload, the public calls go through Loaded(), which on first use with a
 * running engine parses the language list, fills a table per language, merges the keys and picks
 * the current language. Translate then looks in the current table, next in the first listed one,
 * and finally answers the key. Reload empties the state so that the next call builds it again,
 * which ends the life of pointers and references handed out earlier.
 */
#include "engine/i18n/LocalizationManager.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "engine/i18n/RightToLeft.h"
#include "engine/i18n/TermTable.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlainStore.h"

namespace engine {
namespace {

struct Language {
  LanguageInfo info;
  TermTable terms;
};

// Pointers and references returned by the public calls point in here, so they last only until
// Reload or the static clear empties it.
struct State {
  std::vector<LanguageInfo> infos;
  std::vector<Language> languages;
  std::vector<std::string> allKeys;  // union of every language's keys, in order
  // Markers of warnings already logged: "code:key" for a text borrowed from the first language,
  // the bare key for one not found at all.
  std::unordered_set<std::string> warned;
  std::string current;
  bool loaded = false;
};

std::unique_ptr<State> s_state;

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// A bad line never fails the parse. An empty result is left to the caller, which then runs without
// languages.
std::vector<LanguageInfo> ParseLanguageList(std::string_view text) {
  std::vector<LanguageInfo> out;
  // A byte-order mark left in place would become part of the first line's code, and that language
  // would not match its file or a stored choice.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the number in the warning matches the
    // file.
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    LanguageInfo info;
    const auto space = line.find_first_of(" \t");
    info.code = std::string(line.substr(0, space));
    std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
    // "rtl" counts only as a separate last word: "Kartl" stays a name, because the character
    // before "rtl" is 'a'. A line "xx rtl" leaves no name, so the code "xx" serves as the name
    // too.
    if (rest.size() >= 3 && rest.substr(rest.size() - 3) == "rtl" &&
        (rest.size() == 3 || rest[rest.size() - 4] == ' ' || rest[rest.size() - 4] == '\t')) {
      info.rightToLeft = true;
      rest = Trim(rest.substr(0, rest.size() - 3));
    }
    info.name = rest.empty() ? info.code : std::string(rest);
    bool duplicate = false;
    for (auto& known : out) duplicate = duplicate || known.code == info.code;
    if (duplicate) {
      Log::Warningf("{}.txt:{}: language '{}' is listed twice; the first entry counts",
                    LocalizationManager::c_LanguageList, lineNumber, info.code);
      continue;
    }
    out.push_back(std::move(info));
  }
  return out;
}

// Builds before the preference store kept the choice in a file of its own in the data folder.
std::string LegacyChoicePath() {
  // An empty path means there is no data folder, and the caller then looks for no old file.
  const std::string folder = DataFolder::Path();
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / "language.txt").string();
}

// The stored choice, or "". A choice an older build left in its own file moves into the
// preference store, so a player who upgrades keeps their language; the old file goes once the
// store holds it.
std::string ReadStoredChoice() {
  if (!Engine::HasCurrent()) return {};
  PlainStore& store = PlainStore::Instance();
  if (store.Has(LocalizationManager::c_ChoiceKey)) return store.GetString(LocalizationManager::c_ChoiceKey, "");
  const std::string legacy = LegacyChoicePath();
  if (legacy.empty() || !AtomicFile::Exists(legacy)) return {};
  std::string error;
  const std::optional<std::string> text = AtomicFile::Read(legacy, &error);
  if (!text) {
    Log::Warningf("LocalizationManager: the chosen language cannot be read: {}", error);
    return {};
  }
  // Only the first line counts, and Trim drops a Windows line end: "de\r\n" is cut to "de\r" and
  // then becomes "de".
  const std::string code(Trim(std::string_view(*text).substr(0, text->find('\n'))));
  if (code.empty()) return {};
  // The old file is removed only after the store accepted the code. If storing fails, the file
  // stays for the next load to try again, and the code is still used now.
  if (StorageResult stored = store.SetString(LocalizationManager::c_ChoiceKey, code); !stored) {
    Log::Warningf("LocalizationManager: cannot move the chosen language into the preferences: {}", stored.message);
  } else if (StorageResult removed = AtomicFile::Remove(legacy); !removed) {
    Log::Warningf("LocalizationManager: {}", removed.message);
  }
  return code;
}

void StoreChoice(const std::string& code) {
  if (!Engine::HasCurrent()) return;
  if (StorageResult stored = PlainStore::Instance().SetString(LocalizationManager::c_ChoiceKey, code); !stored) {
    Log::Warningf("LocalizationManager: cannot store the chosen language: {}", stored.message);
  }
}

// The language part of the system locale ("de_DE.UTF-8" → "de").
std::string SystemLanguage() {
  // The first variable with a usable value wins. A list such as "pt_BR:pt:en" gives "pt", since
  // the cut falls at the first separator; "C.UTF-8" gives "C", which is too short, so the next
  // variable is tried.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view v(value);
    v = v.substr(0, v.find_first_of("_.:@-"));
    if (v.size() >= 2 && v != "C" && v != "POSIX") return std::string(v);
  }
  return {};
}

// Exact, case-sensitive match. The pointer goes into state.languages, so it must not be kept
// across a reload.
Language* FindLoaded(State& state, std::string_view code) {
  for (auto& language : state.languages) {
    if (language.info.code == code) return &language;
  }
  return nullptr;
}

State& Loaded() {
  if (s_state && s_state->loaded) return *s_state;
  if (!s_state) s_state = std::make_unique<State>();
  State& state = *s_state;
  // Without a running engine there are no files to read: answer keys until there is one.
  if (!Engine::HasCurrent()) return state;
  // Set before the files are read, so a call that comes back here during loading gets the partly
  // filled state instead of starting a second load.
  state.loaded = true;
  Application::RegisterStaticClear([] {
    s_state.reset();
    LocalizationManager::LanguageChanged().Clear();
  });

  std::vector<LanguageInfo> infos;
  if (auto list = Resources::Load<TextAsset>(LocalizationManager::c_LanguageList)) {
    infos = ParseLanguageList(list->Text());
  }
  if (infos.empty()) {
    Log::Warningf("LocalizationManager: no languages in '{}'; every term answers its key",
                  LocalizationManager::c_LanguageList);
  }
  // Keeps allKeys free of duplicates in first-seen order: with A/x and A/y in the first language
  // and A/y and A/z in the second, it holds A/x, A/y, A/z.
  std::unordered_set<std::string> seen;
  for (const auto& info : infos) {
    Language language;
    language.info = info;
    // Either source is enough, so a known right-to-left code needs no "rtl" mark in the list. Done
    // before infos is copied below, so Languages() reports the final flag.
    language.info.rightToLeft = info.rightToLeft || RightToLeft::IsRightToLeftLanguage(info.code);
    const std::string path = std::string(LocalizationManager::c_Folder) + "/" + info.code;
    // A language without a file stays listed and selectable with an empty table; its texts then
    // come from the first language.
    if (auto file = Resources::Load<TextAsset>(path)) {
      language.terms.Parse(file->Text(), path + ".txt");
    }
    for (const auto& key : language.terms.Keys()) {
      if (seen.insert(key).second) state.allKeys.push_back(key);
    }
    state.languages.push_back(std::move(language));
  }
  for (const auto& language : state.languages) state.infos.push_back(language.info);

  // The stored choice wins; an unknown stored code (a language since removed) falls through.
  std::string choice = ReadStoredChoice();
  // The second test checks whatever this one left. With "it" stored but not listed and a German
  // system, "de" is taken if listed, otherwise the first language. A choice found this way is not
  // written to the store.
  if (choice.empty() || !FindLoaded(state, choice)) choice = SystemLanguage();
  if (choice.empty() || !FindLoaded(state, choice))
    choice = state.languages.empty() ? "en" : state.languages[0].info.code;
  state.current = choice;
  return state;
}

void WarnOnce(State& state, std::string marker, std::string_view message) {
  if (state.warned.insert(std::move(marker)).second) Log::Warning(message);
}

}  // namespace

std::string LocalizationManager::Translate(std::string_view key) {
  State& state = Loaded();
  Language* current = FindLoaded(state, state.current);
  const std::string* text = current ? current->terms.Find(key) : nullptr;
  if (!text && !state.languages.empty()) {
    text = state.languages[0].terms.Find(key);
    // A key missing while the first language is current cannot be found here either, as it is the
    // same table, so the borrowed-text warning never names a language as its own substitute.
    if (text && current) {
      WarnOnce(state, state.current + ":" + std::string(key),
               fmt::format("LocalizationManager: '{}' has no '{}' text; using {}", key, state.current,
                           state.languages[0].info.code));
    }
  }
  if (!text) {
    WarnOnce(state, std::string(key), fmt::format("LocalizationManager: no term '{}'; showing the key", key));
    return std::string(key);
  }
  // Decided by the current language, not by where the text came from, so borrowed text passes
  // through Fix too. The key answered above does not.
  if (current && current->info.rightToLeft) return RightToLeft::Fix(*text);
  return *text;
}

// Looks at all languages, unlike Translate: a key found only in a later language that is not
// current gives true here, while Translate answers the key.
bool LocalizationManager::HasTerm(std::string_view key) {
  State& state = Loaded();
  for (auto& language : state.languages) {
    if (language.terms.Find(key)) return true;
  }
  return false;
}

const std::string* LocalizationManager::FindTerm(std::string_view key, std::string_view languageCode) {
  Language* language = FindLoaded(Loaded(), languageCode);
  return language ? language->terms.Find(key) : nullptr;
}

const std::vector<LanguageInfo>& LocalizationManager::Languages() { return Loaded().infos; }

const LanguageInfo* LocalizationManager::FindLanguage(std::string_view code) {
  Language* language = FindLoaded(Loaded(), code);
  return language ? &language->info : nullptr;
}

const std::string& LocalizationManager::CurrentLanguageCode() { return Loaded().current; }

const LanguageInfo* LocalizationManager::CurrentLanguage() { return FindLanguage(Loaded().current); }

bool LocalizationManager::SetCurrentLanguageCode(std::string_view code) {
  State& state = Loaded();
  if (!FindLoaded(state, code)) {
    Log::Warningf("LocalizationManager: '{}' is not one of the game's languages", code);
    return false;
  }
  // Choosing the current language again succeeds without writing the store or raising the event.
  if (state.current == code) return true;
  // Must change before the event is raised, because handlers that call Translate need the new
  // language. A failed store only logs, and the switch still holds for this session.
  state.current = std::string(code);
  StoreChoice(state.current);
  LanguageChanged().Raise();
  return true;
}

Event<>& LocalizationManager::LanguageChanged() {
  // Lives outside State, so subscribers survive Reload; only the static clear registered in
  // Loaded() drops them.
  static Event<> event;
  return event;
}

std::vector<std::string> LocalizationManager::TermsOfCategory(std::string_view category) {
  std::vector<std::string> out;
  for (const auto& key : Loaded().allKeys) {
    // The slash test keeps "Tips" from matching "TipsExtra/A", and the size test keeps
    // key[category.size()] inside the key. Deeper keys count as well: "A/B/c" belongs to both "A"
    // and "A/B".
    if (key.size() > category.size() && key.compare(0, category.size(), category) == 0 && key[category.size()] == '/') {
      out.push_back(key);
    }
  }
  return out;
}

std::size_t LocalizationManager::TermCountOfCategory(std::string_view category) {
  std::size_t count = 0;
  for (const auto& key : Loaded().allKeys) {
    // Same test as in TermsOfCategory; change both together or the count and the list will
    // disagree.
    if (key.size() > category.size() && key.compare(0, category.size(), category) == 0 && key[category.size()] == '/') {
      ++count;
    }
  }
  return count;
}

std::vector<std::string> LocalizationManager::Categories() {
  std::vector<std::string> out;
  // The views point into allKeys, which does not change during the loop; the result gets its own
  // copies.
  std::unordered_set<std::string_view> seen;
  for (const auto& key : Loaded().allKeys) {
    const auto slash = key.find('/');
    // Keys without a category are left out. Only the part before the first slash counts, so
    // "A/B/c" adds "A".
    if (slash == std::string::npos || slash == 0) continue;
    const std::string_view category = std::string_view(key).substr(0, slash);
    if (seen.insert(category).second) out.emplace_back(category);
  }
  return out;
}

// Does not raise LanguageChanged, so labels keep their old text until something else refreshes
// them. The current code is cleared too, and the next load picks it again from the stored choice
// onward.
void LocalizationManager::Reload() {
  if (s_state) {
    s_state->loaded = false;
    s_state->infos.clear();
    s_state->languages.clear();
    s_state->allKeys.clear();
    s_state->warned.clear();
    s_state->current.clear();
  }
}

}  // namespace engine
