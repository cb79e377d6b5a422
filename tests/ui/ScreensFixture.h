// Screens on a headless engine over the game's assets (texts, fonts): scripted input, physics,
// animation, the UI system, the null renderer, silent audio, every game type registered, a game
// state that has run its launch, an event system, and builders for small screens made in code
// (an object per screen with a canvas group, under a "Canvas_UI" canvas).
#pragma once

#include <string>
#include <vector>

#include "GameAssetsEngine.h"
#include "foundation/GameTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"
#include "ui/Menus.h"

namespace test {

class ScreensTest : public GameAssetsTest {
 protected:
  using e_Menu = Menus::e_Menu;
  using e_DialogResult = Menus::e_DialogResult;

  ScreensTest() {
    m_input = &engine::InstallScriptedInput(*m_engine);
    engine::RegisterUiResources(m_engine->GetResources());
    engine::InstallPhysics(*m_engine);
    engine::InstallAnimation(*m_engine);
    engine::UiSystem::Install(*m_engine);
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(*m_engine, render);
    engine::AudioOptions audio;
    audio.output = engine::AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(audio));
    RegisterGameTypes();
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    GameSettings::EnsureSettingsLoaded();
    GameSettings::GameMode = e_GameMode::Arcade;
    BuildInfo::SetSKU(BuildInfo::e_SKU::standard);
    engine::PlainStore::Instance().SetBool("HasRun", true);
    m_gameState = engine::GameObject::Create("GameState")->AddComponent<GameState>();
    Step();  // its launch sequence
    GameState::OnStateChanged.Subscribe(*m_gameState, [this](e_GameState now, e_GameState) { m_states.push_back(now); });
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    m_canvas = engine::GameObject::Create("Canvas_UI");
    m_canvas->AddComponent<engine::RectTransform>();
    m_canvas->AddComponent<engine::Canvas>();
    StandIns::Clear();
  }
  ~ScreensTest() override {
    GameSettings::GameMode = e_GameMode::Arcade;
    StandIns::Clear();
  }

  static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* obj = engine::GameObject::Create(name, &parent.GetTransform());
    obj->AddComponent<engine::RectTransform>();
    return obj;
  }
  static engine::Text* Label(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::Text>();
  }
  // A screen object with its canvas group and its Menu component of type `type`.
  template <typename T = Menu>
  T* AddScreen(e_Menu type, const std::string& name = "") {
    engine::GameObject* obj = Child(*m_canvas, name.empty() ? "Menu_" + Menus::MenuName(type) : name);
    obj->AddComponent<engine::CanvasGroup>();
    T* screen = obj->AddComponent<T>();
    screen->m_type = type;
    return screen;
  }
  // The manager; its table is built at the next frame.
  Menus* AddManager() {
    engine::GameObject* obj = engine::GameObject::Create("Menus");
    return obj->AddComponent<Menus>();
  }
  bool WasEver(e_GameState state) const {
    for (e_GameState s : m_states) {
      if (s == state) return true;
    }
    return false;
  }
  // Steps until `done` or `frames` frames have passed.
  template <typename F>
  void StepUntil(F done, int frames = 200) {
    for (int i = 0; i < frames && !done(); ++i) Step();
  }

  engine::ScriptedInput* m_input = nullptr;
  GameState* m_gameState = nullptr;
  engine::GameObject* m_canvas = nullptr;
  std::vector<e_GameState> m_states;
};

}  // namespace test
