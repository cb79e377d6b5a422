// The practice set-up screens as the game ships them (Templates/UI/Canvas_UI), reached from the
// pause menu of a practice game: sliders filled from the stored settings without storing them
// again, each change stored at once, labels that never drop a step to float error, the plane
// list with its greyed types and stored skip list, and the world list whose load survives the
// list being left or pressed twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Practice.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/World.h"
#include "ui/MenuGame.h"
#include "ui/MenuPracticeMode.h"
#include "ui/MenuSelectPlanes.h"
#include "ui/MenuSelectWorld.h"
#include "ui/MultiToggle.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;

class PracticeScreensTest : public test::ScreensTest {
 protected:
  PracticeScreensTest() {
    LoadShippedCanvas();
    GameSettings::GameMode = e_GameMode::Practice;
    GameState::State(e_GameState::InCombat);
    EnemyPlaneMgr::s_includeExpansionPlanes = false;
    settings = GameSettings::Instance();
    settings->m_practiceSkipPlanes.clear();
    Practice::ClearPlanePrefabs();
  }
  ~PracticeScreensTest() override {
    EnemyPlaneMgr::s_includeExpansionPlanes = true;
    engine::Time::SetTimeScale(1.0f);
  }

  // The pause menu, then its practice button, as the player gets there.
  void OpenPracticeSettings() {
    MenuGame::Show();
    Step();
    Click("Menu_Game/Panel/Content/Button_PracticeMode");
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::PracticeMode);
  }
  std::string ValueLabel(const std::string& row) {
    auto* text = ComponentAt<engine::Text>("Menu_PracticeMode/Panel/Content/Row_" + row + "/Slider_" + row +
                                           "/ValueBox/Value");
    return text ? text->GetText() : "";
  }
  engine::Slider* SliderOf(const std::string& row) {
    return ComponentAt<engine::Slider>("Menu_PracticeMode/Panel/Content/Row_" + row + "/Slider_" + row);
  }
  // The rows the list holds now (the ones of an earlier opening are gone at the end of its frame).
  std::vector<engine::GameObject*> Rows(const std::string& screen) {
    std::vector<engine::GameObject*> rows;
    engine::GameObject* list = At(screen + "/Panel/Content/List");
    if (!list) return rows;
    for (int i = 0; i < list->GetTransform().ChildCount(); ++i) {
      rows.push_back(&list->GetTransform().GetChild(i)->GetGameObject());
    }
    return rows;
  }
  static std::string RowText(engine::GameObject& row) {
    engine::Transform* t = row.GetTransform().Find("Text");
    auto* text = t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "";
  }

  GameSettings* settings = nullptr;
};

TEST_F(PracticeScreensTest, TheSettingsShowTheStoredValuesWithoutStoringThemAndAMovedSliderIsStoredAtOnce) {
  engine::PlainStore& store = engine::PlainStore::Instance();
  store.Delete("PracticePlaneFreq");
  store.Delete("PracticePlaneSpeed");
  store.Delete("PracticePlaneArmor");
  settings->m_practicePlaneFreq = 12.0f;
  settings->m_practicePlaneSpeedMult = 0.3f;
  settings->m_practicePlaneArmorMult = 2.0f;
  OpenPracticeSettings();
  EXPECT_EQ(ValueLabel("PlaneFreq"), "12");
  EXPECT_EQ(ValueLabel("PlaneSpeed"), "0.3");
  EXPECT_EQ(ValueLabel("PlaneArmor"), "2.0");
  EXPECT_FLOAT_EQ(SliderOf("PlaneFreq")->Value(), 12.0f);
  EXPECT_FALSE(store.Has("PracticePlaneFreq")) << "opening the screen stores nothing";
  EXPECT_FALSE(store.Has("PracticePlaneSpeed"));
  EXPECT_FALSE(store.Has("PracticePlaneArmor"));

  SliderOf("PlaneFreq")->SetValue(7.0f);
  SliderOf("PlaneSpeed")->SetValue(1.7f);
  SliderOf("PlaneArmor")->SetValue(0.1f);
  EXPECT_FLOAT_EQ(store.GetFloat("PracticePlaneFreq").value_or(0.0f), 7.0f);
  EXPECT_FLOAT_EQ(store.GetFloat("PracticePlaneSpeed").value_or(0.0f), 1.7f);
  EXPECT_FLOAT_EQ(store.GetFloat("PracticePlaneArmor").value_or(0.0f), 0.1f);
  EXPECT_FLOAT_EQ(settings->m_practicePlaneFreq, 7.0f);
  EXPECT_EQ(ValueLabel("PlaneFreq"), "7");
  EXPECT_EQ(ValueLabel("PlaneSpeed"), "1.7");
  EXPECT_EQ(ValueLabel("PlaneArmor"), "0.1");

  // Back is the pause menu, and the game stays paused there.
  Click("Menu_PracticeMode/Panel/Content/Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Game);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(PracticeScreensTest, LabelsRoundToTheShownStepBeforeCutting) {
  struct Case {
    float value;
    const char* whole;
    const char* oneDecimal;
  };
  // 3 - 2^-22 and the float nearest 0.3 read back from sliders and the store.
  const Case cases[] = {{2.9999998f, "3", "3.0"}, {10.0f, "10", "10.0"}, {0.29999998f, "0", "0.3"},
                        {0.1f, "0", "0.1"},       {1.7f, "1", "1.7"},    {29.99999f, "30", "30.0"},
                        {12.6f, "12", "12.6"},    {0.0f, "0", "0.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(MenuPracticeMode::WholeText(c.value), c.whole);
    EXPECT_EQ(MenuPracticeMode::OneDecimalText(c.value), c.oneDecimal);
  }
  // Every slider position of the plane-gap slider reads as itself.
  OpenPracticeSettings();
  engine::Slider* freq = SliderOf("PlaneFreq");
  ASSERT_NE(freq, nullptr);
  for (float v = freq->MinValue(); v <= freq->MaxValue(); v += 1.0f) {
    freq->SetValue(v);
    EXPECT_EQ(ValueLabel("PlaneFreq"), std::to_string(static_cast<int>(std::lround(v))));
  }
}

TEST_F(PracticeScreensTest, TheSpeedSliderStopsAboveZeroSoEveryPlaneStillFlies) {
  OpenPracticeSettings();
  engine::Slider* speed = SliderOf("PlaneSpeed");
  engine::Slider* armour = SliderOf("PlaneArmor");
  ASSERT_NE(speed, nullptr);
  ASSERT_NE(armour, nullptr);
  speed->SetValue(0.0f);
  EXPECT_GT(speed->Value(), 0.0f);
  EXPECT_GT(settings->m_practicePlaneSpeedMult, 0.0f) << "no engine power: the plane would never leave its start";
  EXPECT_GT(armour->MinValue(), 0.0f);
}

TEST_F(PracticeScreensTest, ThePlaneListGreysWhatCannotFlyAndStoresEachChangeInTheSkipList) {
  OpenPracticeSettings();
  Click("Menu_PracticeMode/Panel/Content/Button_SelectPlanes");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::SelectPlanes);
  Step();  // the rows' first frame
  const std::vector<AirplaneSpec> specs = Practice::AllPlaneSpecs();
  const std::vector<std::string> available = Practice::AvailablePrefabNames();
  std::vector<engine::GameObject*> rows = Rows("Menu_SelectPlanes");
  ASSERT_EQ(rows.size(), specs.size() + 1) << "a row per fighter and flying bomb, then Back";
  int greyed = 0;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    SCOPED_TRACE(specs[i].PrefabName);
    auto* toggle = rows[i]->GetComponent<MultiToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(RowText(*rows[i]), specs[i].Name);
    EXPECT_EQ(toggle->index, static_cast<int>(i));
    const bool launchable = std::find(available.begin(), available.end(), specs[i].PrefabName) != available.end();
    EXPECT_EQ(toggle->IsInteractable(), launchable);
    if (!launchable) {
      ++greyed;
      EXPECT_FALSE(toggle->IsOn()) << "a type the enemy manager cannot launch shows off";
    } else {
      EXPECT_TRUE(toggle->IsOn());
    }
  }
  EXPECT_GT(greyed, 0) << "the expansion's fighters are not launchable without the pack";
  EXPECT_EQ(RowText(*rows.back()), TermCatalog::Translate("SettingsMenu/Back"));

  // Off, off, then one back on: the stored list follows.
  auto* first = rows[0]->GetComponent<MultiToggle>();
  auto* second = rows[1]->GetComponent<MultiToggle>();
  first->SetIsOn(false);
  second->SetIsOn(false);
  first->SetIsOn(true);
  const std::vector<std::string> skipped = {specs[1].PrefabName};
  EXPECT_EQ(settings->m_practiceSkipPlanes, skipped);
  EXPECT_EQ(engine::PlainStore::Instance().GetStringList("PracticeSkipPlanes").value_or(engine::PlainStore::StringList{}),
            engine::PlainStore::StringList(skipped.begin(), skipped.end()));

  // Reopened, the list is built again from the stored choice.
  Click(rows.back()->GetComponent<engine::Button>());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::PracticeMode);
  Click("Menu_PracticeMode/Panel/Content/Button_SelectPlanes");
  Step();
  rows = Rows("Menu_SelectPlanes");
  ASSERT_EQ(rows.size(), specs.size() + 1) << "the old rows are gone";
  EXPECT_TRUE(rows[0]->GetComponent<MultiToggle>()->IsOn());
  EXPECT_FALSE(rows[1]->GetComponent<MultiToggle>()->IsOn());
}

TEST_F(PracticeScreensTest, OpeningTheListsDuringAGameKeepsItsTipTimer) {
  Practice::Init();
  Step(1000);  // 20 s of play
  Practice::ClearPlanePrefabs();  // as in a run whose list was never loaded
  OpenPracticeSettings();
  Click("Menu_PracticeMode/Panel/Content/Button_SelectPlanes");
  EXPECT_TRUE(Practice::PrefabsLoaded());
  Step();
  Click(Rows("Menu_SelectPlanes").back()->GetComponent<engine::Button>());
  Click("Menu_PracticeMode/Panel/Content/Button_Back");
  MenuGame::Hide();
  Step(520);  // 10.4 s more
  EXPECT_FLOAT_EQ(Practice::s_timeBetweenTips, 40.0f) << "the first tip still came at 30 s";
}

TEST_F(PracticeScreensTest, AWorldLoadedFromTheListIsMarkedAndSurvivesASecondPressAndLeavingTheList) {
  const std::vector<std::string> models = World::GetPrefabNames(true);
  const std::vector<std::string> names = World::GetWorldNames(true);
  ASSERT_GE(models.size(), 2u);
  OpenPracticeSettings();
  Click("Menu_PracticeMode/Panel/Content/Button_SelectWorld");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::SelectWorld);
  std::vector<engine::GameObject*> rows = Rows("Menu_SelectWorld");
  ASSERT_EQ(rows.size(), names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(RowText(*rows[i]), names[i]);

  // Two presses in a row: the second waits for nothing and builds nothing.
  rows[1]->GetComponent<engine::Button>()->Press();
  rows[0]->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(MenuSelectWorld::Loading());
  StepUntil([] { return !MenuSelectWorld::Loading(); }, 100);
  ASSERT_FALSE(MenuSelectWorld::Loading());
  EXPECT_EQ(World::s_lastLoaded, models[1]);
  std::vector<World*> worlds;
  engine::GameObject::FindObjectsOfType<World>(worlds);
  EXPECT_EQ(worlds.size(), 1u) << "one world, whole";
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::SelectWorld) << "the list opens again";
  Step();
  rows = Rows("Menu_SelectWorld");
  ASSERT_EQ(rows.size(), names.size() + 1);
  EXPECT_EQ(RowText(*rows[1]), "***" + names[1] + "***");
  EXPECT_EQ(RowText(*rows[0]), names[0]);

  // Pressed, then Back and Resume at once: the HUD switches the screens off, the load goes on.
  // (Reopened over itself, the list is its own previous screen: Back falls to the pause menu.)
  rows[0]->GetComponent<engine::Button>()->Press();
  Click(rows.back()->GetComponent<engine::Button>());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Game);
  MenuGame::Hide();
  StepUntil([] { return !MenuSelectWorld::Loading(); }, 100);
  EXPECT_FALSE(MenuSelectWorld::Loading());
  EXPECT_EQ(World::s_lastLoaded, models[0]);
  worlds.clear();
  engine::GameObject::FindObjectsOfType<World>(worlds);
  EXPECT_EQ(worlds.size(), 1u);
  EXPECT_NE(Menus::CurrentMenu, e_Menu::SelectWorld) << "a list the player left stays closed";
}

}  // namespace
