// The gun position through real GL (SDL's offscreen driver): the player's rig as the game ships
// it, seen through its own cameras — the twin guns low in the view over a gradient sky, cold and
// then hot and firing while aimed off to one side. The pictures go to /tmp/player-guns/ for a
// person to look at; the test checks that the guns fill the foot of the view and leave its
// upper half to the sky, and that hot barrels glow red.
//
//   ninja -C build/player combat_player_gl_tests &&
//     ASAN_OPTIONS=detect_leaks=0 build/player/tests/combat/combat_player_gl_tests
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameTypes.h"
#include "combat/Gun.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

constexpr int c_Width = 1280;
constexpr int c_Height = 720;
const Color c_SkyTop(0.32f, 0.52f, 0.78f);
const Color c_Horizon(0.80f, 0.84f, 0.86f);

struct Picture : test::Picture {
  // Share of the pixels in rows [y0, y1) that are dark like gun metal (the sky never is).
  float DarkShare(int y0, int y1) const {
    int dark = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < width; x += 2) {
        const Color32 c = At(x, y);
        dark += (c.r + c.g + c.b < 3 * 110) ? 1 : 0;
        ++all;
      }
    }
    return all ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f;
  }
  // Pixels much redder than they are green or blue: glowing barrels, flashes, tracers.
  int Hot() const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Color32 c = At(x, y);
        n += (c.r > 90 && c.r > c.g + 40 && c.r > c.b + 50) ? 1 : 0;
      }
    }
    return n;
  }
};

class GunPositionGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Boot(c_Width, c_Height)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  }
  // The offscreen engine at one screen size, with sound, physics and the game's types; false
  // where no OpenGL 3.3 context can be made.
  bool Boot(int width, int height) {
    m_engine.reset();
    m_engine = test::MakeOffscreenEngine(std::string(BRACKWING_TEST_ASSETS) + "/../../assets", ::testing::TempDir());
    if (!RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(width, height))) {
      m_engine.reset();
      return false;
    }
    InstallPhysics(*m_engine);
    InstallAnimation(*m_engine);
    AudioOptions audio;
    audio.output = AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<AudioSystem>(audio));
    RegisterGameTypes();
    GameObject::Create("GameState")->AddComponent<GameState>()->m_gameState = e_GameState::InCombat;
    GameSettings::Instance()->m_inputMode = e_inputMode::Touch;
    std::string error;
    auto sounds = JsonValue::Parse(R"({ "objects": [ { "name": "SoundManager", "components": [
        { "type": "SoundManager", "m_audioClips": ["Sounds/GunFire", "Sounds/BrassShellBounce01"] } ] } ] })",
                                   &error);
    EXPECT_TRUE(sounds.has_value()) << error;
    if (!sounds) return false;
    SceneLoader::BuildScene(*SceneManager::Current().CreateScene("Sounds"), *sounds, "Sounds");
    return true;
  }
  void TearDown() override { m_engine.reset(); }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  Picture Shoot(const std::string& name, const std::string& folder = "/tmp/player-guns") {
    const std::string path = folder + "/" + name + ".png";
    std::filesystem::create_directories(folder);
    Renderer::CaptureScreenshot(path);
    Step();
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    return picture;
  }

  void Sky() {
    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->SetColor("_SkyColor", c_SkyTop);
    sky->SetColor("_HorizonColor", c_Horizon);
    sky->SetColor("_GroundColor", Color(0.25f, 0.42f, 0.55f));
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetFog(false);
    RenderSettings::SetAmbientSkyColor(Color(0.55f, 0.6f, 0.7f));
    RenderSettings::SetAmbientEquatorColor(Color(0.45f, 0.47f, 0.5f));
    RenderSettings::SetAmbientGroundColor(Color(0.3f, 0.32f, 0.3f));
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles(Vector3(35, 30, 0));
  }

  void Rig() {
    std::string error;
    auto document = JsonValue::Parse(R"({ "objects": [ { "template": "Templates/Combat/Player" } ] })", &error);
    ASSERT_TRUE(document.has_value()) << error;
    Scene* scene = SceneManager::Current().CreateScene("Rig");
    SceneLoader::BuildScene(*scene, *document, "Rig");
    ASSERT_NE(Gun::Instance(), nullptr);
  }

  std::unique_ptr<Engine> m_engine;
};

TEST_F(GunPositionGlTest, TheTwinGunsSitLowInTheViewAndGlowWhenHot) {
  Sky();
  Rig();
  Step(3);
  const Picture cold = Shoot("cold");
  ASSERT_EQ(cold.width, c_Width);
  EXPECT_GT(cold.DarkShare(0, c_Height / 5), 0.12f) << "the guns and the ring fill the foot of the view";
  EXPECT_LT(cold.DarkShare(c_Height / 2, c_Height), 0.01f) << "the upper half is left to the sky";
  const int coldHot = cold.Hot();

  // Hot and firing, aimed up and to the right.
  GameObject::Find("Gimbal")->GetTransform().SetEulerAngles(Vector3(-12, 20, 0));
  Gun::Instance()->m_heat = 0.9f;
  Gun::Firing(true);
  Step(12);  // rounds in flight
  // The frame of a shot, so its muzzle flash is in the picture.
  Gun* gun = Gun::Instance();
  const std::string path = "/tmp/player-guns/hot-firing.png";
  for (int frame = 0; frame < 15; ++frame) {
    const int shots = gun->m_shotsLastFired;
    Renderer::CaptureScreenshot(path);
    Step();
    if (gun->m_shotsLastFired != shots) break;
  }
  Picture firing;
  ASSERT_TRUE(firing.Read(path));
  EXPECT_GT(firing.Hot(), coldHot + 200) << "glowing barrels, flashes and tracers";

  // Level again, for the tracers going out over the sea (a picture to look at).
  GameObject::Find("Gimbal")->GetTransform().SetEulerAngles(Vector3(0, 0, 0));
  Step(20);
  Shoot("level-firing");
}

// Aimed down, the gunner still sees both barrels: from level to the lowest the guns go (and the
// view beyond it), at both screen shapes, every point along each barrel's jacket shows gun metal
// (grey), never the olive of the turret ring or its floor. Past about 8° down the guns used to
// sink through the ring's floor, which then hid them behind a flat olive slab.
TEST_F(GunPositionGlTest, BothBarrelsShowAtEveryDownwardPitch) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{1024, 768}}) {
    if (!Boot(size.width, size.height)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    Sky();
    ASSERT_NO_FATAL_FAILURE(Rig());
    Gun* gun = Gun::Instance();
    Camera* guns = GameObject::Find("GunCamera")->GetComponent<Camera>();
    ASSERT_NE(guns, nullptr);
    // Level, 8° and 20° down, the guns' own limit, and the touch view's limit beyond it.
    const float lowest = gun->m_rotationLimits.x;
    for (float pitch : {0.0f, 8.0f, 20.0f, lowest, 45.0f}) {
      const std::string name = "pitch" + std::to_string(static_cast<int>(pitch)) + "_" + std::to_string(size.width) +
                               "x" + std::to_string(size.height);
      SCOPED_TRACE(name);
      GameObject::Find("Gimbal")->GetTransform().SetEulerAngles(Vector3(pitch, 0, 0));
      Step(3);
      const Picture picture = Shoot(name, "/tmp/shots/flt");
      ASSERT_EQ(picture.width, size.width);
      int metal = 0, olive = 0, samples = 0;
      for (const char* side : {"Gun_R", "Gun_L"}) {
        Transform* barrel = GameObject::Find(side)->GetTransform().Find("BrowningANM2");
        ASSERT_NE(barrel, nullptr);
        // Along the jacket's top, from the bearing to the front cap (gun-local metres).
        for (float z = 0.3f; z <= 0.95f; z += 0.05f) {
          const Vector3 at = guns->WorldToScreenPoint(barrel->TransformPoint(Vector3(0.0f, 0.03f, z)));
          const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
          if (at.z <= 0.0f || x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
          const Color32 c = picture.At(x, y);
          ++samples;
          olive += (c.g > c.b + 20) ? 1 : 0;
          metal += (c.r + c.g + c.b < 3 * 120 && std::abs(c.g - c.b) <= 14) ? 1 : 0;
        }
      }
      EXPECT_GE(samples, 20) << "both barrels lie in the view";
      EXPECT_EQ(olive, 0) << "the ring or its floor hides a barrel";
      EXPECT_GE(metal, samples * 8 / 10) << "the barrels show as gun metal";
    }
  }
}

}  // namespace
