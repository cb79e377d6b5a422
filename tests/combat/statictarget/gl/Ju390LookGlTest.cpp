// The Ju390 in place as the gunner sees it (0, 320, 1500 ahead), drawn with real OpenGL (SDL's
// offscreen driver): whole, and with its inner starboard nacelle shot away, the burnt stub
// burning and smoking and two pieces of cowling falling off. The pictures go to /tmp/ju390/ for
// a person to look at; the test checks that the destroyed nacelle's place changed and burns.
//
//   ninja -C build/ju390 combat_statictarget_gl_tests &&
//     ASAN_OPTIONS=detect_leaks=0 build/ju390/tests/combat/combat_statictarget_gl_tests
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/DeathEffect.h"
#include "combat/EnemyJu390.h"
#include "combat/TargetComponent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GameTypes.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

constexpr int c_Width = 1280;
constexpr int c_Height = 720;
constexpr Color32 c_Sky(150, 186, 214);

std::string GameAssets() { return std::string(BRACKWING_TEST_ASSETS) + "/../../assets"; }

class Ju390LookGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = test::MakeOffscreenEngine(GameAssets(), ::testing::TempDir());
    if (!RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(c_Width, c_Height))) {
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    InstallPhysics(*m_engine);
    AudioOptions audio;
    audio.output = AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<AudioSystem>(audio));
    RegisterGameTypes();
  }
  void TearDown() override { m_engine.reset(); }
  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  test::Picture Shoot(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Renderer::CaptureScreenshot(path);
    Step();
    test::Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    return picture;
  }

  // The gunner's view: from the origin toward the target's place, a little narrower than the
  // game's so the aircraft fills the picture.
  Camera* View(float fieldOfView) {
    Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->GetGameObject().SetTag("MainCamera");
    camera->SetClearFlags(Camera::e_ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(c_Sky.r / 255.0f, c_Sky.g / 255.0f, c_Sky.b / 255.0f));
    camera->SetFieldOfView(fieldOfView);
    camera->SetFarClipPlane(10000.0f);
    camera->GetTransform().LookAt(Vector3(0, 320, 1500));
    RenderSettings::SetFog(false);
    RenderSettings::SetAmbientSkyColor(Color(0.62f, 0.66f, 0.72f));
    RenderSettings::SetAmbientEquatorColor(Color(0.5f, 0.52f, 0.55f));
    RenderSettings::SetAmbientGroundColor(Color(0.56f, 0.58f, 0.6f));
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles(Vector3(40, 20, 0));
    sun->SetIntensity(1.0f);
    return camera;
  }

  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(Ju390LookGlTest, InPlaceWithOneNacelleShotAway) {
  Camera* camera = View(9.0f);
  auto tmpl = Resources::Load<Template>("Planes/Ju390");
  ASSERT_TRUE(tmpl);
  GameObject* plane = tmpl->Instantiate(Vector3(0, 320, 1500), Quaternion::Euler(0, 180, 0));
  ASSERT_NE(plane, nullptr);
  if (Transform* aim = plane->GetTransform().Find("AimAssist")) aim->GetGameObject().SetActive(false);
  Step(5);
  const test::Picture whole = Shoot("/tmp/ju390/whole.png");

  Transform* nacelle = plane->GetTransform().Find("Nacelle_R1");
  ASSERT_NE(nacelle, nullptr);
  auto* part = nacelle->GetGameObject().GetComponent<TargetComponent>();
  ASSERT_NE(part, nullptr);
  part->ApplyDamage(1000);
  Step(50);  // a second: the fire and smoke build, the cowling falls away
  const test::Picture wrecked = Shoot("/tmp/ju390/nacelle-destroyed.png");
  Step(250);
  Shoot("/tmp/ju390/nacelle-destroyed-6s.png");

  // Around the destroyed nacelle the picture changed, and fire colours show there.
  const Vector3 at = camera->WorldToScreenPoint(nacelle->Position());
  int changed = 0, fiery = 0;
  for (int y = static_cast<int>(at.y) - 30; y < static_cast<int>(at.y) + 30; ++y) {
    for (int x = static_cast<int>(at.x) - 30; x < static_cast<int>(at.x) + 30; ++x) {
      if (x < 0 || y < 0 || x >= c_Width || y >= c_Height) continue;
      const Color32 a = whole.At(x, y), b = wrecked.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
      if (b.r > 200 && b.r > b.b + 60) ++fiery;
    }
  }
  EXPECT_GT(changed, 100) << "the nacelle's place looks as it did";
  EXPECT_GT(fiery, 10) << "no fire where the nacelle was";
}

}  // namespace
