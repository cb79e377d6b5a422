// A headless engine over the game's assets with scripted input and the overlay as the level holds
// it: the event system, the HUD canvas ("Canvas_HUD_Screen"/"Panel_HUD"), the effects manager on
// its pool, the marker template in the PrefabManager, and a world camera "PlaneCamera" at the
// origin looking along +z. The screen is 1280 x 720, the canvas's reference size, so panel units
// are pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SceneText.h"
#include "support/TempFolder.h"
#include "ui/HUD.h"

namespace test {

class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::Screen::SetSize(1280, 720);
    input = &engine::InstallScriptedInput(*m_engine);  // polled before the UI reads the pointers
    engine::RegisterRenderTypes();
    engine::UiSystem::Install(*m_engine);
    RegisterGameTypes();
    // The launch (and its first-run set-up) runs at the game state's first frame; let it pass.
    GameState::Instance();
    Step();
    BuildSceneText("HudLevel", R"({ "objects": [
      { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
      { "name": "Pool_FX", "components": [ { "type": "SpawnPool" } ] },
      { "template": "Templates/Combat/FXManager", "name": "FXManager" },
      { "name": "PrefabManager",
        "components": [ { "type": "PrefabManager", "m_prefabs": ["Templates/HUD/OffScreenMarker", null, null, null] } ] },
      { "name": "PlaneCamera", "components": [ { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 1, "farClipPlane": 20000 } ] },
      { "template": "Templates/HUD/Canvas_HUD_Screen", "name": "Canvas_HUD_Screen" }
    ] })");
    Step(2);  // the first UI pass sizes the canvas after the first Update
    hud = HUD::Instance();
  }
  ~HudTest() override {
    m_engine.reset();
    GameSettings::GameMode = e_GameMode::Arcade;
  }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }
  engine::GameObject* Find(std::string_view name) { return engine::GameObject::FindIncludingInactive(name); }

  TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  HUD* hud = nullptr;
  engine::ScriptedInput* input = nullptr;
};

}  // namespace test
