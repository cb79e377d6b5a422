// The aircraft gallery and the replay list in the whole game, headless (`brackwing --headless
// --debug`, started in "Loading"): the gallery pages through every plane from the main menu and
// leaves no world behind; a continued campaign replays an earlier wave from the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Wave.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "foundation/World.h"
#include "support/HeadlessEngine.h"
#include "ui/CovertArt.h"
#include "ui/MenuGame.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuReplayWave.h"
#include "ui/Menus.h"
#include "ui/PlaneID.h"

namespace {

class GalleryAndReplayGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    PlaneID::s_currentPlaneIndex = 0;
    ASSERT_NO_FATAL_FAILURE(Boot(std::nullopt));
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
    ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::Main; }, 200));
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
    PlaneID::s_currentPlaneIndex = 0;
  }

  // Presses the button at `path` below the object named `root`; false when it is not there.
  bool Press(const char* root, const char* path) {
    engine::GameObject* top = engine::GameObject::FindIncludingInactive(root);
    engine::Transform* t = top ? top->GetTransform().Find(path) : nullptr;
    auto* button = t ? t->GetGameObject().GetComponent<engine::Button>() : nullptr;
    if (!button || !t->GetGameObject().ActiveInHierarchy()) return false;
    button->Press();
    Step();
    return true;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }
  static engine::GameObject* PlayerObject() {
    Player* player = Player::Instance();
    return player ? &player->GetGameObject() : nullptr;
  }

};

TEST_F(GalleryAndReplayGameTest, TheGalleryPagesThroughEveryPlaneAndClosingBringsBackTheMainMenuWithNoWorld) {
  test::LogCapture errors(engine::LogType::Error);
  PlaneID* gallery = PlaneID::Instance();
  ASSERT_NE(gallery, nullptr) << "the level holds the gallery";
  ASSERT_NE(PlayerObject(), nullptr);
  // A world left behind (as a quit game leaves it) goes when the gallery opens.
  GameState::Instance()->StartRoutine(World::iLoad("World01"));
  ASSERT_TRUE(StepUntil([] { return World::Instance() != nullptr; }, 2000));
  Step(10);
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::Main; }, 200));
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Main/Panel/Content/Button_PlaneID"));
  ASSERT_TRUE(gallery->IsOpen());
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::none) << "no screen over the stage";
  EXPECT_FALSE(PlayerObject()->ActiveSelf());
  EXPECT_EQ(World::Instance(), nullptr);
  EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedGameObject(), gallery->m_nextButton.Get());

  std::vector<std::string> expected;
  for (const AirplaneSpec& spec : AirplaneSpec::Specs()) {
    if (spec.Class != EnemyPlane::e_Class::V2) expected.push_back(spec.Name);
  }
  std::vector<std::string> seen;
  for (std::size_t page = 0;; ++page) {
    Step(3);
    seen.push_back(gallery->m_nameText->GetText());
    EXPECT_TRUE(gallery->m_planeModel) << seen.back();
    EXPECT_EQ(Shown(gallery->m_prevButton), page > 0) << seen.back();
    if (!Press("PlaneID", "Canvas_PlaneID/Button_Next")) break;
    ASSERT_LT(page, expected.size()) << "the next button never went away";
  }
  EXPECT_EQ(seen, expected);
  // Keys and pads page on from the button still shown: here, at the last plane, back.
  EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedGameObject(), gallery->m_prevButton.Get());
  const int last = PlaneID::s_currentPlaneIndex;
  EXPECT_EQ(last, static_cast<int>(expected.size()) - 1);

  ASSERT_TRUE(Press("PlaneID", "Canvas_PlaneID/Button_Close"));
  Step(3);
  EXPECT_FALSE(gallery->IsOpen());
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::Main);
  EXPECT_TRUE(Menus::IsShowing(Menus::e_Menu::Main));
  EXPECT_TRUE(PlayerObject()->ActiveSelf());
  EXPECT_EQ(World::Instance(), nullptr) << "the next game loads its world anew";
  EXPECT_FALSE(gallery->m_planeModel);

  // The plane last viewed greets the next visit.
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Main/Panel/Content/Button_PlaneID"));
  EXPECT_EQ(PlaneID::s_currentPlaneIndex, last);
  EXPECT_EQ(gallery->m_nameText->GetText(), expected.back());
  // Escape (the pad's back) closes it too, and goes no further than the main menu.
  engine::EventSystem::BackPressed().Raise();
  Step(3);
  EXPECT_FALSE(gallery->IsOpen());
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::Main) << "not the quit question";

  // Opened twice over, closing still gives back the gun position and the cover art.
  const float cover = CovertArt::CanvasGroup()->Alpha();
  PlaneID::Show();
  PlaneID::Show();
  Step();
  EXPECT_FLOAT_EQ(CovertArt::CanvasGroup()->Alpha(), 0.0f) << "the stage is not drawn over";
  gallery->Hide();
  Step();
  EXPECT_TRUE(PlayerObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(CovertArt::CanvasGroup()->Alpha(), cover);

  // And the next game plays from the gun position the gallery gave back.
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Main/Panel/Content/Button_play"));
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Play/Panel/Content/Button_Arcade_Row/Button_Arcade"));
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Difficulty/Panel/Content/Button_1"));
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::Instance() && World::State == World::e_State::Ready; }, 2000));
  ASSERT_NE(Player::Camera(), nullptr);
  EXPECT_TRUE(Player::Camera()->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(gallery->IsOpen());
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

// The player's camera carries the level's listener and goes dark with the stage up: the stage
// hears instead, so the paging and closing clicks are heard, and never are two listeners on.
TEST_F(GalleryAndReplayGameTest, TheGalleryHearsTheMenuSoundsWithOneListenerAtATime) {
  const auto enabledEars = [] {
    std::vector<engine::AudioListener*> all;
    engine::GameObject::FindObjectsOfType<engine::AudioListener>(all, true);
    std::erase_if(all, [](engine::AudioListener* ears) { return !ears->IsActiveAndEnabled(); });
    return all;
  };
  const auto liveEars = [] {
    std::vector<engine::AudioListener*> all;
    engine::GameObject::FindObjectsOfType<engine::AudioListener>(all, true);
    return all.size();
  };
  test::LogCapture warnings(engine::LogType::Warning);
  PlaneID* gallery = PlaneID::Instance();
  ASSERT_NE(gallery, nullptr);
  ASSERT_NE(Player::Camera(), nullptr);
  const engine::GameObject* playerEars = &Player::Camera()->GetGameObject();
  ASSERT_EQ(enabledEars().size(), 1u);

  ASSERT_TRUE(Press("Canvas_UI", "Menu_Main/Panel/Content/Button_PlaneID"));
  ASSERT_TRUE(gallery->IsOpen());
  ASSERT_EQ(enabledEars().size(), 1u);
  const engine::AudioListener* stageEars = engine::AudioListener::Current();
  ASSERT_NE(stageEars, nullptr);
  EXPECT_TRUE(stageEars->GetTransform().IsChildOf(gallery->GetTransform())) << "the stage camera hears";
  ASSERT_TRUE(Press("PlaneID", "Canvas_PlaneID/Button_Next"));
  ASSERT_TRUE(Press("PlaneID", "Canvas_PlaneID/Button_Prev"));
  Step(5);

  // Closing: the stage's ears are off before the player's camera wakes, within the same press.
  engine::Transform* close = gallery->GetTransform().Find("Canvas_PlaneID/Button_Close");
  ASSERT_NE(close, nullptr);
  close->GetGameObject().GetComponent<engine::Button>()->Press();
  ASSERT_EQ(enabledEars().size(), 1u);
  EXPECT_EQ(&engine::AudioListener::Current()->GetGameObject(), playerEars);
  Step(5);
  EXPECT_EQ(liveEars(), 1u) << "the lent listener is gone, as the level's single-listener rule wants";

  // Opened and closed again: lent and taken back each time.
  PlaneID::Show();
  Step();
  EXPECT_EQ(enabledEars().size(), 1u);
  EXPECT_NE(&engine::AudioListener::Current()->GetGameObject(), playerEars);
  gallery->Hide();
  Step();
  EXPECT_EQ(liveEars(), 1u);
  EXPECT_FALSE(warnings.Contains("no audio listener")) << "a click played to nobody";
}

TEST_F(GalleryAndReplayGameTest, AContinuedCampaignReplaysAnEarlierWaveFromThePauseMenu) {
  // A campaign saved after wave 6.
  GameSettings::GameMode = e_GameMode::Campaign;
  Player::LastCompletedWave(6);
  ASSERT_TRUE(SaveGame::Save());
  Player::LastCompletedWave(0);
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Main/Panel/Content/Button_play"));
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Play/Panel/Content/Button_Campaign_Row/Button_Campaign"));
  ASSERT_EQ(Menus::CurrentMenu, Menus::e_Menu::PreWave) << "wave 7 opens with the shop";
  MenuPreWave::Instance()->Button_Ready();
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_EQ(EnemyPlaneMgr::WaveNumber(), 7);
  ASSERT_TRUE(StepUntil([] { return EnemyPlaneMgr::CurrentWave() && EnemyPlaneMgr::CurrentWave()->Active(); }, 2000));
  Step(100);

  MenuGame::Show();
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Game/Panel/Content/Button_Replay"));
  ASSERT_EQ(Menus::CurrentMenu, Menus::e_Menu::ReplayWave);
  std::vector<int> rows;
  for (engine::Transform* child : MenuReplayWave::m_waveButtonsRoot->Children()) {
    if (auto* row = child->GetGameObject().GetComponent<ReplayWaveButton>()) rows.push_back(row->m_waveNum);
  }
  EXPECT_EQ(rows, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));

  // Wave 3: straight on, and the wave given up never counts as survived.
  std::vector<e_GameState> states;
  GameState::OnStateChanged.Subscribe(*GameState::Instance(),
                                      [&](e_GameState now, e_GameState) { states.push_back(now); });
  ASSERT_TRUE(Press("Canvas_UI", "Menu_ReplayWave/Panel/Content/Scroll View/Viewport/ReplayWaveButtonsRoot/Wave_3"));
  EXPECT_FALSE(GameState::Paused());
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 3);
  ASSERT_TRUE(StepUntil([] { return EnemyPlaneMgr::CurrentWave() && EnemyPlaneMgr::CurrentWave()->Active(); }, 2000));
  Step(150);  // well past the one-second end-of-wave check the abort started
  EXPECT_EQ(GameState::State(), e_GameState::InCombat);
  EXPECT_EQ(std::count(states.begin(), states.end(), e_GameState::WaveComplete), 0);
  EXPECT_EQ(std::count(states.begin(), states.end(), e_GameState::BetweenWaves), 0);
  EXPECT_EQ(std::count(states.begin(), states.end(), e_GameState::GameContinuing), 1);

  // Wave 6: the shop first, whose Ready goes on with the game.
  MenuGame::Show();
  ASSERT_TRUE(Press("Canvas_UI", "Menu_Game/Panel/Content/Button_Replay"));
  ASSERT_TRUE(Press("Canvas_UI", "Menu_ReplayWave/Panel/Content/Scroll View/Viewport/ReplayWaveButtonsRoot/Wave_6"));
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::PreWave);
  EXPECT_TRUE(MenuPreWave::m_continuing);
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 6);
  MenuPreWave::Instance()->Button_Ready();
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 6);
}

}  // namespace
