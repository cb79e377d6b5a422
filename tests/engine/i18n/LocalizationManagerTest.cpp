#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/i18n/LocalizationManager.h"
#include "engine/storage/PlainStore.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace {

using engine::LocalizationManager;

// A headless engine on the sample tables in tests/assets/Localization, with a data folder of
// its own so the stored language of one test never leaks into another.
class LocalizationManagerTest : public test::HeadlessEngineTest {
 protected:
  LocalizationManagerTest() { Restart(); }
  ~LocalizationManagerTest() override { ShutDown(); }
  // A new engine on the same data folder, as when the game is started again.
  void Restart() {
    ShutDown();
    engine::EngineOptions options;
    options.assetsDir = BRACKWING_TEST_ASSETS;
    options.dataDir = m_dataDir.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  }

  // Where builds before the preference store kept the choice.
  std::string LegacyFile() const { return m_dataDir / "language.txt"; }

  test::TempFolder m_dataDir;
};

TEST_F(LocalizationManagerTest, TranslatesInTheCurrentLanguageWithFallbacks) {
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("de"));
  test::LogCapture log;
  EXPECT_EQ(LocalizationManager::Translate("Common/Cancel"), "Abbrechen");
  // A term German lacks comes from English, with one warning however often it is asked for.
  EXPECT_EQ(LocalizationManager::Translate("MainMenu/Help"), "Line one\nLine two");
  EXPECT_EQ(LocalizationManager::Translate("MainMenu/Help"), "Line one\nLine two");
  // Placeholders are not filled here.
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("en"));
  EXPECT_EQ(LocalizationManager::Translate("HUD/Score"), "Score {0}");
  EXPECT_EQ(log.Messages().size(), 1u);

  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));
  EXPECT_EQ(LocalizationManager::Translate("HUD/Wave"), "Волна");
}

TEST_F(LocalizationManagerTest, AMissingKeyAnswersItselfAndWarnsOnce) {
  test::LogCapture log;
  EXPECT_EQ(LocalizationManager::Translate("Nowhere/ToBeFound"), "Nowhere/ToBeFound");
  EXPECT_EQ(LocalizationManager::Translate("Nowhere/ToBeFound"), "Nowhere/ToBeFound");
  EXPECT_EQ(LocalizationManager::Translate(""), "");
  ASSERT_EQ(log.Messages().size(), 2u);
  EXPECT_TRUE(log.Contains("Nowhere/ToBeFound"));
  EXPECT_FALSE(LocalizationManager::HasTerm("Nowhere/ToBeFound"));
  EXPECT_TRUE(LocalizationManager::HasTerm("Tips/Tip03"));
}

TEST_F(LocalizationManagerTest, FixesRightToLeftLanguagesOnly) {
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("he"));
  EXPECT_EQ(LocalizationManager::Translate("HUD/Wave"), "12 לג");
  // The raw term stays in logical order.
  EXPECT_EQ(*LocalizationManager::FindTerm("HUD/Wave", "he"), "גל 12");
  // English fallback text inside a right-to-left language has nothing to reorder.
  EXPECT_EQ(LocalizationManager::Translate("Common/Cancel"), "Cancel");
}

TEST_F(LocalizationManagerTest, ListsLanguagesInOrderWithNamesAndDirection) {
  const auto& languages = LocalizationManager::Languages();
  ASSERT_EQ(languages.size(), 4u);
  const char* codes[] = {"en", "de", "ru", "he"};
  const char* names[] = {"English", "Deutsch", "Русский", "עברית"};
  for (std::size_t i = 0; i < languages.size(); ++i) {
    EXPECT_EQ(languages[i].code, codes[i]);
    EXPECT_EQ(languages[i].name, names[i]);
    EXPECT_EQ(languages[i].rightToLeft, i == 3) << codes[i];
  }
}

TEST_F(LocalizationManagerTest, ListsTheTermsOfACategoryAcrossLanguages) {
  // English's order first, then what only German has.
  const std::vector<std::string> expected = {"Tips/Tip", "Tips/Tip01", "Tips/Tip02", "Tips/Tip03"};
  EXPECT_EQ(LocalizationManager::TermsOfCategory("Tips"), expected);
  EXPECT_EQ(LocalizationManager::TermCountOfCategory("Tips"), 4u);
  // A category is matched whole: "Tip" is not "Tips".
  EXPECT_EQ(LocalizationManager::TermCountOfCategory("Tip"), 0u);
  EXPECT_EQ(LocalizationManager::TermCountOfCategory("Nothing"), 0u);
  const std::vector<std::string> categories = {"Common", "MainMenu", "Tips", "HUD"};
  EXPECT_EQ(LocalizationManager::Categories(), categories);
}

TEST_F(LocalizationManagerTest, StoresTheChosenLanguageAndTellsListeners) {
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("en"));
  int changes = 0;
  LocalizationManager::LanguageChanged().Subscribe([&] { ++changes; });
  EXPECT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));
  EXPECT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));  // no change, no event
  {
    test::LogCapture log;
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguageCode("xx"));
    EXPECT_TRUE(log.Contains("xx"));
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ru");
  EXPECT_EQ(LocalizationManager::CurrentLanguage()->name, "Русский");

  // Kept with the other preferences, not in a file of its own.
  EXPECT_EQ(engine::PlainStore::Instance().GetString(LocalizationManager::c_ChoiceKey), "ru");
  EXPECT_FALSE(std::filesystem::exists(LegacyFile()));

  Restart();
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ru");
  EXPECT_EQ(LocalizationManager::Translate("Common/Yes"), "Да");
}

// Older builds kept the choice in "language.txt": a player who upgrades keeps their language,
// which moves into the preferences (and the old file goes); a choice already in the preferences
// wins over a file that is still there.
TEST_F(LocalizationManagerTest, AChoiceInTheOldLanguageFileMovesIntoThePreferences) {
  std::ofstream(LegacyFile()) << "de\n";
  Restart();
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "de");
  EXPECT_EQ(engine::PlainStore::Instance().GetString(LocalizationManager::c_ChoiceKey), "de");
  EXPECT_FALSE(std::filesystem::exists(LegacyFile()));
  Restart();
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "de");

  std::ofstream(LegacyFile()) << "ru\n";
  Restart();
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "de");
}

TEST_F(LocalizationManagerTest, StartsInTheSystemLanguageOrTheFirstListed) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", "de"}, {nullptr, "pt_BR.UTF-8", "en"},  // not one of ours
      {nullptr, "C", "en"},           {"ru", "de_DE.UTF-8", "ru"},     // a stored choice wins
      {"xx", "de_DE.UTF-8", "de"},                                     // a stored language no longer offered is ignored
  };
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  const char* savedLang = std::getenv("LANG");
  const std::string saved = savedLang ? savedLang : "";
  for (const auto& c : cases) {
    engine::PlainStore::Instance().Delete(LocalizationManager::c_ChoiceKey);
    if (c.stored) engine::PlainStore::Instance().SetString(LocalizationManager::c_ChoiceKey, c.stored);
    setenv("LANG", c.lang, 1);
    Restart();
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), c.expected) << c.lang << " " << (c.stored ? c.stored : "-");
  }
  savedLang ? setenv("LANG", saved.c_str(), 1) : unsetenv("LANG");
}

}  // namespace
