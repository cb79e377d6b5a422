// The language selector: the list of the other languages, and the switch to the chosen one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/LanguageSelector.h"

namespace {

using engine::LocalizationManager;

// The selector: a "current" button with a caption, and one flag per language.
class LanguageSelectorTest : public test::LabelTest {
 protected:
  // Builds the selector's objects in code. The base constructor has already set the language to
  // English, so the selector starts with "en". The icons and the "current" child with its caption
  // are in place before the closing Step, which gives the selector a frame to set itself up.
  LanguageSelectorTest() {
    // Flags made in code, each named after its picture ("Flag_de").
    m_engine->GetResources().RegisterGenerator<engine::Sprite>(
        {}, [](const std::string&, const std::string& path) -> std::shared_ptr<engine::Sprite> {
          // A prefix test: the generator makes flags only and returns null for every other sprite
          // path.
          if (path.rfind(c_Flags, 0) != 0) return nullptr;
          auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4));
          // "UI/Flags/Flag_de" becomes "Flag_de", the name that FlagOf reports.
          sprite->SetName(path.substr(c_Flags.size()));
          return sprite;
        });
    MakeLocalization();
    engine::GameObject* object = engine::GameObject::Create("LanguageSelector");
    object->AddComponent<engine::RectTransform>();
    m_selector = object->AddComponent<LanguageSelector>();
    // The order matters, because the expected lists in the test follow it.
    for (const char* code : {"en", "de", "fr", "es", "it", "ru"}) {
      m_selector->m_icons.emplace_back(std::string(c_Flags) + "Flag_" + code);
    }
    engine::GameObject* current = engine::GameObject::Create("current", &object->GetTransform());
    current->AddComponent<engine::RectTransform>();
    current->AddComponent<engine::Image>();
    current->AddComponent<engine::Button>();
    engine::GameObject* caption = engine::GameObject::Create("Text", &current->GetTransform());
    caption->AddComponent<engine::RectTransform>();
    m_caption = caption->AddComponent<engine::Text>();
    m_caption->SetFontPath("Fonts/Komika Axis SDF");
    Step();
  }

  static constexpr std::string_view c_Flags = "UI/Flags/";

  // The flag a button shows.
  static std::string FlagOf(const engine::GameObject& button) {
    const engine::Sprite* sprite = button.GetComponent<engine::Image>()->GetSprite();
    return sprite ? sprite->Name() : "(none)";
  }

  // The buttons' names are their language codes. An entry whose object is gone is reported as
  // "(gone)" instead of being dereferenced.
  std::vector<std::string> OtherNames() const {
    std::vector<std::string> names;
    for (const auto& other : m_selector->Others()) names.push_back(other ? other->Name() : "(gone)");
    return names;
  }

  LanguageSelector* m_selector = nullptr;
  engine::Text* m_caption = nullptr;
};

// Goes once round: open the list, choose Russian, check that everything follows, and open the list
// again.
TEST_F(LanguageSelectorTest, ListsTheOtherLanguagesAndSwitchesToTheChosenOne) {
  EXPECT_EQ(m_selector->LanguageCodes(), (std::vector<std::string>{"en", "de", "fr", "es", "it", "ru"}));
  EXPECT_EQ(m_caption->GetText(), "en");
  EXPECT_EQ(FlagOf(*m_selector->Current()), "Flag_en");

  // Invokes the click handler directly, so no pointer input or layout is involved.
  m_selector->Current()->GetComponent<engine::Button>()->OnClick().Invoke();
  ASSERT_TRUE(m_selector->Expanded());
  EXPECT_EQ(OtherNames(), (std::vector<std::string>{"de", "fr", "es", "it", "ru"}));
  // Russian is last in the icon list, hence last among the others. The pointer is not used again
  // after its click below, which removes the button.
  engine::GameObject* russian = m_selector->Others().back().Get();
  ASSERT_NE(russian, nullptr);
  ASSERT_NE(russian->GetTransform().Find("Text"), nullptr);
  EXPECT_EQ(russian->GetTransform().Find("Text")->GetGameObject().GetComponent<engine::Text>()->GetText(), "ru");
  EXPECT_EQ(FlagOf(*russian), "Flag_ru");

  // The language, caption, flag, font and list are all checked before another frame runs, so the
  // click itself must update them.
  russian->GetComponent<engine::Button>()->OnClick().Invoke();
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ru");
  EXPECT_FALSE(m_selector->Expanded());
  EXPECT_TRUE(m_selector->Others().empty());
  EXPECT_EQ(m_caption->GetText(), "ru");
  EXPECT_EQ(FlagOf(*m_selector->Current()), "Flag_ru");
  EXPECT_EQ(FontOf(*m_caption), "NotoSans-Regular SDF") << "the labels take the new language's font";
  // The button objects may outlast the click, so a frame runs before looking for one by name.
  Step();
  EXPECT_EQ(engine::GameObject::Find("ru"), nullptr) << "the list's buttons are gone";

  // Opened again, the list leaves out Russian now and offers English.
  m_selector->ToggleExpand();
  // The list keeps the icon order, so English returns at the front rather than in Russian's place.
  EXPECT_EQ(OtherNames(), (std::vector<std::string>{"en", "de", "fr", "es", "it"}));
}

}  // namespace
