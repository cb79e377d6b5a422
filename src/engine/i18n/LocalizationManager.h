// LocalizationManager: the game's texts in the player's language. Terms are looked up by key
// ("Category/Name") in the current language; the language list, the chosen language and the
// terms of a category come from here too.
//
// Data (assets/Localization/): "Languages.txt" lists the languages in the order the game offers
// them, one per line: code, name, and "rtl" for a language written right to left:
//
//   en  English
//   ru  Русский
//   he  עברית  rtl
//
// and "<code>.txt" holds each language's terms (TermTable.h has the format). The files are read
// on first use.
//
// Contents: LanguageInfo · translation · languages · categories · storage of the choice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct LanguageInfo {
  std::string code;  // "en", "de", ...
  std::string name;  // as the language names itself: "Deutsch"
  bool rightToLeft = false;
};

class LocalizationManager {
 public:
  // --- Translation ---------------------------------------------------------------------------
  // The text of `key` in the current language, ready to draw: for a right-to-left language
  // reordered and shaped (RightToLeft::Fix; digits untouched, no line-length limit). Nothing in
  // it is substituted ("{0}" stays; see TextFormat). A key the current language lacks falls back
  // to the first listed language; a key no language has answers the key itself. Each missing
  // key is logged once as a warning.
  static std::string Translate(std::string_view key);
  // Whether any language has the key.
  static bool HasTerm(std::string_view key);
  // The raw text of a key in one language (no fallback, no fixing), or nullptr.
  static const std::string* FindTerm(std::string_view key, std::string_view languageCode);

  // --- Languages -----------------------------------------------------------------------------
  // In the order of Languages.txt.
  static const std::vector<LanguageInfo>& Languages();
  static const LanguageInfo* FindLanguage(std::string_view code);
  // The chosen language: the stored choice, else the system's language when the game has it,
  // else the first listed one.
  static const std::string& CurrentLanguageCode();
  static const LanguageInfo* CurrentLanguage();
  // Switches language, stores the choice and raises LanguageChanged when it changed. False
  // (and a warning) for a code that is not listed.
  static bool SetCurrentLanguageCode(std::string_view code);
  // Raised after the current language changed; labels bound to term keys re-translate on it.
  static Event<>& LanguageChanged();

  // --- Categories ----------------------------------------------------------------------------
  // The keys of every term in "category/…", in file order (first listed language first, then
  // keys only other languages have).
  static std::vector<std::string> TermsOfCategory(std::string_view category);
  static std::size_t TermCountOfCategory(std::string_view category);
  // The category names, in order of first appearance.
  static std::vector<std::string> Categories();

  // --- Data ----------------------------------------------------------------------------------
  // Forgets the loaded files and the chosen language; the next call reads them again.
  static void Reload();
  // The preference entry (a string) that keeps the chosen language. A choice that an older build
  // kept in "language.txt" in the data folder is read once and moved here.
  static constexpr std::string_view c_ChoiceKey = "Language";

  static constexpr std::string_view c_Folder = "Localization";
  static constexpr std::string_view c_LanguageList = "Localization/Languages";
};

}  // namespace engine
