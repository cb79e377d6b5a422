// The game's own seven world resources (assets/Worlds): each one loads with its World values —
// number, floor, chutes, ground speed, a gradient sky whose horizon the fog follows — hands the
// enemy manager a full set of spawn boxes, and has its surface (tagged "Water" or "Dirt") at the
// floor height under the gunner's view; and each world's sea follows the quality level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDataFolder.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlainStore.h"
#include "foundation/GameTypes.h"
#include "foundation/Hardware.h"
#include "foundation/QualitySwitch.h"
#include "foundation/World.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

class Host : public Component {};

class WorldResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options;
    options.headless = true;
    options.assetsDir = std::string(BRACKWING_TEST_ASSETS) + "/../../assets";
    options.dataDir = data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<ManualClock>());
    RenderOptions render;
    render.headless = true;
    ASSERT_TRUE(RenderSystem::Install(*m_engine, render));
    InstallPhysics(*m_engine);
    RegisterGameTypes();
    PlainStore::Instance().SetInt(Hardware::c_QualityKey, static_cast<int>(Hardware::e_quality::high));
  }
  void TearDown() override {
    QualitySettings::Reset();
    m_engine.reset();
  }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  test::ScratchDataFolder data;
  std::unique_ptr<engine::Engine> m_engine;
};

struct Expected {
  const char* name;
  const char* shown;
  const char* surface;
  float floor;
};

const Expected c_Worlds[] = {
    {"World01", "Channel Islands", "Water", -300.0f}, {"World02", "Coral Sea", "Water", -300.0f},
    {"World03", "Aegean Isles", "Water", -300.0f},    {"World04", "Solomon Islands", "Water", -300.0f},
    {"World05", "Midway Atoll", "Water", -300.0f},    {"World06", "Sicilian Coast", "Dirt", -250.0f},
    {"World07", "Bay of Naples", "Water", -300.0f},
};

TEST_F(WorldResourcesTest, EveryWorldLoadsWithItsValuesAndSpawnBoxes) {
  // The level's expansion-pack registry brings in World06 and World07.
  std::shared_ptr<Template> packs = Resources::Load<Template>("Templates/ExpansionPacks");
  ASSERT_NE(packs, nullptr);
  packs->Instantiate();
  std::vector<std::string> names;
  for (const Expected& world : c_Worlds) names.emplace_back(world.name);
  ASSERT_EQ(World::GetPrefabNames(false), names);
  std::vector<std::string> shown;
  for (const Expected& world : c_Worlds) shown.emplace_back(world.shown);
  EXPECT_EQ(World::GetWorldNames(false), shown);

  Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  camera->SetFarClipPlane(6000.0f);
  Player::Camera(camera);
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  // Each world is built once (its scenery takes a while), and everything is checked on it.
  for (int i = 0; i < 7; ++i) {
    const Expected& expected = c_Worlds[i];
    SCOPED_TRACE(expected.name);
    host->StartRoutine(World::iLoad(expected.name));
    Step(6);
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(World::Name(), expected.name);
    EXPECT_EQ(World::Index(), i + 1);
    EXPECT_EQ(World::Floor(), expected.floor);
    EXPECT_TRUE(World::AllowChutes());
    EXPECT_EQ(World::GroundSpeed(), 500.0f);
    EXPECT_EQ(World::ScrollSpeed(), Player::Speed);

    const Material* sky = world->m_skyboxMat.Get();
    ASSERT_NE(sky, nullptr) << world->m_skyboxMat.Path();
    EXPECT_EQ(sky->ShaderName(), "Skybox/Gradient");
    EXPECT_LT(world->m_fogStart, world->m_fogEnd);
    // Aerial perspective: the fog fades into a colour close to the sky's horizon.
    const Color horizon = sky->GetColor("_HorizonColor");
    const float gap = std::fabs(horizon.r - world->m_fogColor.r) + std::fabs(horizon.g - world->m_fogColor.g) +
                      std::fabs(horizon.b - world->m_fogColor.b);
    EXPECT_LT(gap, 0.2f) << "fog and horizon disagree";

    ASSERT_NE(world->m_enemyPositionBoxRoot.Get(), nullptr);
    EXPECT_NE(EnemyPlaneMgr::StartBox(), nullptr);
    EXPECT_GE(EnemyPlaneMgr::AttackBoxes().size(), 2u);
    EXPECT_FALSE(EnemyPlaneMgr::EndBoxes().empty());

    // Ahead and down, where crashing planes and debris land: the surface at the floor height.
    if (!Resources::Load<Template>(std::string("Templates/Scenery/") + expected.name)) {
      ADD_FAILURE() << "the scenery of " << expected.name << " is missing";
      continue;
    }
    const Vector3 target(0.0f, expected.floor, 1500.0f);
    EXPECT_EQ(World::GetSurfaceTag(target), expected.surface);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), target, hit, 6000.0f, Layers::GetMask({"Background"})));
    EXPECT_NEAR(hit.point.y, expected.floor, 5.0f);
  }
}

// The world roots switch their sea by the engine's quality level, as world loading applies it:
// at level 0 (low and the competitive launch) the sea without its sun glint, at level 2 the
// full one. Every switch has both materials and something under it that it switches.
TEST_F(WorldResourcesTest, EachWorldsSeaFollowsTheQualityLevel) {
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  struct Level {
    int level;
    bool low;
  };
  for (const Level level : {Level{QualitySettings::c_Low, true}, Level{QualitySettings::c_High, false}}) {
    QualitySettings::SetQualityLevel(level.level);
    // World06 is land: its ground has no glint to leave out.
    for (const char* name : {"World01", "World02", "World03", "World04", "World05", "World07"}) {
      SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level.level));
      host->StartRoutine(World::iLoad(name));
      Step(6);
      World* world = World::Instance();
      ASSERT_NE(world, nullptr);
      std::vector<QualitySwitch*> switches;
      world->GetGameObject().GetComponentsInChildren(switches, true);
      ASSERT_FALSE(switches.empty());
      for (QualitySwitch* qualitySwitch : switches) {
        ASSERT_TRUE(qualitySwitch->LowQualityMaterial && qualitySwitch->HighQualityMaterial);
        std::vector<Renderer*> renderers;
        qualitySwitch->GetGameObject().GetComponentsInChildren(renderers, true);
        int switched = 0;
        for (Renderer* renderer : renderers) {
          const Material* material = renderer->SharedMaterial().get();
          EXPECT_NE(material,
                    level.low ? qualitySwitch->HighQualityMaterial.Get() : qualitySwitch->LowQualityMaterial.Get());
          if (material ==
              (level.low ? qualitySwitch->LowQualityMaterial.Get() : qualitySwitch->HighQualityMaterial.Get()))
            ++switched;
        }
        EXPECT_GT(switched, 0) << qualitySwitch->LowQualityMaterial.Path() << " switches nothing";
      }
      const Transform* ground = world->GetTransform().Find("Scenery/Ground");
      ASSERT_NE(ground, nullptr);
      const Material* sea = ground->GetGameObject().GetComponent<MeshRenderer>()->SharedMaterial().get();
      ASSERT_NE(sea, nullptr);
      EXPECT_EQ(sea->GetFloat("_Glossiness") > 0.0f, !level.low) << "the sun glint is the high sea's";
    }
  }
}

}  // namespace
