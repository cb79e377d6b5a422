// The settings screen in the whole game: from the main menu, Yes to deleting the saves empties the
// saved campaign and the saved arcade game, and the war bonds are still there after a restart
// (the game started again over the same data folder), not the starting bonds of a new player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "combat/Campaign.h"
#include "combat/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/TaggedFileCodec.h"
#include "engine/ui/Button.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "online/Device.h"
#include "support/TempFolder.h"
#include "ui/Menus.h"

namespace {

constexpr double c_Step = 0.02;  // seconds per frame
using e_Menu = Menus::e_Menu;

class SettingsGameTest : public ::testing::Test {
 protected:
  void TearDown() override { m_engine.reset(); }

  // As `brackwing --headless --debug` starts, as a new process would (no key or device id held).
  void Boot() {
    m_engine.reset();
    engine::TaggedFileCodec::ClearKeyCache();
    Device::ClearCachedGUID();
    m_engine = e2e::BootHeadlessGame(m_data.Path(), std::nullopt, m_watch);
    ASSERT_NE(m_engine, nullptr);
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    for (int frame = 0; frame < 600 && m_watch->FramesToMainMenu() < 0; ++frame) m_engine->StepFrame(c_Step);
    ASSERT_GE(m_watch->FramesToMainMenu(), 0) << m_watch->Failure();
    Step(5);
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Main);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->StepFrame(c_Step);
  }
  // Presses the button at `path` under the screens' canvas, as a click does.
  void Press(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas_UI");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* at = canvas->GetTransform().Find(path);
    ASSERT_NE(at, nullptr) << path;
    engine::Button* button = at->GetGameObject().GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsInteractable() && at->GetGameObject().ActiveInHierarchy()) << path;
    button->Press();
    Step(3);
  }

  test::TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  StartupWatch* m_watch = nullptr;
};

TEST_F(SettingsGameTest, DeletingTheSavesKeepsTheWarBondsAcrossARestart) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  // A campaign at wave 5 and an arcade game at wave 3, and more bonds than a new player gets.
  for (auto [mode, wave] : {std::pair{e_GameMode::Campaign, 5}, std::pair{e_GameMode::Arcade, 3}}) {
    GameSettings::GameMode = mode;
    Player::LastCompletedWave(wave);
    ASSERT_TRUE(static_cast<bool>(SaveGame::Save()));
  }
  GameSettings::GameMode = e_GameMode::Arcade;
  Player::CoinsEarned(83);  // stored at once
  Player::CoinsPurchased(30);
  ASSERT_TRUE(Campaign::Exists());
  ASSERT_TRUE(SaveGame::Exists(e_GameMode::Arcade));

  ASSERT_NO_FATAL_FAILURE(Press("Menu_Main/Panel/Content/Row/Button_Settings"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Settings);
  ASSERT_NO_FATAL_FAILURE(Press("Menu_Settings/btn_DeleteSaves"));
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  ASSERT_NO_FATAL_FAILURE(Press("Dialog_YesNo/Panel/Buttons/Button_yes"));
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings);
  EXPECT_FALSE(Campaign::Exists());
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Arcade));
  EXPECT_EQ(Player::Coins(), 113);

  ASSERT_NO_FATAL_FAILURE(Boot());
  EXPECT_EQ(Player::CoinsEarned(), 83);
  EXPECT_EQ(Player::CoinsPurchased(), 30);
  EXPECT_FALSE(Campaign::Exists());
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Arcade));
  EXPECT_EQ(SaveGame::WaveNumber(), 1);
}

}  // namespace
