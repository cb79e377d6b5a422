// The term catalogue and the shipped texts: every key the code asks for, in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameAssetsEngine.h"
#include "engine/i18n/LocalizationManager.h"
#include "ui/TermCatalog.h"

namespace {

using engine::LocalizationManager;

// Checks the term catalogue and the shipped translations against each other and against keys
// written out by hand. The helpers supply the language codes, look a key up in each of them and
// extract placeholders; the tests feed them keys from the catalogue, from name patterns and from
// the localization tables. Lookups through FindTerm pass their language code explicitly, while the
// accessor test first switches the current language, because accessors take no language argument.
class TermCatalogTest : public test::GameAssetsTest {
 protected:
  // Every language the game offers.
  static std::vector<std::string> Codes() {
    // Keeps the order of Languages(), which the first test compares along with the codes.
    std::vector<std::string> codes;
    for (const auto& language : LocalizationManager::Languages()) codes.push_back(language.code);
    return codes;
  }

  // Fails for each language without a non-empty text for `key`.
  static void ExpectInEveryLanguage(const std::string& key) {
    for (const std::string& code : Codes()) {
      const std::string* text = LocalizationManager::FindTerm(key, code);
      // The null test comes first so that empty() is not called on a missing term. A term present
      // with an empty text fails as well. EXPECT lets the loop go on, so one run names each
      // language that lacks the key.
      EXPECT_TRUE(text && !text->empty()) << key << " is missing in " << code;
    }
  }

  // The {n} placeholders of a text.
  static std::set<std::string> Placeholders(const std::string& text) {
    // Static, so the pattern is compiled once and not for each text. It matches digits alone
    // between braces: "{0}" and "{12}" count, "{name}" and "{}" do not.
    static const std::regex c_Placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), c_Placeholder); it != std::sregex_iterator(); ++it) {
      // A set drops repeats and order, so "{1} of {0}, {1}" gives just "{0}" and "{1}". A
      // translation may therefore reorder or repeat its placeholders.
      found.insert(it->str());
    }
    return found;
  }
};

TEST_F(TermCatalogTest, TheGameOffersItsSixLanguages) {
  // The extra parentheses keep the commas of the braced list from being read as separate macro
  // arguments. The order of the languages is part of the comparison.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "de", "fr", "es", "it", "ru"}));
}

TEST_F(TermCatalogTest, TheCatalogueHoldsItsTermsOnceEachUnderItsCategories) {
  const auto& keys = TermCatalog::Keys();
  const auto& categories = TermCatalog::Categories();
  EXPECT_EQ(keys.size(), 197u);
  EXPECT_EQ(categories.size(), 25u);
  // Duplicates collapse in the set, so its size falls below that of the list as soon as one key
  // occurs twice.
  EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size()) << "a key is listed twice";
  const std::set<std::string_view> categorySet(categories.begin(), categories.end());
  for (std::string_view key : keys) {
    const auto slash = key.find('/');
    // Stops here because substr(0, npos) would return the whole key and the next check would then
    // look that up as a category.
    ASSERT_NE(slash, std::string_view::npos) << key;
    // "HUD/Wave" is looked up as "HUD". This direction alone would accept a category without
    // terms; the test of names and order below rules that out.
    EXPECT_TRUE(categorySet.count(key.substr(0, slash))) << key;
  }
}

// The catalogue term by term: a renamed, missing, extra or moved term changes a key the code
// asks for, so the names and their order are held here, not only the counts.
TEST_F(TermCatalogTest, TheCatalogueListsEachCategorysTermsByNameInOrder) {
  // Sequence matters within a row and between rows: in WaveResults "Rank2" stands after "Rank19",
  // and sorting the ranks by number here would make the comparison fail.
  const std::vector<std::pair<std::string, std::vector<std::string>>> catalogue = {
      {"About", {"Version"}},
      {"AskShowVideo", {"Always", "Change", "Description", "No", "Yes"}},
      {"Common",
       {"Cancel", "Done", "Exit", "No", "OK", "Off", "On", "Yes", "Both", "Bottom", "Left", "Right", "Side", "None"}},
      {"Competitive", {"NoMouse"}},
      {"Difficulty", {"1", "2", "3", "4", "Continue", "NewGame"}},
      {"Error", {"AdServer", "Blaster", "Failed", "Gyro", "Network", "Retry"}},
      {"Expansions", {"Italy01_Ad", "Italy01_Title"}},
      {"GameMenu", {"CenterCamera", "Quit", "Replay", "Resume"}},
      {"GameMode", {"Arcade", "Blitz", "Campaign", "Competitive", "Practice", "Mode"}},
      {"GameResults",
       {"KelpfallAd1", "KelpfallAd2", "FinalScore", "PersonalBest", "PlanesDestroyed", "RateGame", "TotalCritHits",
        "TotalHits", "WavesSurvived", "TimeBonus", "GameComplete"}},
      {"GameSelect", {"Blitz", "Competitive", "Continue", "New"}},
      {"Help",
       {"Feedback", "GyroCalibration", "InstructionsArcade", "InstructionsCampaign", "InstructionsGlobal", "PatchNotes",
        "Title", "Blitz", "InstructionsBlitz", "Campaign", "Arcade", "PermissionsReason", "Practice"}},
      {"HighScores",
       {"EnterText", "Name", "Name0", "PostScore", "Score", "highScores", "YourHighScore", "YourHighScores"}},
      {"HUD", {"BonusWave", "Complete", "GameOver", "GetReady", "Wave"}},
      {"Loading", {"loading"}},
      {"MainMenu",
       {"About", "Exit", "Help", "HighScores", "LoadError", "PlayArcade", "PlayCampaign", "QuitConfirm", "Settings",
        "Tutorial", "Shop"}},
      {"Message", {"Ju390"}},
      {"Plane", {"Bomber", "Drone", "Fighter"}},
      {"PlaneID", {"Expansion"}},
      {"Powerups",
       {"ExplosiveShells_Desc", "ExplosiveShells_Title", "FighterSupport_Desc", "FighterSupport_Title",
        "FlakAttack_Desc", "FlakAttack_Title", "RapidFire_Desc",
        "RapidFire_Title", "Rockets_Desc", "Rockets_Title", "ShieldBoost_Desc", "ShieldBoost_Title", "Unlocked",
        "WaterCooling_Desc", "WaterCooling_Title"}},
      {"PreWave", {"Add", "Buy", "Coins", "Description", "Ready", "Title", "WatchVideo", "YouHave"}},
      {"SettingsMenu",
       {"AimAssist1",  "AimAssist2",       "Back",           "CalibrateGyro", "ConfirmReset", "Controls",
        "DeleteSaves", "FireButtons",      "HideDebug",      "InputBlaster",  "InputGyro",    "InputMouse",
        "InputTouch",  "InvertHor",        "InvertVer",      "MouseButton1",  "MouseButton2", "Sensitivity",
        "ShowDebug",   "Volume",           "PowerupButtons", "QualityHigh",   "QualityLow",   "QualityMedium",
        "AimAssist3",  "SamsungFireButton"}},
      {"Shop", {"WarBonds"}},
      {"WarBonds",
       {"Cost", "DailyBondAward", "DailyBondAwardInfo", "FirstPlaceAward", "LeaderboardAward", "Top10Award",
        "YourWarBonds", "BondAward"}},
      {"WaveResults",
       {"CritHits",  "Ended",        "FieldPromotion", "Hits",     "Kills",  "NewRank", "Rank",   "Rank0",
        "Rank1",     "Rank10",       "Rank11",         "Rank12",   "Rank13", "Rank14",  "Rank15", "Rank16",
        "Rank17",    "Rank18",       "Rank19",         "Rank2",    "Rank20", "Rank21",  "Rank3",  "Rank4",
        "Rank5",     "Rank6",        "Rank7",          "Rank8",    "Rank9",  "Results", "Retry",  "V2Bonus",
        "WaveBonus", "WaveComplete", "WaveTotal",      "WipeBonus"}},
  };
  std::vector<std::string> categories;
  std::vector<std::string> keys;
  // Flattens the table into the two lists to compare: the HUD row adds "HUD" to the categories and
  // "HUD/BonusWave", "HUD/Complete" and so on to the keys.
  for (const auto& [category, names] : catalogue) {
    categories.push_back(category);
    for (const std::string& name : names) keys.push_back(category + "/" + name);
  }
  // Checks the table itself first, so a term lost while editing it is reported as such and not as
  // a fault of the catalogue.
  ASSERT_EQ(keys.size(), 197u) << "the table above";
  // Copies into vectors of std::string so that both sides of the comparisons have one type.
  const std::vector<std::string> shippedCategories(TermCatalog::Categories().begin(), TermCatalog::Categories().end());
  const std::vector<std::string> shippedKeys(TermCatalog::Keys().begin(), TermCatalog::Keys().end());
  EXPECT_EQ(shippedCategories, categories);
  EXPECT_EQ(shippedKeys, keys);
  // Names the first place where the lists part, which is hard to find in the output of a
  // whole-list mismatch. The smaller size bounds the index; if one list is merely longer, this
  // loop finds nothing and the comparison above reports it.
  for (std::size_t i = 0; i < std::min(keys.size(), shippedKeys.size()); ++i) {
    if (keys[i] != shippedKeys[i]) {
      ADD_FAILURE() << "first difference at term " << i << ": " << shippedKeys[i] << " where " << keys[i] << " belongs";
      // One inserted term shifts all that follow, so later differences would only repeat the
      // first.
      break;
    }
  }
}

TEST_F(TermCatalogTest, EveryCatalogueTermExistsInEveryLanguage) {
  for (std::string_view key : TermCatalog::Keys()) ExpectInEveryLanguage(std::string(key));
}

TEST_F(TermCatalogTest, AccessorsAnswerTheirTermInTheCurrentLanguage) {
  // ASSERT, because after a failed switch the texts below would be compared in the wrong language.
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("en"));
  EXPECT_EQ(TermCatalog::MainMenu::QuitConfirm(), "Do you really want to quit?");
  EXPECT_EQ(TermCatalog::MainMenu::QuitConfirm_Key, "MainMenu/QuitConfirm");
  // An identifier cannot begin with a digit, hence the underscore in the accessor; the key itself
  // stays "Difficulty/1".
  EXPECT_EQ(TermCatalog::Difficulty::_1_Key, "Difficulty/1");
  EXPECT_EQ(TermCatalog::Loading::loading_Key, "Loading/loading");
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("de"));
  EXPECT_EQ(TermCatalog::Common::Cancel(), "Abbrechen");
  EXPECT_EQ(TermCatalog::Difficulty::_1(), "Rekrut");
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));
  EXPECT_EQ(TermCatalog::HUD::Wave(), "Волна");
  // Placeholders are left for the caller to fill.
  EXPECT_EQ(TermCatalog::PlaneID::Expansion(), "Из дополнения «{0}»");
}

// Keys the code composes from data at run time, family by family.
TEST_F(TermCatalogTest, EveryKeyComposedAtRunTimeExistsInEveryLanguage) {
  std::vector<std::string> keys;
  // Joins prefix, name and suffix as they are, so a slash must be part of the prefix: "Powerups/"
  // with "RapidFire" and "_Desc" gives "Powerups/RapidFire_Desc".
  auto add = [&keys](const std::string& prefix, const std::vector<std::string>& names, const std::string& suffix = "") {
    for (const auto& name : names) keys.push_back(prefix + name + suffix);
  };
  const std::vector<std::string> inputModes = {"Gyro", "Touch", "Mouse", "Blaster"};
  const std::vector<std::string> powerups = {"FlakAttack",     "WaterCooling", "ExplosiveShells", "Rockets",
                                             "FighterSupport", "RapidFire",    "ShieldBoost"};
  add("Common/", {"Both", "Left", "Right", "None", "Bottom", "Side"});
  add("Difficulty/", {"1", "2", "3", "4"});
  // Gives "Error/Touch" and "Error/Mouse" too, which the catalogue table above does not list, so
  // the catalogue tests would not notice their loss.
  add("Error/", inputModes);
  // No slash after "Input": the mode completes the name, as in "SettingsMenu/InputGyro".
  add("SettingsMenu/Input", inputModes);
  add("SettingsMenu/MouseButton", {"1", "2"});
  add("Expansions/", {"Italy01"}, "_Title");
  add("GameMode/", {"Arcade", "Campaign", "Competitive", "Blitz", "Practice"});
  add("GameResults/", {"TotalHits", "TotalCritHits", "PlanesDestroyed", "TimeBonus"});
  add("Message/", {"Ju390"});
  // "UFO", "V2" and "Static" are not in the catalogue table either; this list is what covers them.
  add("Plane/", {"Fighter", "Bomber", "Drone", "UFO", "V2", "Static"});
  add("Powerups/", powerups, "_Title");
  add("Powerups/", powerups, "_Desc");
  // Both ends count, which makes 22 ranks, and the numbers have no leading zero: "Rank0" to
  // "Rank21".
  for (int rank = 0; rank <= 21; ++rank) keys.push_back("WaveResults/Rank" + std::to_string(rank));
  add("WorldNames/", {"World01", "World02", "World03", "World04", "World05", "World06", "World07"});
  add("Tutorial/",
      {"Continue", "Welcome", "AimingTouch", "AimingGyro", "AimingMouse", "AimingBlaster", "Firing", "FiringMouse",
       "FiringSpace", "FiringBlaster", "Heat01", "Heat02", "Shields", "CriticalHits01", "CriticalHits02", "Scoring",
       "Powerups", "PowerupLevels", "Complete"});
  // The pack's features: its four aircraft, then its two worlds.
  for (int feature = 1; feature <= 6; ++feature) {
    // Two digits, unlike the ranks: feature 1 becomes "01".
    const std::string number = (feature < 10 ? "0" : "") + std::to_string(feature);
    // The number belongs to the prefix here and the endings take the place of names, so feature 1
    // adds "ExpansionFeature/Italy01_feature01_Title" and the same with "_Desc".
    add("ExpansionFeature/Italy01_feature" + number, {"_Title", "_Desc"});
  }
  for (const auto& key : keys) ExpectInEveryLanguage(key);
}

// The tips are counted by their category: "Tips/Tip" and then Tip01, Tip02 … with no gap.
TEST_F(TermCatalogTest, TipsAreNumberedWithoutGaps) {
  // The count includes the bare "Tip" entry, so the numbered tips run to count - 1: a count of 11
  // means Tip01 to Tip10.
  const std::size_t count = LocalizationManager::TermCountOfCategory("Tips");
  // Needs the prefix and at least one tip; with less, the loop below would check nothing and pass.
  ASSERT_GE(count, 2u);
  ExpectInEveryLanguage("Tips/Tip");
  // A gap shows because the count fixes the range: with Tip05 gone and Tip11 added the count is
  // still 11, and the lookup of Tip05 fails.
  for (std::size_t tip = 1; tip < count; ++tip) {
    ExpectInEveryLanguage("Tips/Tip" + std::string(tip < 10 ? "0" : "") + std::to_string(tip));
  }
}

// A lesson text is split at every colon into its heading and its body, and any further part is
// dropped: a second colon would lose words.
TEST_F(TermCatalogTest, LessonTextsHoldAtMostOneColon) {
  for (const std::string& key : LocalizationManager::TermsOfCategory("Tutorial")) {
    for (const std::string& code : Codes()) {
      const std::string* text = LocalizationManager::FindTerm(key, code);
      // ASSERT, since the next line dereferences the text.
      ASSERT_TRUE(text) << key << " in " << code;
      // Counts bytes equal to the ASCII colon, which cannot occur inside a multi-byte UTF-8
      // character, so Russian text is counted correctly. A text without a colon passes.
      EXPECT_LE(std::count(text->begin(), text->end(), ':'), 1) << key << " in " << code << ": " << *text;
    }
  }
}

// Each language has exactly the English keys, and keeps the placeholders the code fills in.
TEST_F(TermCatalogTest, EveryLanguageMatchesEnglishKeyForKeyAndPlaceholderForPlaceholder) {
  std::vector<std::string> english;
  for (const std::string& category : LocalizationManager::Categories()) {
    // The keys are moved out of the returned list, which is right only while TermsOfCategory
    // returns a fresh list for each call; moving from a shared one would empty the stored keys.
    for (std::string& key : LocalizationManager::TermsOfCategory(category)) english.push_back(std::move(key));
  }
  // Without keys the loops below would pass without comparing anything.
  ASSERT_FALSE(english.empty());
  for (const std::string& key : english) {
    const std::string* source = LocalizationManager::FindTerm(key, "en");
    // A listed key without an English text ends the test, as there is nothing to compare the
    // translations with.
    ASSERT_TRUE(source) << key << " is not English";
    for (const std::string& code : Codes()) {
      const std::string* text = LocalizationManager::FindTerm(key, code);
      if (!text) {
        ADD_FAILURE() << key << " is missing in " << code;
        // Skips only this language, so the remaining languages and keys are still reported, and
        // the missing text is not dereferenced.
        continue;
      }
      // Compares which placeholders occur, not where: for "{0} of {1}" a translation may put "{1}"
      // first, but leaving it out or adding "{2}" fails.
      EXPECT_EQ(Placeholders(*text), Placeholders(*source)) << key << " in " << code;
    }
  }
}

}  // namespace
