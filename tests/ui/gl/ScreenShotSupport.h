// What the screenshot tests of the screens share: an offscreen engine that draws the UI as the
// game does, the colours the screens are painted in, a frame written to a PNG and read back, and
// the fixture made of these. Tests that need more (physics, sound, a server) build their set-up
// from the fixture's steps in their own order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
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
#include "support/TempFolder.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"

namespace test::screens {

// The names every screenshot test reads its pictures with; a test takes them all with
// `using namespace test::screens`.
using engine::Color32;
using engine::Rect;
using test::Picture;
using e_Menu = Menus::e_Menu;

// A screen size a test runs at; the name goes into the pictures' file names.
struct Aspect {
  int width, height;
  const char* name;
};
using Size = Aspect;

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

// Where a UI object is drawn, in pixels.
inline engine::Rect RectOf(const engine::GameObject& object) {
  return object.GetComponent<engine::RectTransform>()->WorldRect();
}
inline engine::Rect RectOf(const engine::Component& c) { return RectOf(c.GetGameObject()); }
inline int Area(const engine::Rect& r) { return static_cast<int>(r.width * r.height); }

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
inline void ExpectOnScreen(const Picture& shot, const engine::Rect& r, const std::string& what) {
  ExpectOnScreen(r, shot.width, shot.height, what);
}

// Wave `wave` just flown: its number and wave object, and the score card (reset) with the wave's
// hits, critical hits and kills.
inline void FlyWave(int wave, int hits, int critHits, int kills) {
  Scorecard::Reset();
  EnemyPlaneMgr::WaveNumber(wave);
  EnemyPlaneMgr::CurrentWave(std::make_shared<Wave>(wave));
  Scorecard::LevelHits(hits);
  Scorecard::LevelCritHits(critHits);
  Scorecard::LevelKills(kills);
}

// The game the results pictures show: 48,215 points from 3,120 hits (412 of them critical) and 143
// planes down.
inline void TallyGame() {
  Scorecard::TotalScore(48215);
  Scorecard::TotalHits(3120);
  Scorecard::TotalCritHits(412);
  Scorecard::TotalKills(143);
}

// A screenshot test's fixture: an engine with a data folder of its own over the game's assets,
// drawing at the aspect's size, and its pictures written to `folder` as <name>_<aspect>.png (or
// <name>.png where the aspect has no name). `settleFrames` are stepped before each picture so that
// the screens' open animations (and flares, where the test says so) have run out.
class ShotTest : public ::testing::Test {
 protected:
  ShotTest(std::string folder, Aspect aspect, int settleFrames)
      : m_aspect(aspect), m_folder(std::move(folder)), m_settleFrames(settleFrames) {}

  // The usual start: the game drawn and started, its menus over the cover art.
  void SetUp() override {
    if (!Draw()) return;
    Launch();
    ShowMenus();
  }
  void TearDown() override { m_engine.reset(); }

  // The engine drawing at the aspect's size (see InstallDrawing). False where no OpenGL 3.3
  // context can be made; the test is then skipped.
  bool Draw() {
    m_engine = MakeOffscreenEngine(BRACKWING_GAME_ASSETS, m_data.Path());
    if (InstallDrawing(m_engine, m_aspect.width, m_aspect.height)) return true;
    SkipWithoutGl();
    return false;
  }
  // For the results and the overlay: bodies for the planes the waves read, and sound that plays
  // nowhere.
  void InstallPhysicsAndSilence() {
    engine::InstallPhysics(*m_engine);
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudio>()));
  }
  // The game started (see StartGame), with a frame for its launch.
  void Launch() {
    StartGame();
    Step();
  }
  // The cover art with the menus' canvas over it (see ShowCoverAndCanvas), settled.
  void ShowMenus() {
    ShowCoverAndCanvas(m_root);
    Step(2);
  }
  // The menus' canvas alone, settled; fails the test fatally where the template is missing.
  void ShowCanvas() {
    auto canvas = engine::Resources::Load<engine::Template>("Templates/UI/Canvas_UI");
    ASSERT_NE(canvas, nullptr);
    m_root = canvas->Instantiate();
    Step(2);
  }
  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }
  // The wave results shown and counted to their end at once; fails fatally where they never end.
  void RunWaveResults() {
    MenuWaveResults::Show();
    MenuWaveResults::QuickFinish = true;
    for (int i = 0; i < 3000 && !MenuWaveResults::Finished; ++i) Step();
    ASSERT_TRUE(MenuWaveResults::Finished);
  }
  // The game's results shown and counted to their end; fails fatally where they never end.
  void RunGameResults() {
    MenuGameResults::Show();
    for (int i = 0; i < 3000 && !MenuGameResults::Finished; ++i) Step();
    ASSERT_TRUE(MenuGameResults::Finished);
  }

  // The frame after the settle frames, as a picture in the test's folder (see Shoot).
  Picture Shoot(const std::string& name) {
    Step(m_settleFrames);
    std::filesystem::create_directories(m_folder);
    const std::string aspect = m_aspect.name[0] ? std::string("_") + m_aspect.name : std::string();
    return screens::Shoot(*m_engine, m_folder + "/" + name + aspect + ".png", m_aspect.width, m_aspect.height);
  }
  // The menu's paper sheet on the screen, with light letters on an olive `button`.
  void ExpectScreen(const Picture& shot, Menus::e_Menu menu, const char* button, const char* sheet = "Panel/Content") {
    const engine::Rect panel = At(menu, sheet);
    ExpectOnScreen(panel, shot.width, shot.height, Menus::MenuName(menu));
    EXPECT_GT(shot.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.2f)) << Menus::MenuName(menu);
    const engine::Rect b = At(menu, button);
    EXPECT_GT(b.height * m_aspect.height / 720.0f, 40.0f) << "a button a finger can hit";
    EXPECT_GT(shot.Count(b, Light), 150) << button;
    EXPECT_GT(shot.Count(b, Olive), static_cast<int>(b.width * b.height * 0.3f)) << button;
  }

  const Aspect m_aspect;
  TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  engine::GameObject* m_root = nullptr;  // the menus' canvas, once shown

 private:
  static void SkipWithoutGl() { GTEST_SKIP() << "no OpenGL 3.3 context can be made here"; }

  std::string m_folder;
  int m_settleFrames;
};

// The same, run at every aspect the suite is instantiated with.
class AspectShotTest : public ShotTest, public ::testing::WithParamInterface<Aspect> {
 protected:
  explicit AspectShotTest(std::string folder, int settleFrames = 12)
      : ShotTest(std::move(folder), GetParam(), settleFrames) {}
};

}  // namespace test::screens
