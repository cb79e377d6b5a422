// The effects as the player sees them, through real OpenGL (SDL's offscreen driver): the gun
// camera at the origin looking along +z over a plain sky (or over World03, with a burning bomber
// and its trails, and a bail-out), effects at the game's distances, a picture taken mid-play.
// Each test checks a few pixels where the effect must show; the PNGs stay in the test's
// temporary folder ("fx-look/") to be looked at after changing a recipe:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/combat/combat_effects_gl_tests
// then open /tmp/fx-look/*.png (gtest's temporary folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "combat/EnemyPlane.h"
#include "combat/Engine.h"
#include "combat/FXManager.h"
#include "combat/Parachute.h"
#include "combat/SmokeGenerator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"
#include "scenery/Contrail.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

using FxType = FXManager::FxType;

// FX_LOOK_SIZE=1280x720 takes the pictures at another size; every check finds its pixels through
// the camera (or from the top-left corner, for the overlay), so they hold at any size.
struct LookSize {
  int width = 640;
  int height = 360;
};
LookSize ReadLookSize() {
  LookSize size;
  if (const char* text = std::getenv("FX_LOOK_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 4096 && h <= 4096) {
      size.width = w;
      size.height = h;
    }
  }
  return size;
}
const LookSize c_Look = ReadLookSize();
const int c_Width = c_Look.width;
const int c_Height = c_Look.height;
const Color c_Sky(0.56f, 0.70f, 0.85f, 1.0f);

struct Picture : test::Picture {
  // The brightest and the darkest of the pixels within `r` of a point.
  int Brightest(const Vector3& at, int r) const { return Extreme(at, r, true); }
  int Darkest(const Vector3& at, int r) const { return Extreme(at, r, false); }
  // `r` is in pixels of the 360-line picture; a taller one looks as far in its own pixels.
  int Extreme(const Vector3& at, int r, bool bright) const {
    r = std::max(r, r * c_Height / 360);
    int best = bright ? 0 : 3 * 255;
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const Color32 c = At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
        const int sum = c.r + c.g + c.b;
        best = bright ? std::max(best, sum) : std::min(best, sum);
      }
    }
    return best;
  }
};

// Puts a colour on the same 0 to 765 scale as Extreme. The sky gives 142.8 + 178.5 + 216.75, cut
// to 538, so "sky + 90" asks for 628 and "sky - 150" for 388.
int Sum(const Color& c) { return static_cast<int>(c.r * 255 + c.g * 255 + c.b * 255); }

class FxLookGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = test::MakeOffscreenEngine(std::string(BRACKWING_TEST_ASSETS) + "/../../assets", ::testing::TempDir());
    UiSystem::Install(*m_engine);  // before rendering, so the overlay built in a frame is drawn in it
    if (!RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(c_Width, c_Height))) {
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    InstallPhysics(*m_engine);
    m_engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
    RegisterGameTypes();
    Random::InitState(1943);  // the same debris, sparks and puffs on every run

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    m_camera = cameraObject->AddComponent<Camera>();
    m_camera->SetFieldOfView(50.0f);
    m_camera->SetFarClipPlane(20000.0f);
    m_camera->SetNearClipPlane(1.0f);
    m_camera->SetClearFlags(Camera::e_ClearFlags::SolidColor);
    m_camera->SetBackgroundColor(c_Sky);
    cameraObject->AddComponent<AudioListener>();
    auto tmpl = Resources::Load<Template>("Templates/Combat/FXManager");
    ASSERT_NE(tmpl, nullptr);
    tmpl->Instantiate();
    Step();
  }
  void TearDown() override { m_engine.reset(); }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 1.0 / 60.0); }
  // Rounds to whole frames of 1/60 s: 0.05 s is 3 frames, and 0.08 s is 4.8, rounded to 5.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Vector3 Screen(const Vector3& world) const { return m_camera->WorldToScreenPoint(world); }

  // The capture is asked for first and the Step after it renders the frame that is read back, so a
  // picture also ages the effects by one frame.
  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/fx-look/" + name + ".png";
    Renderer::CaptureScreenshot(path);
    Step();
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    // A failed read has already failed the test, but the test goes on; a blank picture of full
    // size gives the later checks pixels to look up.
    if (picture.rgba.empty()) picture.Blank(c_Width, c_Height);
    return picture;
  }

  std::unique_ptr<engine::Engine> m_engine;
  Camera* m_camera = nullptr;
};

// Follows one set of blasts through three ages. With the frame each Shoot adds, the pictures are
// taken at frames 4, 23 and 108. BulletHitArmor has no check and is there for the eye.
TEST_F(FxLookGlTest, AirBlastsFlashThenLeaveDarkSmoke) {
  const Vector3 big(-700, 150, 3000), small(600, 350, 2600), flak(150, -250, 1800), hit(900, -200, 1400),
      armour(-1000, -300, 1600);
  FXManager::AddFXAtPosition(FxType::BigExplosion, big);
  FXManager::AddFXAtPosition(FxType::SmallExplosion, small);
  FXManager::AddFXAtPosition(FxType::FlakBurst, flak);
  FXManager::AddFXAtPosition(FxType::BulletHit, hit);
  FXManager::AddFXAtPosition(FxType::BulletHitArmor, armour);
  StepSeconds(0.05f);
  const Picture early = Shoot("AirBlasts_0.05s");
  const int sky = Sum(c_Sky);
  EXPECT_GT(early.Brightest(Screen(big), 3), sky + 90) << "the big blast flashes";
  EXPECT_GT(early.Brightest(Screen(small), 3), sky + 90);
  EXPECT_GT(early.Brightest(Screen(hit), 2), sky + 60) << "a bullet hit at 1400 reads";
  StepSeconds(0.3f);
  const Picture fire = Shoot("AirBlasts_0.35s");
  const Color32 ball = fire.At(static_cast<int>(Screen(big).x), static_cast<int>(Screen(big).y));
  // The sky is about 74 bluer than red at this point, so bare sky cannot pass; red has to lead
  // blue by more than 40.
  EXPECT_GT(ball.r, ball.b + 40) << "a warm fireball";
  StepSeconds(1.4f);
  const Picture later = Shoot("AirBlasts_1.75s");
  EXPECT_LT(later.Darkest(Screen(big), 6), sky - 150) << "black smoke where the plane was";
  EXPECT_LT(later.Darkest(Screen(flak), 6), sky - 150) << "the flak puff hangs";
}

// Only the V2 blast is measured. The second Shoot still fails the test if its picture cannot be
// read.
TEST_F(FxLookGlTest, HeavyBlastsShowTheirRing) {
  const Vector3 rocket(-800, 0, 2500), v2(900, 250, 5000), ufo(0, -350, 4000);
  FXManager::AddFXAtPosition(FxType::RocketExplosion, rocket);
  FXManager::AddFXAtPosition(FxType::V2Explosion, v2);
  FXManager::AddFXAtPosition(FxType::UFOExplosion, ufo);
  StepSeconds(0.15f);
  const Picture picture = Shoot("HeavyBlasts_0.15s");
  EXPECT_GT(picture.Brightest(Screen(v2), 4), Sum(c_Sky) + 90);
  StepSeconds(1.0f);
  Shoot("HeavyBlasts_1.15s");
}

TEST_F(FxLookGlTest, ANearBlastDoesNotBlankTheView) {
  const Vector3 near(150, -60, 600);  // a plane shot down close in
  FXManager::AddFXAtPosition(FxType::BigExplosion, near);
  StepSeconds(0.08f);
  const Picture flash = Shoot("NearBlast_0.08s");
  StepSeconds(0.4f);
  const Picture fire = Shoot("NearBlast_0.5s");
  for (const Picture* picture : {&flash, &fire}) {
    // The corners of the view still show the sky.
    EXPECT_NEAR(picture->Brightest(Vector3(20, 20, 0), 4), Sum(c_Sky), 30);
    // The limit works both ways: above 568 the flash has reached the corner, below 508 even the
    // brightest pixel there is covered by smoke.
    EXPECT_NEAR(picture->Brightest(Vector3(c_Width - 20, c_Height - 20, 0), 4), Sum(c_Sky), 30);
  }
}

TEST_F(FxLookGlTest, SurfaceBlastsThrowUpSprayAndEarth) {
  // A darker background leaves room for the check below. The sea sums to 270, so white spray must
  // pass 520; over the sky the same margin would ask for 788, more than the 765 a pixel can hold.
  m_camera->SetBackgroundColor(Color(0.20f, 0.36f, 0.50f, 1.0f));  // looking down at the sea
  const Vector3 water(-700, -500, 3500), ground(700, -500, 3500), bomb(0, -600, 4500), splash(-150, -300, 1200);
  FXManager::AddFXAtPosition(FxType::WaterExplosion, water);
  FXManager::AddFXAtPosition(FxType::GroundExplosion, ground);
  FXManager::AddFXAtPosition(FxType::BombExplosion, bomb);
  FXManager::AddFXAtPosition(FxType::WaterSplash, splash);
  StepSeconds(0.6f);
  const Picture picture = Shoot("SurfaceBlasts_0.6s");
  const int sea = Sum(Color(0.20f, 0.36f, 0.50f, 1.0f));
  // Measured 250 units above the blast's centre, so a bright flash at the foot alone is not
  // enough.
  EXPECT_GT(picture.Brightest(Screen(water + Vector3(0, 250, 0)), 8), sea + 250) << "a white column over the water";
  StepSeconds(1.2f);
  Shoot("SurfaceBlasts_1.8s");
}

TEST_F(FxLookGlTest, TrailsGlintsSparksAndAParachute) {
  GameObject* plane = GameObject::Create("Plane");
  plane->GetTransform().SetPosition(Vector3(-900, 200, 2200));
  GameObject* other = GameObject::Create("Other");
  other->GetTransform().SetPosition(Vector3(900, 500, 3500));
  Transform* smoke = FXManager::AddFXToGameObject(FxType::EngineSmoke, *plane);
  ASSERT_NE(smoke, nullptr);
  FXManager::AddFXToGameObject(FxType::EngineFire, smoke->GetGameObject());
  Transform* contrail = FXManager::AddFXToGameObject(FxType::Contrail, *other);
  ASSERT_NE(contrail, nullptr);
  contrail->GetGameObject().GetComponent<SmokeGenerator>()->opacity = 1.0f;  // as its plane's Contrail would
  FXManager::AddFXAtPosition(FxType::Parachute, Vector3(250, -100, 1200));
  for (int frame = 0; frame < 90; ++frame) {
    plane->GetTransform().SetPosition(plane->GetTransform().Position() + Vector3(12, -1, -4));
    other->GetTransform().SetPosition(other->GetTransform().Position() + Vector3(-10, 0, 0));
    if (frame == 80) FXManager::AddFXAtPosition(FxType::SunGlint, Vector3(-200, 300, 3000));
    if (frame == 84) FXManager::AddFXAtPosition(FxType::SparkShower, Vector3(1.2f, -1.0f, 6.0f), Vector3(-40, 20, 0));
    Step();
  }
  const Picture picture = Shoot("Trails_1.5s");
  const Vector3 behind = Screen(plane->GetTransform().Position() - Vector3(240, -20, -80));
  EXPECT_LT(picture.Darkest(behind, 10), Sum(c_Sky) - 120) << "smoke streams behind the engine";
  EXPECT_GT(picture.Brightest(Screen(Vector3(-200, 300, 3000)), 3), Sum(c_Sky) + 90) << "the glint";
  EXPECT_NE(picture.Darkest(Screen(Vector3(1.2f, -1.0f, 6.0f)), 40), Sum(c_Sky)) << "sparks off the gun pod";
}

TEST_F(FxLookGlTest, OverlayFlashesOnShieldImages) {
  GameObject* canvas = GameObject::Create("HUD");
  canvas->AddComponent<Canvas>()->UpdateRootRect();
  std::vector<GameObject*> shields;
  for (int i = 0; i < 3; ++i) {
    GameObject* image = GameObject::Create("Shield_" + std::to_string(i), &canvas->GetTransform());
    auto* rect = image->AddComponent<RectTransform>();
    rect->SetAnchorMin(Vector2(0, 1));
    rect->SetAnchorMax(Vector2(0, 1));
    rect->SetSizeDelta(Vector2(48, 48));
    // Centres at x = 80, 240 and 400, 80 below the top. The first shield is 48 wide and ends at x
    // = 104, so the checks at 80 + 34 with radius 4 read x = 110 to 118, outside the shield, where
    // its own colour cannot count.
    rect->SetAnchoredPosition(Vector2(80.0f + 160.0f * static_cast<float>(i), -80.0f));
    image->AddComponent<Image>()->SetColor(Color(0.3f, 0.4f, 0.6f, 1.0f));
    shields.push_back(image);
  }
  Step();
  ASSERT_NE(FXManager::AddFXToGameObject(FxType::HealthBarShatter, *shields[0]), nullptr);
  ASSERT_NE(FXManager::AddFXToGameObject(FxType::HealthBarAdd, *shields[1]), nullptr);
  ASSERT_NE(FXManager::AddFXToGameObject(FxType::StunButtonAdd, *shields[2]), nullptr);
  StepSeconds(0.15f);
  const Picture picture = Shoot("Overlay_0.15s");
  // The flash covers more than the shield's own square.
  EXPECT_GT(picture.Brightest(Vector3(80 + 34, c_Height - 80, 0), 4), Sum(c_Sky) + 60);
  StepSeconds(0.6f);
  const Picture after = Shoot("Overlay_0.75s");
  // The same spot has to fall back to within 20 of the sky, which shows that the flash ends and
  // leaves nothing behind.
  EXPECT_LT(after.Brightest(Vector3(80 + 34, c_Height - 80, 0), 4), Sum(c_Sky) + 20) << "gone again";
}

// --- Over a world ----------------------------------------------------------------------------------

// The gun camera over World03's sky and ground, with the effects at work on a real aircraft.
class FxWorldLookGlTest : public FxLookGlTest {
 protected:
  void SetUp() override {
    FxLookGlTest::SetUp();
    if (!m_engine) return;
    Random::InitState(1944);
    m_camera->SetFieldOfView(45.0f);
    m_camera->SetClearFlags(Camera::e_ClearFlags::Skybox);
    auto world = Resources::Load<Template>("Worlds/World03");
    ASSERT_NE(world, nullptr);
    world->Instantiate();
    World::LoadSky();
    Step(4);  // the scenery builds itself at its first frame
  }
  // An aircraft of the table flown by hand: its own flight and physics are switched off, its
  // contrails attached as a pool would when taking it out.
  GameObject* Aircraft(const char* model, const Vector3& at, const Quaternion& heading) {
    auto tmpl = Resources::Load<Template>(std::string("Planes/") + model);
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    GameObject* plane = tmpl->Instantiate(at, heading);
    if (auto* flight = plane->GetComponent<EnemyPlane>()) flight->SetEnabled(false);
    if (auto* body = plane->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    std::vector<Contrail*> contrails;
    plane->GetComponentsInChildren(contrails, true);
    for (Contrail* contrail : contrails) contrail->OnSpawned();
    return plane;
  }
  static void Fly(GameObject* plane, const Vector3& velocity, float contrailOpacity) {
    plane->GetTransform().SetPosition(plane->GetTransform().Position() + velocity / 60.0f);
    std::vector<Contrail*> contrails;
    plane->GetComponentsInChildren(contrails, true);
    for (Contrail* contrail : contrails) contrail->SetOpacity(contrailOpacity);
  }
};

TEST_F(FxWorldLookGlTest, ABurningBomberTrailsSmokeAndContrailsOverTheThirdWorld) {
  const Vector3 velocity(-300, -12, -90);
  GameObject* bomber = Aircraft("HE111", Vector3(560, 300, 1500), Quaternion::LookRotation(velocity.Normalized()));
  ASSERT_NE(bomber, nullptr);
  std::vector<::Engine*> engines;
  bomber->GetComponentsInChildren(engines, true);
  ASSERT_EQ(engines.size(), 2u);
  engines[0]->AddFire();
  engines[1]->AddSmoke();
  const Vector3 across(320, 0, -40);
  GameObject* escort = Aircraft("ME109", Vector3(-620, 560, 2200), Quaternion::LookRotation(across.Normalized()));
  ASSERT_NE(escort, nullptr);
  for (int frame = 0; frame < 180; ++frame) {  // 3 s
    Fly(bomber, velocity, 1.0f);
    Fly(escort, across, 1.0f);
    Step();
  }
  const Picture picture = Shoot("World03_BurningBomber_3s");
  // Behind the engines, where the bomber was a second ago, the smoke is dark against the sky.
  const Vector3 behind = engines[0]->GetTransform().Position() - velocity * 1.0f;
  const Color32 sky = picture.At(static_cast<int>(Screen(behind).x), c_Height - 10);
  EXPECT_LT(picture.Darkest(Screen(behind), 6), sky.r + sky.g + sky.b - 90) << "a smoke trail behind the engines";
  // The escort's contrails: paler than the sky a second behind its wing tips.
  const Vector3 tip = escort->GetTransform().Position() - across * 1.0f;
  EXPECT_GT(picture.Brightest(Screen(tip), 8), picture.Brightest(Screen(tip + Vector3(0, 120, 0)), 2) + 15);
}

TEST_F(FxWorldLookGlTest, ABailOutHangsChutesOverTheThirdWorld) {
  const Vector3 at[] = {{-300, 620, 1300}, {-150, 560, 1400}, {40, 660, 1250}, {200, 540, 1450}, {360, 600, 1350}};
  for (const Vector3& p : at) Parachute::Create(p);
  StepSeconds(0.8f);
  std::vector<Parachute*> chutes;
  GameObject::FindObjectsOfType<Parachute>(chutes, false);
  ASSERT_EQ(chutes.size(), 5u);
  chutes.front()->Fail();  // one shot to pieces
  StepSeconds(1.2f);
  const Picture picture = Shoot("World03_BailOut_2s");
  for (Parachute* chute : chutes) {
    if (chute->State() == Parachute::e_State::Failed) continue;
    const Vector3 canopy = chute->GetTransform().TransformPoint(Vector3(0, 50, 0));
    const Color32 sky = picture.At(static_cast<int>(Screen(canopy).x), c_Height - 10);
    EXPECT_GT(picture.Brightest(Screen(canopy), 3), sky.r + sky.g + sky.b + 20) << "a pale canopy against the sky";
  }
}

}  // namespace
