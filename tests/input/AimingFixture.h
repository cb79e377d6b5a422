// A headless engine over the game's assets with scripted input and the aiming objects of
// "Templates/Combat/Aiming" in the scene. The screen is 1280 x 720 at the drag reference density,
// so a finger's scaled movement equals its movement in pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchGestures.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/render/RenderTypes.h"
#include "foundation/GameTypes.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "support/TempFolder.h"

namespace test {

class AimingTest : public ::testing::Test {
 protected:
  AimingTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::RegisterRenderTypes();
    RegisterGameTypes();
    input = &engine::InstallScriptedInput(*m_engine);
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDpi(engine::TouchGestures::c_ReferenceDpi);
    // The game state's first frame runs the launch (and the first-run set-up, which picks the
    // device's default mode); let it pass before a test sets its own mode.
    GameState::Instance();
    Step();
    TouchLook::m_aimFinger.reset();
    TouchLook::m_halfScreen = 0.0f;
    GameSettings* settings = GameSettings::Instance();
    settings->m_touchSensitivity = 1.0f;
    settings->m_mouseSensitivity = 1.0f;
    settings->m_invertHor = false;
    settings->m_invertVer = false;
    settings->m_mouseButtonFires = true;
  }
  ~AimingTest() override {
    engine::TouchGestures::SetGuiHitTest(nullptr);
    m_engine.reset();
    engine::Screen::SetDpi(96.0f);
  }

  // Builds the aiming objects and picks the mode (which initialises the controller).
  void MakeAiming(e_inputMode mode) {
    auto aiming = engine::Resources::Load<engine::Template>("Templates/Combat/Aiming");
    ASSERT_TRUE(aiming);
    ASSERT_TRUE(aiming->Instantiate());
    look = engine::GameObject::FindObjectOfType<TouchLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->m_rotator.Get(), nullptr);
    ASSERT_NE(look->m_target.Get(), nullptr);
    ASSERT_NE(look->m_fixedCamera.Get(), nullptr);
    InputMode::Mode(mode);
  }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }

  engine::Transform& Rotator() { return *look->m_rotator.Get(); }
  engine::Transform& Target() { return *look->m_target.Get(); }
  engine::Transform& Aim() { return look->GetTransform(); }

  TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  engine::ScriptedInput* input = nullptr;
  TouchLook* look = nullptr;
};

}  // namespace test
