// Practice games, headless, through the real screens on the real assets: the mode screen starts a
// practice game; its pause menu leads to the practice settings and the plane list, where all
// but two plane types are switched off; the game is quit and a second practice game started.
// That game launches only the two, in turn in list order, and shows its first tip 30 s after it
// set up — with no error in the log on the way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "CommandLine.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "combat/EnemyPlane.h"
#include "combat/Player.h"
#include "combat/Practice.h"
#include "combat/Wave.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"
#include "ui/MultiToggle.h"
#include "ui/Menus.h"

namespace {

using e_Menu = Menus::e_Menu;
constexpr double c_Step = 0.02;

class PracticeGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(std::nullopt));
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
  }

  // A button of a screen, pressed as the player does, then a frame for what it started.
  void Press(e_Menu menu, const char* name) {
    ASSERT_TRUE(Menus::IsShowing(menu)) << Menus::MenuName(menu) << " is not on show for " << name;
    engine::GameObject* object = Menus::FindObject(menu, name);
    ASSERT_NE(object, nullptr) << name;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsInteractable()) << name;
    button->Press();
    Step(2);
  }
  // The main menu's Play, then the mode screen's Practice, to the combat of the practice wave.
  void StartPracticeFromTheModeScreen() {
    ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_play"));
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Play);
    ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Play, "Button_Practice"));
    ASSERT_EQ(GameSettings::GameMode, e_GameMode::Practice);
    ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000))
        << GameState::StateName(GameState::State());
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

};

TEST_F(PracticeGameTest, TwoPlaneTypesChosenOnTheSetUpScreenAreTheOnlyOnesTheNextPracticeGameLaunchesInTurn) {
  test::LogCapture errors(engine::LogType::Error);
  // When the practice tip timer logged its waits, in game time.
  std::vector<std::pair<std::string, double>> waits;
  const int listener = engine::Log::AddListener([&](engine::LogType, std::string_view message) {
    if (message.find("before showing tip") != std::string_view::npos) {
      waits.emplace_back(std::string(message), engine::Time::TimeAsDouble());
    }
  });
  engine::SceneManager::Current().LoadScene("Loading");
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));

  // The first practice game: Escape pauses it; the pause menu leads to the practice settings
  // and on to the plane list, where every type but two is switched off.
  ASSERT_NO_FATAL_FAILURE(StartPracticeFromTheModeScreen());
  Input().TapKey(engine::KeyCode::Escape);
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Game);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Button_PracticeMode"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::PracticeMode);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::PracticeMode, "Button_SelectPlanes"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::SelectPlanes);
  const std::vector<std::string> available = Practice::AvailablePrefabNames();
  ASSERT_GE(available.size(), 4u);
  const std::string a = available[2];
  const std::string b = available[5];
  engine::GameObject* list = Menus::FindObject(e_Menu::SelectPlanes, "List");
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> names = Practice::AllPrefabNames();
  int kept = 0;
  for (int i = 0; i < list->GetTransform().ChildCount(); ++i) {
    auto* toggle = list->GetTransform().GetChild(i)->GetGameObject().GetComponent<MultiToggle>();
    if (!toggle || !toggle->IsInteractable()) continue;
    const std::string& model = names.at(static_cast<std::size_t>(toggle->index));
    const bool keep = model == a || model == b;
    kept += keep ? 1 : 0;
    if (toggle->IsOn() != keep) toggle->SetIsOn(keep);  // as a click on the row does
  }
  ASSERT_EQ(kept, 2);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::SelectPlanes, "Button_Back"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::PracticeMode);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::PracticeMode, "Button_Back"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Game);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Button_Quit"));
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 600)) << GameState::StateName(GameState::State());

  // The second practice game, from the mode screen again.
  std::vector<std::string> launched;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane* plane) { launched.push_back(plane->m_prefabName); });
  waits.clear();
  ASSERT_NO_FATAL_FAILURE(StartPracticeFromTheModeScreen());
  const int tipBefore = Player::TipNum();
  // 45 s of practice: the tips' first wait and a handful of planes at the 10 s gap.
  Step(static_cast<int>(45.0 / c_Step));
  Wave::OnPlaneLaunched.Unsubscribe(token);
  engine::Log::RemoveListener(listener);

  ASSERT_GE(launched.size(), 4u);
  for (std::size_t i = 0; i < launched.size(); ++i) {
    EXPECT_EQ(launched[i], i % 2 == 0 ? a : b) << "plane " << i + 1;
  }
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[0].first, "Waiting 30 seconds before showing tip");
  EXPECT_EQ(waits[1].first, "Waiting 40 seconds before showing tip");
  EXPECT_NEAR(waits[1].second - waits[0].second, 30.0, c_Step + 1e-6) << "the first tip 30 s after the set-up";
  EXPECT_GT(Player::TipNum(), tipBefore) << "the tip was shown";
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

}  // namespace
