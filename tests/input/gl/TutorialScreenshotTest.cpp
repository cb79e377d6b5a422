// The tutorial's lessons as the player sees them, through real OpenGL (SDL's offscreen driver):
// the whole game booted to the main menu, the tutorial started from its button in touch mode (fire
// buttons on the overlay) and in mouse mode (none), and played by tapping each lesson box, with a
// picture of a few lessons over the HUD and the world at both screen shapes the game is checked
// at. The pictures go to /tmp/shots/tutorial/ (touch) and /tmp/shots/tutorial/mouse/:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/input/input_tutorial_gl_tests
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "input/InputMode.h"
#include "input/Tutorial.h"
#include "support/OffscreenGl.h"
#include "support/TempFolder.h"
#include "ui/CovertArt.h"
#include "ui/Menus.h"
#include "ui/ToastMessage.h"

namespace {

constexpr double c_Step = 0.02;
const std::string c_ShotDir = "/tmp/shots/tutorial";

struct Aspect {
  int width, height;
  const char* name;
  e_inputMode mode;
};

// The paper of the lesson box and the HUD's gold of the pointers.
bool Paper(const engine::Color32& c) { return c.r > 200 && c.g > 185 && c.b > 140 && c.r > c.b + 25; }
bool Gold(const engine::Color32& c) { return c.r > 200 && c.g > 170 && c.b < 140 && c.r > c.b + 80; }

class TutorialScreenshotTest : public ::testing::TestWithParam<Aspect> {
 protected:
  // The game's own systems as a window would have them, but drawn offscreen and driven by
  // scripted input, with no sound device and no debug overlay over the picture.
  bool Boot(int width, int height) {
    m_engine = test::MakeOffscreenEngine(BRACKWING_GAME_ASSETS, m_data.Path());
    m_engine->AddSystem(std::make_unique<engine::InputSystem>(std::make_unique<engine::ScriptedInput>()));
    engine::InstallPhysics(*m_engine);
    engine::InstallAnimation(*m_engine);
    engine::UiSystem::Install(*m_engine);
    if (!engine::RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(width, height))) return false;
    engine::AudioOptions audio;
    audio.output = engine::AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(audio));
    m_engine->AddSystem(std::make_unique<engine::HttpClient>(engine::HttpClient::Settings{}));
    m_engine->AddSystem(std::make_unique<engine::PlatformSystem>());
    RegisterGameTypes();
    engine::Random::InitState(1944);
    Menus::CurrentMenu = Menus::e_Menu::none;
    GameSettings::GameMode = e_GameMode::Arcade;
    return true;
  }
  void TearDown() override { m_engine.reset(); }

  template <typename Done>
  bool StepUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      m_engine->StepFrame(c_Step);
    }
    return done();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->StepFrame(c_Step);
  }
  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }
  static std::string ToastText() {
    ToastMessage* toast = ToastMessage::Instance();
    engine::Text* label = toast ? toast->m_text.Get() : nullptr;
    return label ? label->GetText() : std::string();
  }
  // A tap on the box itself, away from its close button, as the continue line asks.
  void CloseLesson() {
    engine::Transform* box = ToastMessage::Instance()->GetTransform().Find("DialogBox");
    ASSERT_NE(box, nullptr);
    // The cover art takes a second to clear and catches taps until it has.
    ASSERT_TRUE(StepUntil([] { return !CovertArt::Canvas()->Enabled(); }, 200));
    const engine::Rect r = engine::RectTransform::Of(box->GetGameObject())->WorldRect();
    const std::string before = ToastText();
    Input().ClickMouse(engine::Vector2(r.x + r.width * 0.3f, r.y + r.height * 0.3f));
    Step(1);
    ASSERT_TRUE(!ToastMessage::Visible() || ToastText() != before) << "the tap on the box closed " << before;
  }

  test::TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_P(TutorialScreenshotTest, LessonsReadOverTheHudWithTheirPointers) {
  const Aspect aspect = GetParam();
  if (!Boot(aspect.width, aspect.height)) GTEST_SKIP() << "no OpenGL 3.3 context here";
  const bool mouse = aspect.mode == e_inputMode::Mouse;
  const std::string dir = mouse ? c_ShotDir + "/mouse" : c_ShotDir;
  std::filesystem::create_directories(dir);
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(Menus::e_Menu::Main); }, 900));
  GameSettings::Instance()->m_inputMode = aspect.mode;

  engine::GameObject* start = Menus::FindObject(Menus::e_Menu::Main, "Button_tutorial");
  ASSERT_NE(start, nullptr);
  start->GetComponent<engine::Button>()->Press();

  // The lessons to photograph, by the term whose heading they show.
  const std::map<std::string, std::string> wanted = {{"Aiming", "aiming"},
                                                     {"Firing", "firing"},
                                                     {"Overheating", "heat"},
                                                     {"Shields", "shields"},
                                                     {"Scoring", "scoring"},
                                                     {"Power-ups", "powerup-row"},
                                                     {"Power-up levels", "powerups"}};
  int shots = 0;
  for (int lesson = 0; lesson < 20; ++lesson) {
    if (!StepUntil([] { return ToastMessage::Visible(); }, 600)) break;
    const std::string text = ToastText();
    bool photographed = false;
    for (const auto& [heading, name] : wanted) photographed |= text.find("<b>" + heading + "</b>") != std::string::npos;
    // The box grows open; for a picture the cover art clears too and an explosion has time to bloom.
    Step(photographed ? 60 : 8);
    for (const auto& [heading, name] : wanted) {
      if (text.find("<b>" + heading + "</b>") == std::string::npos) continue;
      const std::string path = dir + "/" + name + "-" + aspect.name + ".png";
      engine::Renderer::CaptureScreenshot(path);
      m_engine->StepFrame(c_Step);
      test::Picture picture;
      ASSERT_TRUE(picture.Read(path)) << path;
      ++shots;
      // The lesson box is paper over the bottom of the screen, and the pointer is gold.
      EXPECT_GT(picture.Count(engine::Rect(0, 0, aspect.width, aspect.height / 2), Paper),
                aspect.width * aspect.height / 40)
          << path;
      // No pointer where the lesson has none, nor at fire buttons a mouse player does not have.
      if (name != "powerups" && name != "aiming" && !(mouse && name == "firing")) {
        EXPECT_GT(picture.Count(engine::Rect(0, 0, aspect.width, aspect.height), Gold), 200) << path;
      }
    }
    ASSERT_NO_FATAL_FAILURE(CloseLesson());
  }
  EXPECT_EQ(shots, static_cast<int>(wanted.size()));

  // Back at the main menu, over the cover art that hides what is left of the HUD; the tutorial's
  // button has moved down below the gallery's now that it is done.
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(Menus::e_Menu::Main); }, 300));
  Step(60);
  const std::string path = dir + std::string("/menu-after-") + aspect.name + ".png";
  engine::Renderer::CaptureScreenshot(path);
  m_engine->StepFrame(c_Step);
  test::Picture picture;
  ASSERT_TRUE(picture.Read(path)) << path;
  EXPECT_GT(picture.Count(engine::Rect(aspect.width / 3, 0, aspect.width / 3, aspect.height), Paper),
            aspect.width * aspect.height / 40)
      << path;
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialScreenshotTest,
                         ::testing::Values(Aspect{1280, 720, "1280x720", e_inputMode::Touch},
                                           Aspect{1024, 768, "1024x768", e_inputMode::Touch},
                                           Aspect{1280, 720, "1280x720", e_inputMode::Mouse},
                                           Aspect{1024, 768, "1024x768", e_inputMode::Mouse}),
                         [](const ::testing::TestParamInfo<Aspect>& info) {
                           return std::string(info.param.mode == e_inputMode::Mouse ? "Mouse" : "Touch") + "_" +
                                  std::string(info.param.name);
                         });

}  // namespace
