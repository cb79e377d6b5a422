// Mouse aiming across the end of a wave, headless, on the real level, screens and assets: the
// player clicks Continue on the wave results (the bottom-right of the screen) and leaves the
// mouse there; the next wave must open with the view and the guns straight ahead, and keep them
// there while the mouse is not moved.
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
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "support/HeadlessEngine.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

class MouseCentringGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(e_GameMode::Arcade));
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

  // A click in the middle of the wave results' Continue button, as the player makes it.
  void ClickContinue() {
    MenuWaveResults* results = MenuWaveResults::Instance();
    ASSERT_NE(results, nullptr);
    engine::GameObject* button = results->m_continueButton.Get();
    ASSERT_NE(button, nullptr);
    engine::RectTransform* rect = engine::RectTransform::Of(*button);
    ASSERT_NE(rect, nullptr);
    const engine::Rect r = rect->WorldRect();
    Input().ClickMouse(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    Step();
  }

  // How far the view and each gun point from straight ahead, the largest (degrees).
  static float DegreesOffAhead() {
    float off = 0.0f;
    if (engine::GameObject* aiming = engine::GameObject::Find("InputRotation")) {
      off = std::max(off, Quaternion::Angle(aiming->GetTransform().Rotation(), Quaternion::Identity()));
    }
    if (engine::Camera* view = Player::Camera()) {
      off = std::max(off, Vector3::Angle(view->GetTransform().Forward(), Vector3::Forward()));
    }
    if (Gun* gun = Gun::Instance()) {
      for (const auto& barrel : gun->m_guns) {
        if (barrel.Get()) off = std::max(off, Vector3::Angle(barrel.Get()->Forward(), Vector3::Forward()));
      }
    }
    return off;
  }

};

TEST_F(MouseCentringGameTest, ContinueInTheCornerOpensTheNextWaveLookingAhead) {
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
  // A desktop without a touch screen plays with the mouse, its button firing.
  ASSERT_EQ(InputMode::Mode(), e_inputMode::Mouse);
  ASSERT_TRUE(GameSettings::MouseButtonFires());
  ASSERT_LT(DegreesOffAhead(), 0.5f) << "the first wave opens looking ahead";

  ASSERT_NO_FATAL_FAILURE(PressDebugButton("Kill Wave"));
  ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::WaveResults; }, 1500));
  // The first click hurries the count-ups, the one after they are done goes on.
  ASSERT_NO_FATAL_FAILURE(ClickContinue());
  ASSERT_TRUE(StepUntil([] { return MenuWaveResults::Finished; }, 1500));
  ASSERT_NO_FATAL_FAILURE(ClickContinue());
  ASSERT_TRUE(StepUntil([] { return EnemyPlaneMgr::WaveNumber() == 2; }, 100)) << "Continue was not pressed";
  // The hand drifts on into the corner while the next world loads.
  const Vector2 corner(static_cast<float>(engine::Screen::Width() - 1), 0.0f);
  Input().MoveMouse(corner);
  Step();
  // The cover art over the loading world is interface: the pointer on it aims nothing.
  EXPECT_LT(DegreesOffAhead(), 0.5f) << "the pointer on the cover art turned the view while the world loads";

  const std::size_t warpsBefore = Input().MouseWarps().size();
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
  ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
  EXPECT_GT(Input().MouseWarps().size(), warpsBefore);
  const Vector2 centre(static_cast<float>(engine::Screen::Width()) * 0.5f,
                       static_cast<float>(engine::Screen::Height()) * 0.5f);
  EXPECT_EQ(engine::Input::MousePosition(), Vector3(centre.x, centre.y, 0.0f));
  float furthest = DegreesOffAhead();
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    furthest = std::max(furthest, DegreesOffAhead());
  }
  EXPECT_LT(furthest, 0.5f) << "the view left straight ahead with the mouse not moved";
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 2);
}

}  // namespace
