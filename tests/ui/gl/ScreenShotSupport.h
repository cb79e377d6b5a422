// What the screenshot tests of the screens share: an offscreen engine that draws the UI as the
// game does, the colours the screens are painted in, and a frame written to a PNG and read back.
// Each test keeps its own set-up order around these (some add physics or sound in between).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "support/OffscreenGl.h"
#include "ui/Menus.h"

namespace test::screens {

// A screen size a test runs at; the name goes into the pictures' file names.
struct Aspect {
  int width, height;
  const char* name;
};

// The sheets of paper the panels are printed on.
inline bool Paper(const engine::Color32& c) { return c.r > 200 && c.g > 185 && c.b > 140 && c.r > c.b + 25; }
// Button letters.
inline bool Light(const engine::Color32& c) { return c.r > 215 && c.g > 205 && c.b > 170; }
// The army-green buttons.
inline bool Olive(const engine::Color32& c) { return c.g > c.b + 15 && c.r < 140 && c.g > 70 && c.g < 150; }

// Input (scripted), UI, animation and OpenGL drawing at width x height. False where no OpenGL
// 3.3 context can be made: the engine is then dropped and the caller skips.
inline bool InstallDrawing(std::unique_ptr<engine::Engine>& engine, int width, int height) {
  engine::InstallScriptedInput(*engine);
  engine::RegisterUiResources(engine->GetResources());
  engine::UiSystem::Install(*engine);
  engine::InstallAnimation(*engine);
  if (!engine::RenderSystem::Install(*engine, OffscreenRenderOptions(width, height))) {
    engine.reset();
    return false;
  }
  return true;
}

// The game as it stands after its start: English, its types and settings, past the first-run
// notice, with a GameState.
inline void StartGame() {
  engine::LocalizationManager::Reload();
  engine::LocalizationManager::SetCurrentLanguageCode("en");
  RegisterGameTypes();
  GameSettings::EnsureSettingsLoaded();
  engine::PlainStore::Instance().SetBool("HasRun", true);
  engine::GameObject::Create("GameState")->AddComponent<GameState>();
}

// The cover art with the UI canvas over it, as the menus sit in the game. Fails the test fatally
// when either template is missing; `root` is then left as it was.
inline void ShowCoverAndCanvas(engine::GameObject*& root) {
  auto cover = engine::Resources::Load<engine::Template>("Templates/UI/CovertArt");
  auto canvas = engine::Resources::Load<engine::Template>("Templates/UI/Canvas_UI");
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(canvas, nullptr);
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  cover->Instantiate();
  root = canvas->Instantiate();
}

// Writes the frame drawn now to `path` and reads it back. A picture that cannot be read fails
// the test and comes back blank, so the checks on it fail rather than read past its end.
inline Picture Shoot(engine::Engine& engine, const std::string& path, int width, int height) {
  engine::Renderer::CaptureScreenshot(path);
  engine.StepFrames(1, 0.02);
  std::cout << "screenshot: " << path << "\n";
  Picture picture;
  EXPECT_TRUE(picture.Read(path)) << path;
  if (picture.rgba.empty()) picture.Blank(width, height);
  return picture;
}

// Where the object at `path` below a menu's screen is drawn, in pixels.
inline engine::Rect At(Menus::e_Menu menu, const char* path) {
  engine::GameObject* screen = Menus::GetMenuObj(menu);
  engine::Transform* t = screen ? screen->GetTransform().Find(path) : nullptr;
  EXPECT_NE(t, nullptr) << path;
  return t ? t->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect();
}

// The rectangle lies wholly inside a width x height screen.
inline void ExpectOnScreen(const engine::Rect& r, int width, int height, const std::string& what) {
  EXPECT_GE(r.xMin(), 0.0f) << what;
  EXPECT_LE(r.xMax(), static_cast<float>(width)) << what;
  EXPECT_GE(r.yMin(), 0.0f) << what;
  EXPECT_LE(r.yMax(), static_cast<float>(height)) << what;
}

}  // namespace test::screens
