// The power-ups' effects as the player sees them over the first world, through real OpenGL (SDL's
// offscreen driver): the gun camera at the origin looking along +z with World01's sky, sea and
// islands, a flak barrage walking out and a rocket's blast with its debris. The PNGs stay in the
// test's temporary folder ("powerup-look/") to be looked at after changing an effect:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/combat/combat_powerups_gl_tests
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/Explosion.h"
#include "combat/ExplosionDebris.h"
#include "combat/ExplosionFX.h"
#include "combat/FXManager.h"
#include "combat/FlakAttack.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// Three uses share this size: the offscreen render options, the blank picture that replaces an
// unreadable screenshot, and the flak test's check that a burst lies inside the view.
constexpr int c_Width = 960;
constexpr int c_Height = 540;

// Brightness here is red plus green plus blue, so it runs from 0 to 765, and alpha plays no part.
struct Picture : test::Picture {
  // Searches a square of 2r + 1 pixels a side centred on the point, so r = 6 covers 13 x 13. The
  // search starts from 765, the brightest sum possible, so a pure white patch returns 765.
  int Darkest(const Vector3& at, int r) const {
    int best = 3 * 255;
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const Color32 c = At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
        best = std::min(best, c.r + c.g + c.b);
      }
    }
    return best;
  }
  int Brightest(const Vector3& at, int r) const {
    int best = 0;
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const Color32 c = At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
        best = std::max(best, c.r + c.g + c.b);
      }
    }
    return best;
  }
};

class PowerupLookGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = test::MakeOffscreenEngine(std::string(BRACKWING_TEST_ASSETS) + "/../../assets", ::testing::TempDir());
    // Skipping returns from SetUp and the test body does not run. TearDown still does, and its
    // reset of an already empty pointer does nothing.
    if (!RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(c_Width, c_Height))) {
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    InstallPhysics(*m_engine);
    m_engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
    RegisterGameTypes();
    // A fixed seed, set before the effects and the world are made, starts each test from the same
    // random sequence.
    Random::InitState(1943);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    m_camera = cameraObject->AddComponent<Camera>();
    m_camera->SetFieldOfView(45.0f);
    m_camera->SetFarClipPlane(20000.0f);
    m_camera->SetNearClipPlane(1.0f);
    m_camera->SetClearFlags(Camera::e_ClearFlags::Skybox);
    cameraObject->AddComponent<AudioListener>();
    auto fx = Resources::Load<Template>("Templates/Combat/FXManager");
    ASSERT_NE(fx, nullptr);
    fx->Instantiate();
    auto world = Resources::Load<Template>("Worlds/World01");
    ASSERT_NE(world, nullptr);
    world->Instantiate();
    World::LoadSky();
    Step(4);  // the scenery builds itself at its first frame
    std::filesystem::create_directories(::testing::TempDir() + "/powerup-look");
  }
  void TearDown() override { m_engine.reset(); }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 1.0 / 50.0); }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 1.2 s gives 60 frames and 0.12 s gives 6.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 50.0f + 0.5f)); }
  Vector3 Screen(const Vector3& world) const { return m_camera->WorldToScreenPoint(world); }

  // The frame stepped between the request and the read means each shot also moves the game on by
  // 0.02 s. A failed read is reported without stopping the test, and the blank picture gives the
  // later pixel comparisons something to read.
  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/powerup-look/" + name + ".png";
    Renderer::CaptureScreenshot(path);
    Step();
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    if (picture.rgba.empty()) picture.Blank(c_Width, c_Height);
    return picture;
  }

  // Returns copies of the positions, so the list keeps the places of this moment while the effects
  // go on moving or end.
  std::vector<Vector3> LiveBursts() const {
    std::vector<ExplosionFX*> found;
    GameObject::FindObjectsOfType<ExplosionFX>(found, false);
    std::vector<Vector3> at;
    for (ExplosionFX* fx : found) {
      if (fx->GetGameObject().Name().find("FlakBurst") != std::string::npos)
        at.push_back(fx->GetTransform().Position());
    }
    return at;
  }

  std::unique_ptr<Engine> m_engine;
  Camera* m_camera = nullptr;
};

TEST_F(PowerupLookGlTest, AFlakBarrageHangsDarkPuffsAcrossTheSkyOverTheFirstWorld) {
  const Picture before = Shoot("Flak_before");
  FlakAttack::Play();
  StepSeconds(1.2f);
  const std::vector<Vector3> bursts = LiveBursts();
  // The loop below leaves out the last two entries, so four bursts are the fewest that can still
  // give the two dark puffs expected.
  ASSERT_GE(bursts.size(), 4u);
  const Picture picture = Shoot("Flak_1.2s");
  StepSeconds(1.4f);
  const Picture later = Shoot("Flak_2.6s");
  // The first bursts have had time to spread into black puffs; each darkens the view where it is.
  int dark = 0;
  // Written as i + 2 < size because the size is unsigned, and subtracting 2 from a smaller one
  // would wrap round.
  for (std::size_t i = 0; i + 2 < bursts.size(); ++i) {
    const Vector3 at = Screen(bursts[i]);
    // The margin of 8 exceeds the search radius of 6, so the patch stays inside the picture: a
    // burst at x = 8 reads columns 2 to 14.
    if (at.x < 8 || at.y < 8 || at.x > c_Width - 8 || at.y > c_Height - 8) continue;
    dark += picture.Darkest(at, 6) < before.Darkest(at, 6) - 60 ? 1 : 0;
  }
  EXPECT_GE(dark, 2) << "black puffs where the shells burst";
  EXPECT_GE(LiveBursts().size(), static_cast<std::size_t>(FlakAttack::BurstCount) - 1) << "the whole barrage hangs";
}

TEST_F(PowerupLookGlTest, ARocketBlastFlashesThrowsDebrisAndLeavesSmokeOverTheFirstWorld) {
  const Vector3 centre(-250, 120, 1800);
  const Picture before = Shoot("Rocket_before");
  Transform* effect = FXManager::AddFXAtPosition(FXManager::FxType::RocketExplosion, centre);
  ASSERT_NE(effect, nullptr);
  auto* blast = effect->GetGameObject().GetComponent<Explosion>();
  ASSERT_NE(blast, nullptr);
  blast->m_radius = 1200.0f;
  blast->Play();
  StepSeconds(0.12f);
  const Picture flash = Shoot("Rocket_0.12s");
  EXPECT_GT(flash.Brightest(Screen(centre), 4), before.Brightest(Screen(centre), 4) + 60) << "the blast flashes";
  std::vector<ExplosionDebris*> debris;
  GameObject::FindObjectsOfType<ExplosionDebris>(debris, false);
  EXPECT_GE(debris.size(), 3u) << "debris flies";
  StepSeconds(0.6f);
  Shoot("Rocket_0.7s");
  StepSeconds(1.3f);
  const Picture smoke = Shoot("Rocket_2.0s");
  // The effect moves, so the smoke is sought at its present position, while the earlier picture is
  // sampled at the centre where it began. A patch that was 400 at its darkest must now fall below
  // 340.
  EXPECT_LT(smoke.Darkest(Screen(effect->Position()), 10), before.Darkest(Screen(centre), 10) - 60)
      << "smoke hangs where the rocket burst, drifting back with the sea";
}

}  // namespace
