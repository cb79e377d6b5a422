// A language switch in a running arcade game, headless, on the real level, screens and terms: the
// labels the code fills from terms (the HUD's wave label, the wave results' title and rank line,
// the game results' personal best) read in the new language at once, without being filled again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "combat/Player.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "support/HeadlessEngine.h"
#include "ui/HUD.h"
#include "ui/Localization.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"

namespace {

class LanguageSwitchGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(e_GameMode::Arcade));
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("en") ||
                engine::LocalizationManager::CurrentLanguageCode() == "en");
  }
  void TearDown() override {
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    HeadlessGameTest::TearDown();
  }

  // As the language selector picks a flag: the language, then every label's face.
  void SwitchTo(const char* code) {
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(code)) << code;
    Localization::SetFont();
    Step();
  }

  // Presses the button `name` on the screen on show, as a click does.
  void Press(Menus::e_Menu menu, const char* name) {
    engine::GameObject* object = Menus::FindObject(menu, name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << name;
    button->Press();
    Step(3);
  }
  // The caption of a drop-down list on a screen, and the term its chosen entry should read in a
  // language: `keyOfValue` gives the term key of the entry at the list's value.
  template <typename KeyOf>
  static void ExpectDropdown(Menus::e_Menu menu, const char* name, const char* code, KeyOf keyOfValue,
                             const std::string& prefix = "") {
    engine::GameObject* object = Menus::FindObject(menu, name);
    auto* list = object ? object->GetComponent<engine::Dropdown>() : nullptr;
    ASSERT_NE(list, nullptr) << name;
    ASSERT_NE(list->CaptionText(), nullptr) << name;
    const std::string* term = engine::LocalizationManager::FindTerm(keyOfValue(list->Value()), code);
    ASSERT_NE(term, nullptr) << keyOfValue(list->Value());
    EXPECT_EQ(list->CaptionText()->GetText(), prefix + *term) << name << " in " << code;
  }
  static std::string ButtonText(Menus::e_Menu menu, const char* name) {
    engine::GameObject* object = Menus::FindObject(menu, name);
    auto* label = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
    return label ? label->GetText() : std::string("(no label on ") + name + ")";
  }

  static std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->GetText() : std::string("(no label)");
  }

};

// en → de → en, with the wave on, on the wave results and on the game results: each switch
// rewrites what is already on screen, in the terms of the shipped tables.
TEST_F(LanguageSwitchGameTest, CodeFilledLabelsFollowEverySwitchInTheRunningGame) {
  test::LogCapture errors(engine::LogType::Error);
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
  Step(50);

  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  struct Expected {
    const char* code;
    const char* hudWave;
    const char* waveTitle;
    const char* rankLine;
    const char* personalBest;
  };
  const Expected en{"en", "Wave 1", "Wave 1 complete", "New rank: Private First Class", "New personal best!"};
  const Expected de{"de", "Welle 1", "Welle 1 geschafft", "Neuer Dienstgrad: Flieger",
                    "Neue persönliche Bestleistung!"};

  // The wave label, in combat.
  EXPECT_EQ(TextOf(hud->m_waveText), en.hudWave);
  for (const Expected* language : {&de, &en}) {
    ASSERT_NO_FATAL_FAILURE(SwitchTo(language->code));
    EXPECT_EQ(TextOf(hud->m_waveText), language->hudWave) << language->code;
  }

  // The wave results, filled in English and read after each switch.
  ASSERT_NO_FATAL_FAILURE(PressDebugButton("Kill Wave"));
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::WaveResults; }, 1000));
  MenuWaveResults* waveResults = MenuWaveResults::Instance();
  ASSERT_NE(waveResults, nullptr);
  waveResults->Button_Continue();  // hurries the count-ups
  ASSERT_TRUE(StepUntil([] { return MenuWaveResults::Finished; }, 1500));
  EXPECT_EQ(TextOf(waveResults->m_waveCompleteText), en.waveTitle);
  EXPECT_EQ(TextOf(waveResults->m_rankText), en.rankLine);
  for (const Expected* language : {&de, &en}) {
    ASSERT_NO_FATAL_FAILURE(SwitchTo(language->code));
    EXPECT_EQ(TextOf(waveResults->m_waveCompleteText), language->waveTitle) << language->code;
    EXPECT_EQ(TextOf(waveResults->m_rankText), language->rankLine) << language->code;
    EXPECT_EQ(TextOf(hud->m_waveText), language->hudWave) << "the HUD under the screen, " << language->code;
  }
  waveResults->Button_Continue();
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));

  // The game results, reached by losing every shield in wave 2; the first game is a personal best.
  for (int i = 0; i < 50 && Player::Health() > 0; ++i) ASSERT_NO_FATAL_FAILURE(PressDebugButton("Damage"));
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::WaveResults; }, 1000));
  waveResults->Button_Continue();
  ASSERT_TRUE(StepUntil([] { return MenuWaveResults::Finished; }, 1500));
  waveResults->Button_Continue();
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::GameResults; }, 1000));
  MenuGameResults* gameResults = MenuGameResults::Instance();
  ASSERT_NE(gameResults, nullptr);
  ASSERT_TRUE(StepUntil([] { return MenuGameResults::Finished; }, 2000));
  EXPECT_EQ(TextOf(gameResults->m_personalBestText), en.personalBest);
  for (const Expected* language : {&de, &en}) {
    ASSERT_NO_FATAL_FAILURE(SwitchTo(language->code));
    EXPECT_EQ(TextOf(gameResults->m_personalBestText), language->personalBest) << language->code;
  }
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

// The screen on show when the language changes fills again what its code built: the settings'
// lists, the controls' input modes, the difficulty buttons.
TEST_F(LanguageSwitchGameTest, TheScreenOnShowRefillsItsListsAndButtons) {
  using e_Menu = Menus::e_Menu;
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  // The watch starts the arcade game it was asked for; the menus are reached from the pause menu.
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  Menus::ShowMenu(e_Menu::Game);
  Step(3);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Button_Settings"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Settings);
  const auto aimAssist = [](int value) { return "SettingsMenu/AimAssist" + std::to_string(value + 1); };
  const auto quality = [](int value) {
    const char* names[] = {"Low", "Medium", "High"};
    return std::string("SettingsMenu/Quality") + names[value >= 0 && value < 3 ? value : 0];
  };
  for (const char* code : {"de", "en"}) {
    ASSERT_NO_FATAL_FAILURE(SwitchTo(code));
    ExpectDropdown(e_Menu::Settings, "ddl_aimAssist", code, aimAssist);
    ExpectDropdown(e_Menu::Settings, "ddl_quality", code, quality);
  }

  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Settings, "Button_Controls"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Controls);
  engine::GameObject* modes = Menus::FindObject(e_Menu::Controls, "ddl_InputMode");
  auto* modeList = modes ? modes->GetComponent<engine::Dropdown>() : nullptr;
  ASSERT_NE(modeList, nullptr);
  ASSERT_FALSE(modeList->Options().empty());
  const std::string englishMode = modeList->CaptionText()->GetText();
  std::string modeKey;
  for (const char* mode : {"Blaster", "Gyro", "Mouse", "Touch"}) {
    const std::string key = std::string("SettingsMenu/Input") + mode;
    const std::string* english = engine::LocalizationManager::FindTerm(key, "en");
    if (english && *english == englishMode) modeKey = key;
  }
  ASSERT_FALSE(modeKey.empty()) << "the mode list reads " << englishMode;
  for (const char* code : {"de", "en"}) {
    ASSERT_NO_FATAL_FAILURE(SwitchTo(code));
    EXPECT_EQ(modeList->CaptionText()->GetText(), *engine::LocalizationManager::FindTerm(modeKey, code)) << code;
  }

  // The difficulty screen fills its buttons in code, before it opens.
  Menus::ShowMenu(e_Menu::Difficulty);
  Step(3);
  ASSERT_NO_FATAL_FAILURE(SwitchTo("de"));
  EXPECT_EQ(ButtonText(e_Menu::Difficulty, "Button_1"), "Neues Spiel - Rekrut");
  ASSERT_NO_FATAL_FAILURE(SwitchTo("en"));
  EXPECT_EQ(ButtonText(e_Menu::Difficulty, "Button_1").rfind("New", 0), 0u)
      << ButtonText(e_Menu::Difficulty, "Button_1");
}

}  // namespace
