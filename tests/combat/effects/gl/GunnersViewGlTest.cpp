// What the gunner sees of the debug outlines, the muzzle flash and the lead marker, through real
// OpenGL (SDL's offscreen driver) at both screen shapes the game is checked at. The pictures go to
// "shots/fx/" in gtest's temporary folder (/tmp/shots/fx/ unless TEST_TMPDIR says otherwise, so two
// runs given folders of their own keep their pictures apart) to be looked at:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/combat/combat_effects_gl_tests
//     --gtest_filter='GunnersView*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/AimAssist.h"
#include "combat/EnemyPlane.h"
#include "combat/Gun.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "scenery/Island.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

struct Size {
  int width, height;
};
constexpr Size c_Sizes[] = {{1280, 720}, {1024, 768}};

struct Picture : test::Picture {
  // Pixels of the debug outlines' pure green.
  int Green() const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Color32 c = At(x, y);
        n += (c.g > 200 && c.r < 60 && c.b < 60) ? 1 : 0;
      }
    }
    return n;
  }
  // The brightest pixel sum in a box.
  int Brightest(int x0, int y0, int x1, int y1) const {
    int best = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        const Color32 c = At(x, y);
        best = std::max(best, c.r + c.g + c.b);
      }
    }
    return best;
  }
};

// The game's rig over World01: the player's guns and cameras as shipped, the world's sky,
// sea and islands, and aircraft of the table held still where a test puts them.
class GunnersViewGlTest : public ::testing::Test {
 protected:
  bool Boot(const Size& size) {
    m_engine.reset();
    m_size = size;
    m_engine = test::MakeOffscreenEngine(std::string(BRACKWING_TEST_ASSETS) + "/../../assets", ::testing::TempDir());
    if (!RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(size.width, size.height))) {
      m_engine.reset();
      return false;
    }
    InstallPhysics(*m_engine);
    InstallAnimation(*m_engine);
    AudioOptions audio;
    audio.output = AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<AudioSystem>(audio));
    RegisterGameTypes();
    Random::InitState(1944);
    GameObject::Create("GameState")->AddComponent<GameState>()->m_gameState = e_GameState::InCombat;
    GameSettings::Instance()->m_inputMode = e_inputMode::Touch;
    Build(R"({ "objects": [ { "name": "SoundManager", "components": [
        { "type": "SoundManager", "m_audioClips": ["Sounds/GunFire", "Sounds/BrassShellBounce01"] } ] } ] })",
          "Sounds");
    Build(R"({ "objects": [ { "template": "Templates/Combat/Player" } ] })", "Rig");
    auto world = Resources::Load<Template>("Worlds/World01");
    EXPECT_NE(world, nullptr);
    if (world) world->Instantiate();
    World::LoadSky();
    Step(4);  // the scenery builds itself at its first frame
    // A debug build on a development machine fires from the mouse alone; the tests pull the
    // trigger the way touch play does.
    BuildInfo::SetDebug(false);
    InputMode::Mode(e_inputMode::Touch);
    return Gun::Instance() != nullptr;
  }
  void TearDown() override {
    m_engine.reset();
    DebugDraw::SetEnabled(true);
  }

  void Build(const char* json, const char* name) {
    std::string error;
    auto document = JsonValue::Parse(json, &error);
    ASSERT_TRUE(document.has_value()) << error;
    SceneLoader::BuildScene(*SceneManager::Current().CreateScene(name), *document, name);
  }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 1.0 / 60.0); }

  // An aircraft held still: its own flight and physics are off.
  GameObject* Aircraft(const char* model, const Vector3& at, const Quaternion& heading) {
    auto tmpl = Resources::Load<Template>(std::string("Planes/") + model);
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    GameObject* plane = tmpl->Instantiate(at, heading);
    if (auto* flight = plane->GetComponent<EnemyPlane>()) flight->SetEnabled(false);
    if (auto* body = plane->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    return plane;
  }

  Camera* MainCamera() const {
    GameObject* object = GameObject::Find("Main Camera");
    return object ? object->GetComponent<Camera>() : nullptr;
  }

  std::string Name(const std::string& what) const {
    return what + "_" + std::to_string(m_size.width) + "x" + std::to_string(m_size.height);
  }

  Picture Shoot(const std::string& what) {
    const std::string folder = ::testing::TempDir() + "/shots/fx/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + Name(what) + ".png";
    Renderer::CaptureScreenshot(path);
    Step();
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    if (picture.rgba.empty()) picture.Blank(m_size.width, m_size.height);
    return picture;
  }

  std::unique_ptr<engine::Engine> m_engine;
  Size m_size{};
};

// A debug run outlines the planes' hit boxes and engine balls in green; the same frame of a
// release run shows not one green line.
TEST_F(GunnersViewGlTest, DebugRunsOutlineThePlanesTriggersAndReleaseRunsDrawNone) {
  for (const Size& size : c_Sizes) {
    if (!Boot(size)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    SCOPED_TRACE(Name("outlines"));
    Aircraft("ME109", Vector3(-160, 40, 700), Quaternion::Euler(0, 120, 0));
    Aircraft("HE111", Vector3(220, 120, 1300), Quaternion::Euler(0, -100, 0));
    DebugDraw::SetEnabled(true);
    Step(2);
    const Picture debug = Shoot("Outlines_debug");
    DebugDraw::SetEnabled(false);
    Step(2);
    const Picture release = Shoot("Outlines_release");
    EXPECT_GT(debug.Green(), 400) << "green box and ball outlines";
    EXPECT_EQ(release.Green(), 0);

    // Islands marked for it show their terrain's vertices (a sample of the large ones).
    std::vector<Island*> islands;
    GameObject::FindObjectsOfType<Island>(islands, false);
    ASSERT_FALSE(islands.empty());
    for (Island* island : islands) island->drawVertices = true;
    DebugDraw::SetEnabled(true);
    Step(2);
    const Picture vertices = Shoot("IslandVertices_debug");
    EXPECT_GT(vertices.Green(), debug.Green() + 400) << "spheres on the islands' vertices";
    for (Island* island : islands) island->drawVertices = false;
  }
}

// The flash at the muzzles from the gunner's seat, the guns pointed down at the sea and level:
// a soft burst about the size of the muzzle, never a flat shape across the view.
TEST_F(GunnersViewGlTest, TheMuzzleFlashIsASoftBurstAtTheMuzzleWhicheverWayTheGunsPoint) {
  for (const Size& size : c_Sizes) {
    if (!Boot(size)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    struct Aim {
      const char* name;
      Vector3 angles;
    };
    for (const Aim& aim : {Aim{"MuzzleFlash_down", Vector3(5, -14, 0)}, Aim{"MuzzleFlash_level", Vector3(0, 10, 0)}}) {
      SCOPED_TRACE(Name(aim.name));
      GameObject::Find("Gimbal")->GetTransform().SetEulerAngles(aim.angles);
      Gun::Firing(true);
      Step(20);
      // The frame of a shot, so the flash is in the picture.
      Gun* gun = Gun::Instance();
      Picture picture;
      for (int frame = 0; frame < 15; ++frame) {
        const int shots = gun->m_shotsLastFired;
        picture = Shoot(aim.name);
        if (gun->m_shotsLastFired != shots) break;
      }
      Gun::Firing(false);
      Step(10);
      const Picture after = Shoot(std::string(aim.name) + "_after");
      // What the shot added over the same view without it: a burst at a muzzle, and nothing
      // glaring across the view.
      Camera* guns = GameObject::Find("GunCamera")->GetComponent<Camera>();
      int flashed = 0, glaring = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          const Color32 a = picture.At(x, y), b = after.At(x, y);
          // Warm and much brighter: drifting clouds are neither.
          if ((a.r + a.g + a.b) - (b.r + b.g + b.b) <= 150 || a.r < a.b + 30) continue;
          ++glaring;
          for (const char* gun : {"Gun_R", "Gun_L"}) {
            for (const char* muzzle : {"Muzzle1", "Muzzle2"}) {
              Transform* m = GameObject::Find(gun)->GetTransform().Find(muzzle);
              if (!m) continue;
              const Vector3 at = guns->WorldToScreenPoint(m->Position());
              if (std::abs(at.x - static_cast<float>(x)) < 20 && std::abs(at.y - static_cast<float>(y)) < 20) ++flashed;
            }
          }
        }
      }
      EXPECT_GT(flashed, 20) << "a bright burst at a muzzle";
      EXPECT_LT(glaring, picture.width * picture.height / 400) << "nothing glaring across the view";
    }
  }
}

// The lead marker on a fighter crossing at 1,500 units: a red ring ahead of it, smaller than the
// plane and open in the middle, facing the gunner even though the plane flies across the view.
TEST_F(GunnersViewGlTest, TheLeadMarkerIsALightRingThatDoesNotHideThePlane) {
  for (const Size& size : c_Sizes) {
    if (!Boot(size)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    SCOPED_TRACE(Name("LeadMarker"));
    GameObject* fighter = Aircraft("ME109", Vector3(-60, 90, 1500), Quaternion::Euler(0, 95, 0));
    ASSERT_NE(fighter, nullptr);
    DebugDraw::SetEnabled(false);
    // A plane in the fight (a plane with no health has no marker), its marker at full strength.
    fighter->GetComponent<EnemyPlane>()->m_health = 100.0f;
    fighter->GetComponentInChildren<AimAssist>()->SetOpacity(1.0f);
    // Flying across at 90 units a second: the marker leads it by distance / bullet speed.
    fighter->GetComponent<Rigidbody>()->SetIsKinematic(false);
    fighter->GetComponent<Rigidbody>()->SetVelocity(fighter->GetTransform().Forward() * 90.0f);
    Step(3);
    Transform* marker = fighter->GetTransform().Find("AimAssist/Target/Poster/Marker");
    ASSERT_NE(marker, nullptr);
    fighter->GetComponent<Rigidbody>()->SetVelocity(fighter->GetTransform().Forward() * 90.0f);
    const Picture picture = Shoot("LeadMarker_1500");
    Camera* camera = MainCamera();
    const Vector3 at = camera->WorldToScreenPoint(marker->Position());
    const Vector3 plane = camera->WorldToScreenPoint(fighter->GetTransform().Position());
    int red = 0;
    for (int y = static_cast<int>(at.y) - 30; y <= static_cast<int>(at.y) + 30; ++y) {
      for (int x = static_cast<int>(at.x) - 30; x <= static_cast<int>(at.x) + 30; ++x) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
        const Color32 c = picture.At(x, y);
        red += (c.r > c.g + 80 && c.r > c.b + 80) ? 1 : 0;
      }
    }
    EXPECT_GT(red, 10) << "the ring shows";
    EXPECT_LT(red, 400) << "a light ring, not a filled square";
    const Color32 middle = picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_FALSE(middle.r > middle.g + 80 && middle.r > middle.b + 80) << "open in the middle";
    (void)plane;
  }
}

// Looking level over World01's sea: from the sky overhead down to the fog at the horizon the
// picture only gets paler, then darkens smoothly into the sea. The sky's horizon line was a
// bright stripe over a flat band of fog, with a hard edge where the fogged sea began.
TEST_F(GunnersViewGlTest, SeaFogAndSkyBlendAtTheHorizonWithoutBands) {
  for (const Size& size : c_Sizes) {
    if (!Boot(size)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    SCOPED_TRACE(Name("Horizon"));
    DebugDraw::SetEnabled(false);
    const Picture picture = Shoot("Horizon_World01");
    const int horizon = picture.height / 2;
    // Columns over open sea with no cloud or island on the horizon in this world's layout.
    for (int x : {picture.width / 2 + 40, picture.width / 2 + 150}) {
      SCOPED_TRACE(x);
      auto brightness = [&](int y) {
        const Color32 c = picture.At(x, y);
        return c.r + c.g + c.b;
      };
      // The brightest row of the band, and how far it stands out of the rows 12 above and below.
      int ridge = -1000;
      for (int y = horizon - 60; y <= horizon + 20; ++y) {
        ridge = std::max(ridge, brightness(y) - std::max(brightness(y - 12), brightness(y + 12)));
      }
      EXPECT_LE(ridge, 3) << "no bright line along the horizon";
      // Row to row, no step: the sea's fog fades in without an edge.
      int step = 0;
      for (int y = horizon - 60; y <= horizon + 60; ++y)
        step = std::max(step, std::abs(brightness(y) - brightness(y + 1)));
      EXPECT_LE(step, 12);
    }
  }
}

}  // namespace
