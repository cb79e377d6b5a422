// The blaster's debug read-out over a game, through real OpenGL (SDL's offscreen driver) at both
// screen shapes the game is checked at: the real level and screens, an arcade game in the Blaster
// mode with the blaster turned (up and to the right) and two buttons held. The pictures go to /tmp/shots/blaster/:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/input/input_gl_tests
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/ScriptedBlasterDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/Zuvezaz_Debug.h"
#include "support/OffscreenGl.h"
#include "support/TempFolder.h"
#include "ui/Menus.h"

namespace {

using namespace engine;

struct Size {
  int width, height;
};
constexpr Size c_Sizes[] = {{1280, 720}, {1024, 768}};

// The read-out's green.
bool ReadoutGreen(const Color32& c) { return c.g > 180 && c.r < 170 && c.b < 160 && c.g > c.r + 60; }

class BlasterReadoutGlTest : public ::testing::Test {
 protected:
  bool Boot(const Size& size) {
    m_engine = test::MakeOffscreenEngine(BRACKWING_GAME_ASSETS, m_data.Path());
    InstallScriptedInput(*m_engine);
    InstallPhysics(*m_engine);
    InstallAnimation(*m_engine);
    RegisterUiResources(m_engine->GetResources());
    UiSystem::Install(*m_engine);
    if (!RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(size.width, size.height))) {
      m_engine.reset();
      return false;
    }
    AudioOptions audio;
    audio.output = AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<AudioSystem>(audio));
    auto device = std::make_unique<ScriptedBlasterDevice>();
    m_blaster = device.get();
    m_blaster->SetPresent(true);
    BlasterDevice::SetInstance(std::move(device));
    m_engine->AddSystem(std::make_unique<PlatformSystem>());
    RegisterGameTypes();
    BuildInfo::SetDebugBuildSetting(true);
    Random::InitState(1944);
    Menus::CurrentMenu = Menus::e_Menu::none;
    return true;
  }
  void TearDown() override {
    m_engine.reset();
    BlasterDevice::SetInstance(nullptr);
  }
  template <typename Done>
  bool StepUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      m_engine->StepFrame(1.0 / 60.0);
    }
    return done();
  }

  test::Picture Shoot(const Size& size) {
    std::filesystem::create_directories("/tmp/shots/blaster");
    const std::string path =
        "/tmp/shots/blaster/BlasterReadout_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
    Renderer::CaptureScreenshot(path);
    m_engine->StepFrame(1.0 / 60.0);
    test::Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    if (picture.rgba.empty()) picture.Blank(size.width, size.height);
    return picture;
  }

  test::TempFolder m_data;
  std::unique_ptr<Engine> m_engine;
  ScriptedBlasterDevice* m_blaster = nullptr;
};

TEST_F(BlasterReadoutGlTest, TheReadOutStandsAtTheRightUnderTheFrameTimeOverTheGame) {
  for (const Size& size : c_Sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    if (!Boot(size)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    ASSERT_NE(SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::Main; }, 900));
    InputMode::Mode(e_inputMode::Blaster);
    GameSettings::GameMode = e_GameMode::Arcade;
    GameState::State(e_GameState::GameStarting);
    ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 3000));
    ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 3000));
    ASSERT_TRUE(BlasterDevice::Instance().IsConnected());
    // Past the wave's start, whose gun centring would take the turned blaster as straight ahead.
    m_engine->StepFrames(240, 1.0 / 60.0);
    m_blaster->SetOrientation(Vector3(-3.25f, 24.5f, 12.0f));
    // Two buttons the game gives nothing to do (Y would recentre on the turned blaster).
    m_blaster->Press(BlasterButton::Thumb2);
    m_blaster->Press(BlasterButton::Backward);
    m_engine->StepFrames(40, 1.0 / 60.0);

    GameObject* label = GameObject::Find(Zuvezaz_Debug::c_TextName);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->GetText(),
              "Blaster Connected: True\nPitch: 12.00  Yaw: 24.50  Roll: -3.25\nthumb2\nbackward");
    const test::Picture picture = Shoot(size);
    // Green letters in the top right quarter, below the shield row and timer bar.
    const Rect readout(size.width * 0.55f, size.height * 0.45f, size.width * 0.45f, size.height * 0.3f);
    EXPECT_GT(picture.Count(readout, ReadoutGreen), 300);
    m_engine.reset();
    BlasterDevice::SetInstance(nullptr);
  }
}

}  // namespace
