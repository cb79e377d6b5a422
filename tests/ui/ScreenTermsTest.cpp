// The screens as the game ships them (Templates/UI/Canvas_UI) and their words: every label that
// shows words is bound to a term that every language has, unless the code fills it, and the
// screens read in the player's language.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Template.h"
#include "engine/ui/Localize.h"

namespace {

using engine::LocalizationManager;

class ScreenTermsTest : public test::ScreensTest {
 protected:
  ScreenTermsTest() {
    LoadShippedCanvas();
  }

  // A label by its path under the canvas ("Menu_Main/Panel/Content/Banner/Title").
  engine::Text* LabelAt(const std::string& path) {
    return ComponentAt<engine::Text>(path);
  }
  // The label's path under the canvas.
  std::string PathOf(const engine::Text& label) const {
    std::string path;
    for (const engine::Transform* t = &label.GetTransform(); t && t != &m_shipped->GetTransform(); t = t->Parent()) {
      path = t->GetGameObject().Name() + (path.empty() ? "" : "/" + path);
    }
    return path;
  }
};

bool HasLetter(const std::string& text) {
  for (unsigned char c : text) {
    if (std::isalpha(c) || c >= 0x80) return true;
  }
  return false;
}

TEST_F(ScreenTermsTest, EveryLabelWithWordsIsBoundToATermOfEveryLanguageOrFilledByTheCode) {
  ASSERT_NE(m_shipped, nullptr);
  // The labels the screens fill themselves (with terms of their own or the caller's words), and
  // the close cross, which is a sign in every language.
  const std::set<std::string> filledByCode = {
      "Menu_Difficulty/Panel/Content/Button_1/Text",
      "Menu_Difficulty/Panel/Content/Button_2/Text",
      "Menu_Difficulty/Panel/Content/Button_3/Text",
      "Menu_Difficulty/Panel/Content/Button_4/Text",
      "Menu_Play/Panel/Content/Button_Arcade_Row/Button_Arcade/Text",
      "Menu_Play/Panel/Content/Button_Campaign_Row/Button_Campaign/Text",
      "WaveResults/Panel_Results/btn_Continue/Text",
      "Notification/Panel/Banner/NotificationTitle",
      "Dialog_Info/Panel/Text",
      "Dialog_TextEntry/Panel/Text",
      "Dialog_YesNo/Panel/Text",
      "Dialog_YesNo/Panel/Buttons/Button_yes/Text",
      "Dialog_YesNo/Panel/Buttons/Button_no/Text",
      "Toast/DialogBox/Button_Close/Text",
      // The language code beside its flag.
      "Menu_Settings/LanguageSelector/current/Text",
      // Rank numbers written with their colour tags.
      "Menu_HighScores/Panel/Scroll View/Viewport/Content/Column_rank",
  };
  std::vector<engine::Text*> labels;
  m_shipped->GetComponentsInChildren<engine::Text>(labels, true);
  ASSERT_GT(labels.size(), 50u);
  std::set<std::string> unused = filledByCode;
  int bound = 0;
  for (engine::Text* label : labels) {
    const std::string path = PathOf(*label);
    const auto* localize = label->GetGameObject().GetComponent<engine::Localize>();
    unused.erase(path);
    if (!localize) {
      EXPECT_TRUE(!HasLetter(label->GetText()) || filledByCode.count(path))
          << path << " shows \"" << label->GetText() << "\" in every language: it has no term";
      continue;
    }
    ++bound;
    for (const auto& language : LocalizationManager::Languages()) {
      const std::string* text = LocalizationManager::FindTerm(localize->Term(), language.code);
      EXPECT_TRUE(text && !text->empty()) << path << ": " << localize->Term() << " is missing in " << language.code;
    }
  }
  EXPECT_GT(bound, 30);
  for (const std::string& path : unused) ADD_FAILURE() << path << " is not on the screens any more";
}

// The headings and words that were once English in every language, in each language the game
// offers.
TEST_F(ScreenTermsTest, TheScreensHeadingsAndWordsReadInEachLanguage) {
  ASSERT_NE(m_shipped, nullptr);
  struct Label {
    const char* path;
    const char* term;
  };
  const Label labels[] = {
      {"Menu_Main/Panel/Content/Banner/Title", "MainMenu/Title"},
      {"Menu_Main/Panel/Content/Button_PlaneID/Text", "MainMenu/PlaneID"},
      {"Menu_Game/Panel/Content/Banner/Title", "GameMenu/Title"},
      {"Menu_Difficulty/Panel/Content/Banner/Title", "Difficulty/Title"},
      {"Menu_Shop/Panel/Content/Blurb", "Shop/Description"},
  };
  const std::vector<std::pair<const char*, std::vector<std::string>>> expected = {
      {"en",
       {"BRACKWING", "Aircraft recognition", "PAUSED", "Difficulty", "War bonds buy power-ups, blitz games and more."}},
      {"de",
       {"BRACKWING", "Flugzeugerkennung", "PAUSE", "Schwierigkeit",
        "Für Kriegsanleihen gibt es Verstärkungen, Blitz-Spiele und mehr."}},
      {"fr",
       {"BRACKWING", "Identification des avions", "PAUSE", "Difficulté",
        "Les bons de guerre achètent des bonus, des parties Blitz et bien plus."}},
      {"es",
       {"BRACKWING", "Identificación de aviones", "PAUSA", "Dificultad",
        "Con bonos de guerra consigues mejoras, partidas Blitz y mucho más."}},
      {"it",
       {"BRACKWING", "Riconoscimento aerei", "PAUSA", "Difficoltà",
        "Con i buoni di guerra ottieni potenziamenti, partite Blitz e altro ancora."}},
      {"ru",
       {"BRACKWING", "Опознавание самолётов", "ПАУЗА", "Сложность",
        "За военные облигации — усиления, блиц-игры и многое другое."}},
  };
  for (const auto& [code, texts] : expected) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode(code));
    Step();
    for (std::size_t i = 0; i < std::size(labels); ++i) {
      engine::Text* label = LabelAt(labels[i].path);
      if (!label) continue;
      const auto* localize = label->GetGameObject().GetComponent<engine::Localize>();
      EXPECT_TRUE(localize && localize->Term() == labels[i].term) << labels[i].path;
      EXPECT_EQ(label->GetText(), texts[i]) << labels[i].path;
    }
  }
}

}  // namespace
