// Shared set-up for the UI tests: a headless engine on a manual clock with scripted input and
// the UI system installed, a 1280x720 screen, and builders for canvases, rectangles and the
// controls the tests poke at.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace test {

class UiTest : public HeadlessEngineTest {
 protected:
  UiTest() {
    // A data folder of its own, so a stored language never leaks between tests.
    ShutDown();
    engine::EngineOptions options;
    options.assetsDir = BRACKWING_TEST_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::Screen::SetSize(1280, 720);
    m_input = &engine::InstallScriptedInput(GetEngine());
    engine::UiSystem::Install(GetEngine());
  }
  ~UiTest() override {
    ShutDown();
    engine::Screen::SetSize(1280, 720);
  }

  engine::ScriptedInput& Scripted() { return *m_input; }

  static engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->UpdateRootRect();
    return canvas;
  }

  // A rectangle under `parent` with anchors, pivot, anchored position and size.
  static engine::RectTransform* MakeRect(engine::Component& parent, const std::string& name,
                                         engine::Vector2 anchorMin = {0.5f, 0.5f},
                                         engine::Vector2 anchorMax = {0.5f, 0.5f},
                                         engine::Vector2 position = {0.0f, 0.0f},
                                         engine::Vector2 size = {100.0f, 100.0f},
                                         engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
  }

  // A button with a plain image, `size` units, centred at `position` in its parent.
  static engine::Button* MakeButton(engine::Component& parent, const std::string& name, engine::Vector2 position,
                                    engine::Vector2 size = {200.0f, 80.0f}) {
    engine::RectTransform* rect = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    rect->GetGameObject().AddComponent<engine::Image>();
    return rect->GetGameObject().AddComponent<engine::Button>();
  }

  // Screen-pixel centre of a rectangle.
  static engine::Vector2 Center(const engine::Component& component) {
    return component.GetComponent<engine::RectTransform>()->WorldRect().center();
  }

  void Click(engine::Vector2 at, int button = 0) {
    Scripted().MoveMouse(at);
    Scripted().ClickMouse(at, button);
    Step();
  }
  void Tap(int finger, engine::Vector2 at) {
    Scripted().BeginTouch(finger, at);
    Step();
    Scripted().EndTouch(finger);
    Step();
  }
  void Key(const char* name) {
    Scripted().TapKey(name);
    Step();
  }

 private:
  test::TempFolder m_data;
  engine::ScriptedInput* m_input = nullptr;
};

}  // namespace test
