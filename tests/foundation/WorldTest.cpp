// World: the world list by device tier and with the expansion pack; the properties without a
// world; iLoad's frame steps (sky, fog and ambient from the resource, the spawn boxes handed to
// the enemy manager, the shader values, a whole-number start on the ground tile); the load
// routine's state, indicator and blaster rule; a quit half-way; names that have no resource;
// the surface under a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HeadlessLevel.h"
#include "SceneText.h"
#include "ScratchDataFolder.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Hardware.h"
#include "foundation/LoadScreen.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "scenery/ScrollingTerrain.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Hosts the loading routines in tests that do not go through GameState.
class Host : public Component {};

class WorldTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::InstallHeadlessLevel(GetEngine()));
    StandIns::Clear();
    GUIDebug::ForceWorldNum(0);
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  void TearDown() override {
    GUIDebug::ForceWorldNum(0);
    StandIns::Clear();
  }

  static void SetTier(Hardware::e_quality tier) {
    PlainStore::Instance().SetInt(Hardware::c_QualityKey, static_cast<int>(tier));
  }

  // The expansion-pack registry with one pack of two worlds, as the level holds it.
  static void AddPackRegistry() {
    test::BuildSceneText("Packs", R"({ "objects": [ { "name": "ExpansionPacks",
        "components": [ { "type": "ExpansionPacks" } ],
        "children": [ { "name": "Italy01", "components": [ { "type": "ExpansionPack", "m_pack": "Italy01",
                                                               "m_worlds": ["World06", "World07"] } ] } ] } ] })");
  }

  // A loading indicator under a LoadScreen, shown at first.
  static GameObject* AddLoadScreen() {
    GameObject* screen = GameObject::Create("LoadScreen");
    GameObject* indicator = GameObject::Create("LoadingInfo", &screen->GetTransform());
    auto* loadScreen = screen->AddComponent<LoadScreen>();
    loadScreen->m_loadingInfo.Reset(indicator);
    loadScreen->SetEnabled(false);  // its own level load is not under test here
    return indicator;
  }

  Host* host = nullptr;
  test::ScratchDataFolder data;
};

// --- World list ---------------------------------------------------------------------------------

TEST_F(WorldTest, WorldListByTierAndFlagWithThePackWorldsLast) {
  AddPackRegistry();
  struct Case {
    Hardware::e_quality tier;
    bool includeHardwareLimited;
    std::vector<std::string> names;
  };
  const std::vector<std::string> all = {"World01", "World02", "World03", "World04", "World05", "World06", "World07"};
  const std::vector<std::string> lowTier = {"World01", "World02", "World03", "World04", "World06", "World07"};
  const Case cases[] = {
      {Hardware::e_quality::low, false, lowTier},
      {Hardware::e_quality::low, true, all},
      {Hardware::e_quality::medium, false, all},
      {Hardware::e_quality::high, false, all},
  };
  for (const Case& c : cases) {
    SetTier(c.tier);
    EXPECT_EQ(World::GetPrefabNames(c.includeHardwareLimited), c.names)
        << "tier " << static_cast<int>(c.tier) << " flag " << c.includeHardwareLimited;
  }

  // Count and IndexToName follow the device's list: on a low-tier device World05 drops out.
  SetTier(Hardware::e_quality::low);
  EXPECT_EQ(World::Count(), 6);
  EXPECT_EQ(World::IndexToName(4), "World06");
  SetTier(Hardware::e_quality::high);
  EXPECT_EQ(World::Count(), 7);
  EXPECT_EQ(World::IndexToName(4), "World05");
  EXPECT_EQ(World::IndexToName(6), "World07");

  const std::string random = World::GetRandomPrefabName();
  EXPECT_NE(std::find(all.begin(), all.end(), random), all.end()) << random;
}

TEST_F(WorldTest, AnIndexOutsideTheListIsLoggedAndGivesTheFirstWorld) {
  SetTier(Hardware::e_quality::high);
  for (int index : {-1, 5, 99}) {
    test::LogCapture log(LogType::Error);
    EXPECT_EQ(World::IndexToName(index), "World01") << index;
    EXPECT_TRUE(log.Contains("outside the world list")) << index;
  }
}

// --- Properties ---------------------------------------------------------------------------------

TEST_F(WorldTest, WithoutAWorldThePropertiesAnswerTheirNeutralValues) {
  EXPECT_EQ(World::Instance(), nullptr);
  EXPECT_EQ(World::Floor(), -10000.0f);
  EXPECT_TRUE(World::AllowChutes());
  EXPECT_EQ(World::GroundSpeed(), Player::Speed);
  EXPECT_EQ(World::ScrollSpeed(), Player::Speed);
  EXPECT_EQ(World::Name(), "");
  EXPECT_EQ(World::Index(), 0);
  World::GroundSpeed(123.0f);  // no world to change: nothing happens
  EXPECT_EQ(World::GroundSpeed(), Player::Speed);
}

TEST_F(WorldTest, TheScrollSpeedIsTheGroundSpeedOnlyWhenTheWorldSaysSo) {
  host->StartRoutine(World::iLoad("World01"));
  Step(6);
  ASSERT_EQ(World::Name(), "World01");
  EXPECT_EQ(World::GroundSpeed(), 650.0f);
  EXPECT_EQ(World::ScrollSpeed(), Player::Speed) << "World01 scrolls at the plane's speed";

  host->StartRoutine(World::iLoad("World02"));
  Step(6);
  ASSERT_EQ(World::Name(), "World02");
  EXPECT_EQ(World::ScrollSpeed(), 800.0f);
  EXPECT_EQ(Shader::GetGlobalFloat("_WorldOffsetSpeed"), 800.0f);
  World::GroundSpeed(900.0f);
  EXPECT_EQ(World::ScrollSpeed(), 900.0f);
}

// --- Loading ------------------------------------------------------------------------------------

TEST_F(WorldTest, ILoadSwapsTheWorldStepByStep) {
  host->StartRoutine(World::iLoad("World02"));
  Step(6);
  GameObject* old = GameObject::Find("World02");
  ASSERT_NE(old, nullptr);
  RenderSettings::SetFog(false);
  EnemyPlaneMgr::InitBoxes(nullptr);

  host->StartRoutine(World::iLoad("World01"));
  // At once: the old world is on its way out and is no longer the loaded one.
  EXPECT_TRUE(old->IsDestroyRequested());
  EXPECT_EQ(World::Instance(), nullptr);

  Step();  // made from the resource, with its sky
  World* world = World::Instance();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->GetGameObject().Name(), "World01");
  EXPECT_EQ(World::s_lastLoaded, "World01");
  EXPECT_EQ(World::Floor(), -300.0f);
  EXPECT_FALSE(World::AllowChutes());
  EXPECT_EQ(World::Index(), 1);
  ASSERT_NE(RenderSettings::Skybox(), nullptr);
  EXPECT_EQ(RenderSettings::Skybox().get(), world->m_skyboxMat.Get());
  EXPECT_EQ(RenderSettings::AmbientSkyColor(), world->m_skyColor);
  EXPECT_EQ(RenderSettings::AmbientEquatorColor(), world->m_equatorColor);
  EXPECT_EQ(RenderSettings::AmbientGroundColor(), world->m_groundColor);
  EXPECT_TRUE(RenderSettings::Fog());
  EXPECT_EQ(RenderSettings::FogColor(), world->m_fogColor);
  EXPECT_EQ(RenderSettings::FogStartDistance(), 1234.0f);
  EXPECT_EQ(RenderSettings::FogEndDistance(), 4321.0f);
  EXPECT_EQ(EnemyPlaneMgr::StartBox(), nullptr) << "the boxes come after the scenery has built";

  Step(2);  // the scenery builds itself (and the world's first frame sets the shader values)
  EXPECT_EQ(EnemyPlaneMgr::StartBox(), nullptr);
  Shader::SetGlobalFloat("_OffsetY", 0.0f);

  Step();  // quality, spawn boxes, shader values
  Transform* boxes = world->GetTransform().Find("SpawnBoxes");
  ASSERT_NE(boxes, nullptr);
  ASSERT_NE(EnemyPlaneMgr::StartBox(), nullptr);
  EXPECT_EQ(&EnemyPlaneMgr::StartBox()->GetGameObject(), &boxes->Find("StartBox")->GetGameObject());
  EXPECT_EQ(EnemyPlaneMgr::AttackBoxes().size(), 2u);
  EXPECT_EQ(Shader::GetGlobalFloat("_WorldOffsetSpeed"), Player::Speed);
  EXPECT_EQ(Shader::GetGlobalFloat("_OffsetY"), -500.0f);

  Step();  // a random whole-number start on the ground tile
  ScrollingTerrain* ground = world->GetComponentInChildren<ScrollingTerrain>();
  ASSERT_NE(ground, nullptr);
  const float z = ground->GetTransform().LocalPosition().z;
  EXPECT_GE(z, 0.0f);
  EXPECT_LE(z, 1000.0f);
  EXPECT_EQ(z, std::floor(z));
}

TEST_F(WorldTest, ANameWithoutAResourceIsLoggedAndTheFirstWorldLoadsInstead) {
  test::LogCapture log(LogType::Error);
  host->StartRoutine(World::iLoad("NoSuchWorld"));
  Step(6);
  EXPECT_TRUE(log.Contains("NoSuchWorld"));
  EXPECT_EQ(World::Name(), "World01");
  EXPECT_EQ(World::s_lastLoaded, "World01");
}

TEST_F(WorldTest, ForceWorldNumPicksTheWorldAndBeyondTheListLoadsTheFirstOne) {
  // The debug flags work in debug builds only.
  const bool debugSetting = BuildInfo::DebugBuildSetting();
  BuildInfo::SetDebugBuildSetting(true);
  GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  GameObject::Create("GUIDebug")->AddComponent<GUIDebug>();
  SetTier(Hardware::e_quality::high);
  struct Case {
    int force;
    std::string loaded;
  };
  for (const Case& c : {Case{2, "World02"}, Case{40, "World01"}}) {
    GUIDebug::ForceWorldNum(c.force);
    host->StartRoutine(World::iLoadAndPlay("World03", true, false));
    Step(80);
    EXPECT_EQ(World::Name(), c.loaded) << c.force;
    EXPECT_EQ(World::State, World::e_State::Ready);
  }
  BuildInfo::SetDebugBuildSetting(debugSetting);
}

TEST_F(WorldTest, LoadAndPlayShowsTheIndicatorWhileLoadingAndMarksTheWorldReady) {
  GameObject* indicator = AddLoadScreen();
  indicator->SetActive(false);
  World::State = World::e_State::Ready;

  host->StartRoutine(World::iLoadAndPlay("World01", true, false));
  EXPECT_EQ(World::State, World::e_State::Loading);
  EXPECT_TRUE(indicator->ActiveSelf());

  Step(5);  // the world is there; the gun is recentred and the view settles for 1 s
  EXPECT_EQ(World::Name(), "World01");
  EXPECT_EQ(World::State, World::e_State::Loading);
  Step(45);
  EXPECT_EQ(World::State, World::e_State::Loading) << "still within the second after the load";
  Step(10);
  EXPECT_EQ(World::State, World::e_State::Ready);
  EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(WorldTest, BetweenWavesInBlasterModeTheViewIsNotRecentredAndTheSecondIsSkipped) {
  GameSettings::EnsureSettingsLoaded();  // so that the stored settings do not replace the mode
  GameSettings* settings = GameSettings::Instance();
  struct Case {
    e_inputMode mode;
    bool firstWave;
    bool readyRightAfterTheLoad;
  };
  const Case cases[] = {
      {e_inputMode::Blaster, false, true},
      {e_inputMode::Blaster, true, false},
      {e_inputMode::Touch, false, false},
  };
  for (const Case& c : cases) {
    settings->m_inputMode = c.mode;
    host->StartRoutine(World::iLoadAndPlay("World01", c.firstWave, false));
    Step(6);
    EXPECT_EQ(World::State == World::e_State::Ready, c.readyRightAfterTheLoad)
        << "mode " << static_cast<int>(c.mode) << " first wave " << c.firstWave;
    Step(60);
    EXPECT_EQ(World::State, World::e_State::Ready);
  }
}

TEST_F(WorldTest, QuittingDuringALoadHidesTheIndicatorAndLeavesTheStateReady) {
  GameObject* indicator = AddLoadScreen();
  World::Load("World01", true, false);
  Step(2);
  ASSERT_TRUE(indicator->ActiveSelf());
  ASSERT_EQ(World::State, World::e_State::Loading);

  GameState::QuitGame();
  EXPECT_FALSE(indicator->ActiveSelf()) << "the loading indicator must not stay over the main menu";
  EXPECT_EQ(World::State, World::e_State::Ready);
  Step(80);
  EXPECT_EQ(World::State, World::e_State::Ready);
  EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(WorldTest, AWorldDestroyedWhileItBuildsEndsTheLoadQuietly) {
  EnemyPlaneMgr::InitBoxes(nullptr);
  host->StartRoutine(World::iLoad("World01"));
  Step(2);
  ASSERT_NE(World::Instance(), nullptr);
  World::Destroy();  // the tutorial, say, takes over while the scenery builds
  Step(6);
  EXPECT_EQ(World::Instance(), nullptr);
  EXPECT_EQ(EnemyPlaneMgr::StartBox(), nullptr);
}

TEST_F(WorldTest, DestroyRemovesEveryWorld) {
  host->StartRoutine(World::iLoad("World01"));
  Step(6);
  GameObject::Create("Stray")->AddComponent<World>();
  World::Destroy();
  Step();
  EXPECT_EQ(World::Instance(), nullptr);
  EXPECT_EQ(GameObject::Find("World01"), nullptr);
  EXPECT_EQ(GameObject::Find("Stray"), nullptr);
}

// --- Surface under a point ----------------------------------------------------------------------

TEST_F(WorldTest, SurfaceTagIsTheBackgroundObjectTheCameraRaySees) {
  host->StartRoutine(World::iLoad("World01"));
  Step(6);
  Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  camera->SetFarClipPlane(5000.0f);
  Player::Camera(camera);
  // A wall ahead of the camera, on the surface layer too, and a foreign one on another layer.
  GameObject* cliff = GameObject::Create("Cliff");
  cliff->SetTag("Dirt");
  cliff->SetLayer(Layers::NameToLayer("Background"));
  cliff->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1500.0f));
  cliff->AddComponent<BoxCollider>()->SetSize(Vector3(200.0f, 200.0f, 10.0f));
  GameObject* plane = GameObject::Create("Plane");
  plane->SetTag("Enemy");
  plane->GetTransform().SetPosition(Vector3(0.0f, -100.0f, 600.0f));
  plane->AddComponent<BoxCollider>()->SetSize(Vector3(50.0f, 50.0f, 50.0f));
  Step();

  struct Case {
    Vector3 pos;
    std::string tag;
  };
  const Case cases[] = {
      {Vector3::Zero(), "Dirt"},                   // straight ahead
      {Vector3(0.0f, -300.0f, 1200.0f), "Water"},  // down onto the sea, past the plane
      {Vector3(0.0f, 1000.0f, 100.0f), ""},        // up into the sky
      {Vector3(0.0f, -300.0f, -30000.0f), ""},     // beyond the far clip
  };
  for (const Case& c : cases) {
    EXPECT_EQ(World::GetSurfaceTag(c.pos), c.tag) << c.pos.x << " " << c.pos.y << " " << c.pos.z;
  }
}

}  // namespace
