// Per-language fonts: Russian switches the display faces to the Cyrillic face (keeping a drop
// shadow), every other language restores each label's own font, and some labels never switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "ScreenSystems.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "combat/Scorecard.h"
#include "engine/core/Template.h"
#include "engine/ui/Localize.h"
#include "ui/FontInfo.h"
#include "ui/HUD.h"

namespace {

using engine::LocalizationManager;
using LocalizationTest = test::LabelTest;

TEST_F(LocalizationTest, RussianSwitchesDisplayFacesAndAnyOtherLanguageRestoresThem) {
  engine::Text* heading = MakeLabel("Heading", "Armalite Rifle Pro SDF", "Wave complete");
  engine::Text* button = MakeLabel("Button", "Komika Axis SDF", "Resume", "Komika Axis SDF Drop");
  engine::Text* outlined = MakeLabel("Outlined", "Komika Axis SDF", "Score", "Komika Axis SDF Outline");
  engine::Text* hidden = MakeLabel("Hidden", "Komika Axis SDF", "Settings");
  hidden->GetGameObject().SetActive(false);
  MakeLocalization();

  Switch("ru");
  EXPECT_EQ(FontOf(*heading), "NotoSans-Regular SDF");
  EXPECT_EQ(MaterialOf(*heading), "(none)");
  EXPECT_EQ(FontOf(*button), "NotoSans-Regular SDF");
  EXPECT_EQ(MaterialOf(*button), "NotoSans-Regular SDF Drop");
  EXPECT_EQ(FontOf(*hidden), "NotoSans-Regular SDF") << "labels on inactive objects switch too";
  EXPECT_EQ(FontOf(*outlined), "NotoSans-Regular SDF");
  EXPECT_EQ(MaterialOf(*outlined), "Komika Axis SDF Outline") << "only drop shadows follow the face";

  // Back to a Latin language: each label gets its own face again, not the Cyrillic one.
  Switch("de");
  EXPECT_EQ(FontOf(*heading), "Armalite Rifle Pro SDF");
  EXPECT_EQ(FontOf(*button), "Komika Axis SDF");
  EXPECT_EQ(MaterialOf(*button), "Komika Axis SDF Drop");
  EXPECT_EQ(FontOf(*hidden), "Komika Axis SDF");

  Switch("ru");
  Switch("en");
  EXPECT_EQ(FontOf(*heading), "Armalite Rifle Pro SDF") << "switching twice keeps the authored font";
}

TEST_F(LocalizationTest, SomeLabelsNeverSwitch) {
  struct Case {
    const char* font;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"Komika Axis SDF", "x", "a close cross"},
      {"Komika Axis SDF", "X", "a close cross, any case"},
      {"Armalite Rifle Pro SDF", "?", "a help mark"},
      {"Armalite Rifle Pro SDF", "BRACKWING", "the game's name"},
      {"DejaVu Sans SDF", "12345", "a face outside the replacement list"},
  };
  std::vector<engine::Text*> labels;
  for (const Case& c : cases) labels.push_back(MakeLabel(c.why, c.font, c.text));
  MakeLocalization();

  Switch("ru");
  for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(FontOf(*labels[i]), cases[i].font) << cases[i].why;
}

TEST_F(LocalizationTest, ForcedAuthoredFontAndLabelsFilledLater) {
  MakeLocalization();
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));
  // A label made after the switch is given its font by the code that fills it.
  engine::Text* row = MakeLabel("Row", "Komika Axis SDF", "Wave 3");
  Localization::SetFont(*row);
  EXPECT_EQ(FontOf(*row), "NotoSans-Regular SDF");
  // An untranslated notice keeps its authored face even in Russian.
  engine::Text* notice = MakeLabel("Notice", "Komika Axis SDF", "Patch notes");
  Localization::SetFont(*notice, true);
  EXPECT_EQ(FontOf(*notice), "Komika Axis SDF");
  // A label already switched to the Cyrillic face goes back to its own with forceArabic.
  Localization::SetFont(*row, true);
  EXPECT_EQ(FontOf(*row), "Komika Axis SDF");
}

TEST_F(LocalizationTest, EverySceneLoadRecordsAndSwitchesTheNewLabels) {
  MakeLocalization();
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode("ru"));
  engine::Text* loaded = MakeLabel("Loaded", "Armalite Rifle Pro SDF", "Results");
  auto& scenes = engine::SceneManager::Current();
  scenes.sceneLoaded.Raise(*scenes.GetActiveScene(), engine::LoadSceneMode::Additive);
  EXPECT_EQ(FontOf(*loaded), "NotoSans-Regular SDF");
  ASSERT_NE(loaded->GetComponent<FontInfo>(), nullptr);
  EXPECT_EQ(loaded->GetComponent<FontInfo>()->ArabicFont()->Name(), "Armalite Rifle Pro SDF");
}

// The level as the game ships it, on the systems the program runs it with: its labels (the
// screens, dialogs, results and overlay) switch to the Cyrillic face for Russian and each gets
// its own face back for every other language.
class ShippedLevelFontsTest : public test::LabelTest {
 protected:
  ShippedLevelFontsTest() {
    test::InstallScreenSystems(*m_engine);
    // The list as it stands before any Localization wakes (an earlier test may have made one).
    Localization::ReplaceFonts() = {"Komika Axis SDF", "Armalite Rifle Pro SDF"};
  }

  struct Record {
    engine::Text* label;
    std::string font;
    std::string material;
  };
  // Every label in one of the display faces, on active and inactive objects, with its font now.
  static std::vector<Record> DisplayLabels() {
    std::vector<engine::Text*> labels;
    engine::GameObject::FindObjectsOfType<engine::Text>(labels, true);
    std::vector<Record> records;
    for (engine::Text* label : labels) {
      const std::string font = FontOf(*label);
      if (font == "Komika Axis SDF" || font == "Armalite Rifle Pro SDF") {
        records.push_back({label, font, MaterialOf(*label)});
      }
    }
    return records;
  }
};

TEST_F(ShippedLevelFontsTest, TheLevelHoldsLocalizationAndARoundTripThroughRussianRestoresEveryFace) {
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Level01"), nullptr);
  Step(3);
  std::vector<Localization*> found;
  engine::GameObject::FindObjectsOfType<Localization>(found, true);
  ASSERT_EQ(found.size(), 1u) << "the level holds one Localization";

  const std::vector<Record> labels = DisplayLabels();
  ASSERT_GT(labels.size(), 40u) << "the screens' labels";
  Switch("ru");
  int switched = 0;
  for (const Record& r : labels) {
    const std::string path = r.label->GetGameObject().Name() + " \"" + r.label->GetText() + "\"";
    if (r.label->GetComponent<FontInfo>() && r.label->GetComponent<FontInfo>()->Ignore()) {
      EXPECT_EQ(FontOf(*r.label), r.font) << path << " never switches";
      continue;
    }
    ++switched;
    EXPECT_EQ(FontOf(*r.label), "NotoSans-Regular SDF") << path;
    if (r.material.ends_with(" Drop")) {
      EXPECT_EQ(MaterialOf(*r.label), "NotoSans-Regular SDF Drop") << path;
    }
  }
  EXPECT_GT(switched, 40);

  Switch("en");
  for (const Record& r : labels) {
    const std::string path = r.label->GetGameObject().Name() + " \"" + r.label->GetText() + "\"";
    EXPECT_EQ(FontOf(*r.label), r.font) << path;
    EXPECT_EQ(MaterialOf(*r.label), r.material) << path;
  }
}

// After en -> ru -> en at run time the score vanished in Russian (the Cyrillic face's line was
// taller than the score's box, and the only line was truncated away), Russian drew its letters
// from the plain fallback next to the comic face's digits, and labels made after the switch woke
// in the Latin face. Whoever changes the language, every label now takes the language's face,
// draws every character from that face itself, and shows its first line.
TEST_F(ShippedLevelFontsTest, EveryLabelKeepsItsFaceAndItsGlyphsThroughEnRuEnAndLabelsMadeLaterFollow) {
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Level01"), nullptr);
  Step(3);
  Scorecard::TotalScore(12450);
  HUD::Show();
  Step(2);
  const std::vector<Record> labels = DisplayLabels();
  ASSERT_GT(labels.size(), 40u);
  engine::GameObject* scoreObject = engine::GameObject::FindIncludingInactive("ScoreText");
  ASSERT_NE(scoreObject, nullptr);
  engine::Text* score = scoreObject->GetComponent<engine::Text>();
  ASSERT_EQ(score->GetText(), "12450");

  // Characters of a label that its own face lacks (they would come from a fallback face).
  auto borrowed = [](engine::Text& label) {
    std::string missing;
    engine::Font* font = label.GetFont();
    const engine::TextGenerator& layout = label.Layout();
    for (const auto& c : layout.Chars()) {
      if (c.code > U' ' && c.code != 0x200B && c.code != 0xA0 && !font->HasCharacter(c.code)) {
        missing += "U+" + std::to_string(static_cast<unsigned>(c.code)) + " ";
      }
    }
    return missing;
  };

  for (const char* code : {"en", "ru", "en"}) {
    SCOPED_TRACE(code);
    // Only the language facility is told, as the settings screen does.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode(code));
    Step(2);
    const bool russian = std::string(code) == "ru";
    EXPECT_EQ(FontOf(*score), russian ? "NotoSans-Regular SDF" : "Komika Axis SDF");
    EXPECT_EQ(score->Layout().Quads().size(), 5u) << "every digit of the score is drawn";
    for (const Record& r : labels) {
      engine::Text& label = *r.label;
      const std::string path = label.GetGameObject().Name() + " \"" + label.GetText() + "\"";
      const FontInfo* info = label.GetComponent<FontInfo>();
      if (info && info->Ignore()) continue;
      EXPECT_EQ(FontOf(label), russian ? std::string(Localization::c_CyrillicFontName) : r.font) << path;
      if (label.GetText().empty() || !label.GetRectTransform() || label.GetRectTransform()->GetRect().width <= 0.0f) continue;
      if (russian) {
        EXPECT_EQ(borrowed(label), "") << path << " mixes faces";
      }
      EXPECT_FALSE(label.Layout().Lines().empty() || !label.Layout().Lines().front().visible) << path << " shows nothing";
    }

    // A row made from a template after the switch wakes in the language's face.
    auto rowTemplate = engine::Resources::Load<engine::Template>("Templates/UI/Practice/ListButton");
    ASSERT_NE(rowTemplate, nullptr);
    engine::GameObject* row = rowTemplate->Instantiate();
    std::vector<engine::Text*> rowLabels;
    row->GetComponentsInChildren(rowLabels, true);
    ASSERT_FALSE(rowLabels.empty());
    for (engine::Text* label : rowLabels) {
      EXPECT_EQ(FontOf(*label), russian ? "NotoSans-Regular SDF" : "Komika Axis SDF") << "a row made now";
    }
    engine::Object::Destroy(row);
    Step();
  }
}

}  // namespace
