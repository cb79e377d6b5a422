// The start-up scenes: LoadScreen bringing in the level after its delay (with the competitive
// scene only in the tournament edition) or, under a QuickStart object, only hiding its
// indicator; QuickStart removing itself next to the loading scene or waking its children and
// starting the tutorial or the competitive scene by the level's name; BuildModeConditional by
// edition; the logo splash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneText.h"
#include "ScratchDataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BuildInfo.h"
#include "foundation/BuildModeConditional.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/LoadScreen.h"
#include "foundation/QuickStart.h"
#include "foundation/SplashManager.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"
#include "ui/CovertArt.h"

namespace {

using namespace engine;
using SKU = BuildInfo::e_SKU;

class StartupScenesTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    StandIns::Clear();
    BuildInfo::SetSKU(SKU::standard);
  }
  void TearDown() override { StandIns::Clear(); }

  // The loading scene's script with its indicator, under `parent` when one is given.
  static GameObject* AddLoadScreen(Transform* parent = nullptr, float delaySeconds = 0.5f) {
    GameObject* screen = GameObject::Create("LoadScreen", parent);
    GameObject* indicator = GameObject::Create("LoadingInfo", &screen->GetTransform());
    auto* loadScreen = screen->AddComponent<LoadScreen>();
    loadScreen->m_delayTime = delaySeconds;
    loadScreen->m_loadingInfo.Reset(indicator);
    return indicator;
  }

  static bool LevelLoaded() { return SceneManager::Current().IsSceneLoaded("Level01"); }
  // The match values' scene, which the tournament edition loads at start-up.
  static bool CompetitiveLoaded() { return SceneManager::Current().IsSceneLoaded("Competitive"); }
  static void UnloadCompetitive() {
    if (Scene* match = SceneManager::Current().GetSceneByName("Competitive")) SceneManager::Current().UnloadSceneNow(*match);
  }

  static GameObject* AddCanvas(const char* name) {
    GameObject* obj = GameObject::Create(name);
    obj->AddComponent<RectTransform>();
    obj->AddComponent<Canvas>();
    return obj;
  }
  // Whether `canvas` draws after every other canvas.
  static bool DrawsLast(const Canvas* canvas) {
    // The list runs from first drawn to last, so its back is the canvas on top. With no canvases
    // the answer is false.
    std::vector<Canvas*> order;
    Canvas::GetCanvasesInDrawOrder(order);
    return !order.empty() && order.back() == canvas;
  }

  test::ScratchDataFolder data;
};

// --- LoadScreen -----------------------------------------------------------------------------------

TEST_F(StartupScenesTest, TheLevelArrivesAfterTheDelayAndTheIndicatorGoesByEdition) {
  struct Case {
    SKU sku;
    int competitiveLoads;
  };
  for (const Case c : {Case{SKU::standard, 0}, Case{SKU::Vazuva, 1}}) {
    BuildInfo::SetSKU(c.sku);
    StandIns::Clear();
    // The cover and, made after it at the same sorting order, a canvas that draws over it until
    // the cover is sorted again.
    GameObject* cover = AddCanvas("CovertArt");
    cover->AddComponent<CanvasGroup>();
    cover->AddComponent<CovertArt>();
    GameObject* later = AddCanvas("Canvas_Later");
    GameObject* indicator = AddLoadScreen();
    Step(20);  // 0.4 s: still waiting
    EXPECT_FALSE(LevelLoaded());
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_FALSE(DrawsLast(CovertArt::Canvas()));
    Step(10);
    ASSERT_TRUE(LevelLoaded()) << static_cast<int>(c.sku);
    EXPECT_NE(GameObject::Find("LevelMarker"), nullptr);
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_TRUE(DrawsLast(CovertArt::Canvas())) << "the cover is sorted again over what arrived";
    EXPECT_EQ(LoadScreen::Instance(), indicator->GetTransform().Parent()->GetGameObject().GetComponent<LoadScreen>());

    // The tournament edition brings in the match values with the level.
    Step(3);
    EXPECT_EQ(CompetitiveLoaded(), c.competitiveLoads == 1) << static_cast<int>(c.sku);
    UnloadCompetitive();

    // The indicator is world loading's from now on.
    LoadScreen::ShowLoading(true);
    EXPECT_TRUE(indicator->ActiveSelf());
    Scene* level = SceneManager::Current().GetSceneByName("Level01");
    SceneManager::Current().UnloadSceneNow(*level);
    Object::DestroyImmediate(&indicator->GetTransform().Parent()->GetGameObject());
    Object::DestroyImmediate(later);
    Object::DestroyImmediate(cover);
  }
}

// The shipped loading scene waits no time of its own: the level takes long enough to load.
TEST_F(StartupScenesTest, WithNoDelayTheLevelFollowsTheFirstDrawnFrames) {
  GameObject* indicator = AddLoadScreen(nullptr, 0.0f);
  Step();
  EXPECT_TRUE(indicator->ActiveSelf()) << "the indicator is up for the first frame";
  EXPECT_FALSE(LevelLoaded());
  Step(3);
  EXPECT_TRUE(LevelLoaded());
  EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(StartupScenesTest, UnderAQuickStartObjectTheLevelIsNotLoadedAgain) {
  // This object has only the name, with no QuickStart component, so the result cannot come from
  // that script.
  GameObject* quickStart = GameObject::Create("QuickStart");
  GameObject* indicator = AddLoadScreen(&quickStart->GetTransform());
  Step();
  EXPECT_FALSE(indicator->ActiveSelf()) << "hidden at the first frame";
  // With the first frame this is about 2 s, four times the delay, so a load that was merely late
  // would show.
  Step(100);
  EXPECT_FALSE(LevelLoaded());
}

// --- QuickStart -----------------------------------------------------------------------------------

TEST_F(StartupScenesTest, QuickStartRemovesItselfBesideTheLoadingSceneAndElseWakesItsChildren) {
  const char* level = R"({ "objects": [ { "name": "QuickStart", "components": [ { "type": "QuickStart" } ],
      "children": [ { "name": "DevGameState", "active": false }, { "name": "DevCamera", "active": false } ] } ] })";

  test::BuildSceneText("LevelDirect", level);
  GameObject* quickStart = GameObject::Find("QuickStart");
  ASSERT_NE(quickStart, nullptr);
  // Both children were written as inactive and Find passes over inactive objects, so finding them
  // proves they were woken. No Step is needed for it.
  EXPECT_NE(GameObject::Find("DevGameState"), nullptr) << "the children are made active";
  EXPECT_NE(GameObject::Find("DevCamera"), nullptr);
  Object::DestroyImmediate(quickStart);

  // An empty scene with this name is enough, but it has to exist before the level's QuickStart is
  // built.
  SceneManager::Current().CreateScene("Loading");
  test::BuildSceneText("LevelFromLoading", level);
  Step();
  // The search includes inactive objects, so switching QuickStart off instead of destroying it
  // would fail here.
  EXPECT_EQ(GameObject::FindIncludingInactive("QuickStart"), nullptr) << "it destroys itself";
  EXPECT_EQ(GameObject::Find("DevGameState"), nullptr);
}

TEST_F(StartupScenesTest, QuickStartStartsWhatTheActiveSceneNameAsks) {
  struct Case {
    const char* scene;
    SKU sku;
    int tutorialPlays;
    int competitiveLoads;
  };
  const Case cases[] = {
      {"TutorialLevel", SKU::Vazuva, 1, 0},  // both words: the tutorial only
      {"Tutorial", SKU::standard, 1, 0},    {"Level02", SKU::Vazuva, 0, 1},
      {"Level02", SKU::standard, 0, 0},     {"Hangar", SKU::Vazuva, 0, 0},
  };
  for (const Case& c : cases) {
    BuildInfo::SetSKU(c.sku);
    StandIns::Clear();
    Scene* scene = test::BuildSceneText(c.scene, R"({ "objects": [ { "name": "QuickStart",
                                                      "components": [ { "type": "QuickStart" } ] } ] })");
    SceneManager::Current().SetActiveScene(scene);
    Step();
    // The tutorial's start puts the game into its state (looked up, not made, for the others).
    const GameState* state = GameObject::FindObjectOfType<GameState>();
    EXPECT_EQ(state && state->m_gameState == e_GameState::Tutorial, c.tutorialPlays == 1) << c.scene;
    Step(3);
    EXPECT_EQ(CompetitiveLoaded(), c.competitiveLoads == 1) << c.scene << " " << static_cast<int>(c.sku);
    UnloadCompetitive();
    SceneManager::Current().UnloadSceneNow(*scene);
  }
}

// --- BuildModeConditional -------------------------------------------------------------------------

TEST_F(StartupScenesTest, AnObjectStaysOnlyInItsEdition) {
  struct Case {
    const char* limit;
    SKU sku;
    bool active;
  };
  // "any" is not a wildcard: it matches neither edition, so the object is inactive in both.
  const Case cases[] = {
      {"standard", SKU::standard, true}, {"standard", SKU::Vazuva, false}, {"Vazuva", SKU::Vazuva, true},
      {"Vazuva", SKU::standard, false},  {"any", SKU::standard, false},    {"any", SKU::Vazuva, false},
  };
  for (const Case& c : cases) {
    BuildInfo::SetSKU(c.sku);
    const std::string json = std::string(R"({ "objects": [ { "name": "Promo", "components": [
        { "type": "BuildModeConditional", "m_limitSKU": ")") +
                             c.limit + R"(" } ] } ] })";
    Scene* scene = test::BuildSceneText("Editions", json);
    // A plain Find would miss the object in the cases where it is switched off, and the assertion
    // below would fail.
    GameObject* promo = GameObject::FindIncludingInactive("Promo");
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->ActiveSelf(), c.active) << c.limit << " in " << static_cast<int>(c.sku);
    SceneManager::Current().UnloadSceneNow(*scene);
  }
}

// --- SplashManager --------------------------------------------------------------------------------

TEST_F(StartupScenesTest, TheSplashFadesTheLogoInAndOutAndThenAsksForItsScene) {
  GameObject* splash = GameObject::Create("Splash");
  Image* logo = GameObject::Create("Logo", &splash->GetTransform())->AddComponent<Image>();
  // The logo is wired up before the first Step, so the script has its image when the fade begins.
  splash->AddComponent<SplashManager>()->LogoImg.Reset(logo);
  test::LogCapture log(LogType::Error);

  Step();
  EXPECT_LT(logo->GetColor().a, 0.05f) << "starts transparent";
  Step(37);  // 0.75 s: half-way in
  // 38 frames have run, about 0.75 s, and half opacity there means a fade-in of about 1.5 s.
  EXPECT_NEAR(logo->GetColor().a, 0.5f, 0.05f);
  Step(50);  // 1.75 s: in
  EXPECT_EQ(logo->GetColor().a, 1.0f);
  Step(40);  // 2.55 s: fading out
  // The two bounds together show a gradual fade: still opaque would break the first, cut to
  // nothing the second.
  EXPECT_LT(logo->GetColor().a, 0.8f);
  EXPECT_GT(logo->GetColor().a, 0.5f);
  EXPECT_FALSE(log.Contains("VRSelectionScene"));
  Step(30);  // past 3 s: the next scene is asked for (this build has none)
  // The request can be seen only through the captured error log, which names the scene that could
  // not be loaded.
  EXPECT_TRUE(log.Contains("VRSelectionScene"));
}

}  // namespace
