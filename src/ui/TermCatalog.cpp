/*
 * Turns the term table into runtime lists and forwards lookups to the localization manager. Keys
 * and Categories expand the same catalogue with different macros, so the two lists follow the
 * table without being edited by hand. Each list is built on the first call and shared by later
 * ones.
 */
#include "ui/TermCatalog.h"

#include "engine/i18n/LocalizationManager.h"

std::string TermCatalog::Translate(std::string_view key) { return engine::LocalizationManager::Translate(key); }

const std::vector<std::string_view>& TermCatalog::Keys() {
#define BRACKWING_TERM_CATEGORY(category)
// Picks up the constants declared in the header, so TERM(Difficulty, _1, "1") becomes
// Difficulty::_1_Key. The views point at string literals and stay valid for the whole run.
#define BRACKWING_TERM_KEY(category, accessor, name) category::accessor##_Key,
#define BRACKWING_TERM_END
  static const std::vector<std::string_view> s_keys = {
      BRACKWING_TERM_CATALOG(BRACKWING_TERM_CATEGORY, BRACKWING_TERM_KEY, BRACKWING_TERM_END)};
#undef BRACKWING_TERM_CATEGORY
#undef BRACKWING_TERM_KEY
#undef BRACKWING_TERM_END
  return s_keys;
}

const std::vector<std::string_view>& TermCatalog::Categories() {
// The # operator turns the bare category name into a literal, so CATEGORY(HUD) adds "HUD"; terms
// and end marks expand to nothing here.
#define BRACKWING_TERM_CATEGORY(category) #category,
#define BRACKWING_TERM_KEY(category, accessor, name)
#define BRACKWING_TERM_END
  static const std::vector<std::string_view> s_categories = {
      BRACKWING_TERM_CATALOG(BRACKWING_TERM_CATEGORY, BRACKWING_TERM_KEY, BRACKWING_TERM_END)};
#undef BRACKWING_TERM_CATEGORY
#undef BRACKWING_TERM_KEY
#undef BRACKWING_TERM_END
  return s_categories;
}
