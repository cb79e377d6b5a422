// The language flags on the shipped settings screen, headless, as a new player finds them: the
// current flag opens the list of the other five languages, each with its own drawn flag and code,
// and picking one switches the game's language, closes the list and puts that flag in front.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"
#include "ui/LanguageSelector.h"
#include "ui/MenuSettings.h"
#include "ui/Menus.h"

namespace {

constexpr double c_Step = 0.02;  // seconds per frame
using e_Menu = Menus::e_Menu;

class LanguageFlagsGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = e2e::BootHeadlessGame(m_data.Path(), std::nullopt, m_watch);
    ASSERT_NE(m_engine, nullptr);
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    for (int frame = 0; frame < 600 && m_watch->FramesToMainMenu() < 0; ++frame) m_engine->StepFrame(c_Step);
    ASSERT_GE(m_watch->FramesToMainMenu(), 0) << m_watch->Failure();
    Step(5);
    MenuSettings::Show();
    Step(30);
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Settings);
    engine::GameObject* screen = Menus::GetMenuObj(e_Menu::Settings);
    ASSERT_NE(screen, nullptr);
    engine::Transform* at = screen->GetTransform().Find("LanguageSelector");
    ASSERT_NE(at, nullptr) << "the settings screen has no language flags";
    m_selector = at->GetGameObject().GetComponent<LanguageSelector>();
    ASSERT_NE(m_selector, nullptr);
  }
  void TearDown() override {
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    m_engine.reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->StepFrame(c_Step);
  }
  // Clicks a flag as the player does: it must be showing and pressable.
  void Press(engine::GameObject* flag) {
    ASSERT_NE(flag, nullptr);
    auto* button = flag->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << flag->Name();
    ASSERT_TRUE(button->IsInteractable() && flag->ActiveInHierarchy()) << flag->Name();
    button->Press();
    Step(3);
  }
  static std::string FlagOf(const engine::GameObject& button) {
    const auto* image = button.GetComponent<engine::Image>();
    const engine::Sprite* sprite = image ? image->GetSprite() : nullptr;
    return sprite ? sprite->Name() : "(none)";
  }
  static std::string CaptionOf(const engine::GameObject& button) {
    const engine::Transform* caption = button.GetTransform().Find("Text");
    const auto* text = caption ? caption->GetGameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "(none)";
  }

  test::TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  StartupWatch* m_watch = nullptr;
  LanguageSelector* m_selector = nullptr;
};

TEST_F(LanguageFlagsGameTest, TheFlagsListTheOtherLanguagesAndPickingOneSwitchesTheGame) {
  // Every language of the translation tables has a flag.
  std::set<std::string> offered(m_selector->LanguageCodes().begin(), m_selector->LanguageCodes().end());
  for (const engine::LanguageInfo& language : engine::LocalizationManager::Languages()) {
    EXPECT_TRUE(offered.count(language.code)) << "no flag for " << language.code;
  }
  ASSERT_NE(m_selector->Current(), nullptr);
  EXPECT_EQ(FlagOf(*m_selector->Current()), "Flag_en");
  EXPECT_EQ(CaptionOf(*m_selector->Current()), "en");

  ASSERT_NO_FATAL_FAILURE(Press(m_selector->Current()));
  ASSERT_TRUE(m_selector->Expanded());
  std::set<std::string> listed;
  engine::GameObject* german = nullptr;
  for (const auto& other : m_selector->Others()) {
    ASSERT_TRUE(other);
    listed.insert(other->Name());
    EXPECT_EQ(FlagOf(*other), "Flag_" + other->Name());  // drawn, not blank
    EXPECT_EQ(CaptionOf(*other), other->Name());
    if (other->Name() == "de") german = other.Get();
  }
  EXPECT_EQ(listed, (std::set<std::string>{"de", "fr", "es", "it", "ru"}));

  ASSERT_NO_FATAL_FAILURE(Press(german));
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "de");
  EXPECT_FALSE(m_selector->Expanded());
  EXPECT_TRUE(m_selector->Others().empty());
  EXPECT_EQ(FlagOf(*m_selector->Current()), "Flag_de");
  EXPECT_EQ(CaptionOf(*m_selector->Current()), "de");
  // The screen's own labels read German at once.
  const engine::Transform* back = Menus::GetMenuObj(e_Menu::Settings)->GetTransform().Find("Panel/Content/Button_Back/Text");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetGameObject().GetComponent<engine::Text>()->GetText(), "Zurück");
}

}  // namespace
