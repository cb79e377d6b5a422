/*
 * Checks that QualitySwitch puts the low or the high material on the renderers below its object,
 * as the global quality level and its own threshold decide. SetUp installs a headless render
 * system and loads three materials, which the tests then compare by pointer. MakePart builds a
 * small object tree with renderers on those materials; a test sets the level, runs the switch and
 * reads the shared materials back. The quality level and the texture limit are global state, so
 * TearDown resets them after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "foundation/QualitySwitch.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class QualitySwitchTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RenderOptions options;
    options.headless = true;
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests need not
    // check for null materials.
    ASSERT_TRUE(RenderSystem::Install(GetEngine(), options));
    low = Resources::Load<Material>("Materials/QualityTest/Low");
    high = Resources::Load<Material>("Materials/QualityTest/High");
    other = Resources::Load<Material>("Materials/QualityTest/Other");
    ASSERT_TRUE(low && high && other);
  }
  void TearDown() override { QualitySettings::Reset(); }

  // A world part with two renderers of the switchable materials and one of another material.
  QualitySwitch* MakePart(GameObject*& first, GameObject*& foreign, bool bothMaterials = true) {
    GameObject* part = GameObject::Create("Island");
    auto* qualitySwitch = part->AddComponent<QualitySwitch>();
    qualitySwitch->LowQualityMaterial.SetPath("Materials/QualityTest/Low");
    // Without this path the switch knows only its low material, the case that has to leave the
    // renderers alone.
    if (bothMaterials) qualitySwitch->HighQualityMaterial.SetPath("Materials/QualityTest/High");
    first = GameObject::Create("Trees", &part->GetTransform());
    // Trees start on high and Rocks on low, so whichever way the switch goes, one of the two has
    // to change.
    first->AddComponent<MeshRenderer>()->SetSharedMaterial(high);
    GameObject* rocks = GameObject::Create("Rocks", &part->GetTransform());
    rocks->AddComponent<MeshRenderer>()->SetSharedMaterial(low);
    rocks->SetActive(false);  // inactive parts switch too, so they are right when shown
    foreign = GameObject::Create("Lighthouse", &part->GetTransform());
    foreign->AddComponent<MeshRenderer>()->SetSharedMaterial(other);
    return qualitySwitch;
  }

  std::shared_ptr<Material> low, high, other;
};

TEST_F(QualitySwitchTest, QualityLevelChoosesTheMaterial) {
  struct Case {
    int level;
    int switchAt;
    bool expectLow;
  };
  // Low is chosen while the level plus one is below SwitchAt. With a threshold of 3, level 1 gives
  // 2 and is low, while level 2 gives 3 and is high; a threshold of 1 never gives low at these
  // levels.
  for (Case c : {Case{0, 3, true}, Case{1, 3, true}, Case{2, 3, false}, Case{0, 1, false}, Case{2, 4, true}}) {
    QualitySettings::SetQualityLevel(c.level);
    GameObject *trees = nullptr, *foreign = nullptr;
    QualitySwitch* qualitySwitch = MakePart(trees, foreign);
    qualitySwitch->SwitchAt = c.switchAt;
    qualitySwitch->Switch();
    const Material* expected = c.expectLow ? low.get() : high.get();
    EXPECT_EQ(trees->GetComponent<MeshRenderer>()->SharedMaterial().get(), expected) << c.level << " " << c.switchAt;
    GameObject* rocks = &qualitySwitch->GetTransform().Find("Rocks")->GetGameObject();
    EXPECT_EQ(rocks->GetComponent<MeshRenderer>()->SharedMaterial().get(), expected);
    EXPECT_EQ(foreign->GetComponent<MeshRenderer>()->SharedMaterial().get(), other.get()) << "not its material";
    // Removes the part at once, so the next case starts without it.
    Object::DestroyImmediate(&qualitySwitch->GetGameObject());
  }
}

// The next test shows that level 0 turns Trees to low at the default threshold, so their staying
// on high here comes from the missing material.
TEST_F(QualitySwitchTest, OneMaterialMissingDoesNothing) {
  QualitySettings::SetQualityLevel(0);
  GameObject *trees = nullptr, *foreign = nullptr;
  MakePart(trees, foreign, false)->Switch();
  EXPECT_EQ(trees->GetComponent<MeshRenderer>()->SharedMaterial().get(), high.get());
}

TEST_F(QualitySwitchTest, SwitchAllCountsAndSwitchesEveryPartAndRunsAtTheFirstFrame) {
  QualitySettings::SetQualityLevel(0);
  GameObject* world = GameObject::Create("World01");
  GameObject *trees = nullptr, *foreign = nullptr;
  // SwitchAll looks below the object it is given, so the part has to hang under the world. The
  // count in the log is of switches, not of renderers: one part with three renderers counts as 1.
  MakePart(trees, foreign)->GetTransform().SetParent(&world->GetTransform());
  test::LogCapture log(LogType::Log);
  QualitySwitch::SwitchAll(world);
  EXPECT_TRUE(log.Contains("QualitySwitches found: 1"));
  EXPECT_EQ(trees->GetComponent<MeshRenderer>()->SharedMaterial().get(), low.get());
  QualitySwitch::SwitchAll(nullptr);  // no world: nothing

  QualitySettings::SetQualityLevel(2);
  GameObject *laterTrees = nullptr, *laterForeign = nullptr;
  MakePart(laterTrees, laterForeign);
  Step();
  EXPECT_EQ(laterTrees->GetComponent<MeshRenderer>()->SharedMaterial().get(), high.get());
}

// Half comes first so that the second call has a limit of 1 to take back to 0; in the other order
// a full setting that did nothing could pass unnoticed.
TEST_F(QualitySwitchTest, TextureResolutionFollowsTheCall) {
  test::LogCapture log(LogType::Log);
  QualitySwitch::HalfTextureRes();
  EXPECT_EQ(QualitySettings::MasterTextureLimit(), 1);
  QualitySwitch::FullTextureRes();
  EXPECT_EQ(QualitySettings::MasterTextureLimit(), 0);
  EXPECT_TRUE(log.Contains("Using half texture res."));
  EXPECT_TRUE(log.Contains("Using full texture res."));
}

}  // namespace
