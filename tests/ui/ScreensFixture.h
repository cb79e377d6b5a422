// Screens on a headless engine over the game's assets (texts, fonts): scripted input, physics,
// animation, the UI system, the null renderer, silent audio, every game type registered, a game
// state that has run its launch, an event system, and builders for small screens made in code
// (an object per screen with a canvas group, under a "Canvas_UI" canvas), or the screens as the
// game ships them with the helpers that press their buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameAssetsEngine.h"
#include "ScreenSystems.h"
#include "foundation/GameTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Button.h"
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
    engine::RegisterUiResources(m_engine->GetResources());
    m_input = &InstallScreenSystems(*m_engine);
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
  // Whether an error logged while the shipped canvas loads fails the test.
  using LoadErrorFilter = bool (*)(const std::string& message);
  static bool EveryLoadError(const std::string&) { return true; }

  // The screens as the game ships them ("Templates/UI/Canvas_UI", every screen and the manager) in
  // place of the fixture's own canvas, after a frame in which the manager builds its table. The
  // errors logged meanwhile that `fails` picks fail the test: a screen that cannot bind what it
  // names shows only in the log.
  engine::GameObject* LoadShippedCanvas(LoadErrorFilter fails = EveryLoadError) {
    m_canvas->SetActive(false);
    LogCapture log(engine::LogType::Error);
    auto canvas = engine::Resources::Load<engine::Template>("Templates/UI/Canvas_UI");
    EXPECT_NE(canvas, nullptr);
    if (canvas) m_shipped = canvas->Instantiate();
    Step();
    for (const std::string& message : log.Messages()) {
      if (fails(message)) ADD_FAILURE() << "while loading: " << message;
    }
    return m_shipped;
  }
  // The object at `path` below the shipped canvas ("Menu_Main/Panel/Content/Button_play"); a path
  // that leads nowhere fails the test.
  engine::GameObject* At(const std::string& path) {
    engine::Transform* t = m_shipped ? m_shipped->GetTransform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->GetGameObject() : nullptr;
  }
  template <typename T>
  T* ComponentAt(const std::string& path) {
    engine::GameObject* obj = At(path);
    return obj ? obj->GetComponent<T>() : nullptr;
  }
  engine::Button* ButtonAt(const std::string& path) { return ComponentAt<engine::Button>(path); }
  // Presses the button as the player would, then steps a frame: it must be there, shown and
  // interactable, or the test fails (and nothing is pressed).
  void Click(engine::Button* button, const std::string& what) {
    EXPECT_NE(button, nullptr) << what << " is no button";
    if (button) {
      EXPECT_TRUE(button->IsInteractable() && button->GetGameObject().ActiveInHierarchy()) << what;
      button->Press();
    }
    Step();
  }
  void Click(engine::Button* button) { Click(button, button ? button->GetGameObject().Name() : "a button"); }
  void Click(const std::string& path) { Click(ButtonAt(path), path); }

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
  engine::GameObject* m_shipped = nullptr;  // the shipped canvas, once loaded
  std::vector<e_GameState> m_states;
};

}  // namespace test
