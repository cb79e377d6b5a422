// ExpansionPacks: the registry built from the packs below it (once), the pack lookups, the
// shipped Italy01 pack with aircraft that the aircraft table knows by the same class, and the
// pack's title and feature keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/i18n/LocalizationManager.h"
#include "foundation/AirplaneSpec.h"
#include "online/ExpansionPacks.h"
#include "foundation/GameTypes.h"
#include "support/HeadlessEngine.h"

namespace {

using engine::GameObject;
using e_Pack = ExpansionPack::e_Pack;
using e_featureAspect = ExpansionPack::e_featureAspect;

// An engine on the game's own assets folder, with the shipped packs object in the scene.
class ExpansionPacksTest : public ::testing::Test {
 protected:
  ExpansionPacksTest() {
    RegisterGameTypes();
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = (std::filesystem::path(BRACKWING_TEST_ASSETS).parent_path().parent_path() / "assets").string();
    options.dataDir = ::testing::TempDir();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  }
  static GameObject* AddShippedPacks() {
    auto packs = engine::Resources::Load<engine::Template>("Templates/ExpansionPacks");
    return packs ? packs->Instantiate() : nullptr;
  }
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(ExpansionPacksTest, ShippedItalyPackAddsItsAircraftAndWorlds) {
  test::LogCapture problems;
  ASSERT_NE(AddShippedPacks(), nullptr);
  EXPECT_TRUE(problems.Messages().empty()) << problems.Messages().front();

  const auto all = ExpansionPacks::AllPacks();
  ASSERT_EQ(all.size(), 1u);
  ExpansionPack* italy = ExpansionPacks::Pack(e_Pack::Italy01);
  ASSERT_EQ(all[0], italy);
  EXPECT_EQ(italy->m_pack, e_Pack::Italy01);
  EXPECT_FALSE(italy->m_worlds.empty());
  ASSERT_FALSE(italy->m_planes.Empty());
  EXPECT_NE(italy->m_planes.Find("MC202"), nullptr);

  // Each pack aircraft has a row in the aircraft table of the same class and an Italian nation.
  for (const auto& [model, planeClass] : italy->m_planes) {
    auto spec = AirplaneSpec::Get(model);
    ASSERT_TRUE(spec.has_value()) << model;
    EXPECT_EQ(spec->Class, planeClass) << model;
    EXPECT_EQ(spec->Nation, EnemyPlane::e_nation::Italy) << model;
  }
  EXPECT_EQ(italy->FeatureCount(), static_cast<int>(italy->m_planes.Count() + italy->m_worlds.size()));
  for (int num = 0; num < italy->FeatureCount(); ++num) {
    for (auto aspect : {e_featureAspect::Title, e_featureAspect::Desc}) {
      EXPECT_TRUE(engine::LocalizationManager::HasTerm(italy->FeatureKey(num, aspect)))
          << italy->FeatureKey(num, aspect);
    }
    // The world list names each pack world's display name too.
    if (num >= static_cast<int>(italy->m_planes.Count())) {
      const std::string& world = italy->m_worlds[num - italy->m_planes.Count()];
      EXPECT_TRUE(engine::LocalizationManager::HasTerm("WorldNames/" + world)) << world;
    }
  }
}

TEST_F(ExpansionPacksTest, FeatureKeysNumberFromOneWithTwoDigitsAtLeast) {
  GameObject* object = GameObject::Create("Pack");
  auto* pack = object->AddComponent<ExpansionPack>();
  struct Case {
    int num;
    e_featureAspect aspect;
    const char* key;
  };
  const Case cases[] = {
      {0, e_featureAspect::Image, "ExpansionFeature/Italy01_feature01_Image"},
      {8, e_featureAspect::Title, "ExpansionFeature/Italy01_feature09_Title"},
      {9, e_featureAspect::Desc, "ExpansionFeature/Italy01_feature10_Desc"},
      {99, e_featureAspect::Title, "ExpansionFeature/Italy01_feature100_Title"},
  };
  for (const Case& c : cases) EXPECT_EQ(pack->FeatureKey(c.num, c.aspect), c.key) << c.num;
  // The title and the feature keys name terms the game ships.
  EXPECT_TRUE(engine::LocalizationManager::HasTerm("Expansions/Italy01_Title"));
  EXPECT_NE(pack->Title(), "Expansions/Italy01_Title");
}

TEST_F(ExpansionPacksTest, RegistryIsBuiltOnceFromThePacksBelowInChildOrder) {
  test::LogCapture errors(engine::LogType::Error);
  GameObject* root = GameObject::Create("ExpansionPacks");
  GameObject* first = GameObject::Create("First", &root->GetTransform());
  first->AddComponent<ExpansionPack>()->m_worlds = {"A"};
  GameObject* second = GameObject::Create("Second", &root->GetTransform());
  second->AddComponent<ExpansionPack>()->m_worlds = {"B"};  // the same pack again: left out
  auto* packs = root->AddComponent<ExpansionPacks>();       // builds the registry at creation

  ASSERT_EQ(ExpansionPacks::Instance(), packs);
  ASSERT_EQ(ExpansionPacks::Packs().size(), 1u);
  EXPECT_EQ(ExpansionPacks::Pack(e_Pack::Italy01)->m_worlds, std::vector<std::string>{"A"});
  EXPECT_TRUE(errors.Contains("set up twice"));

  // A pack added later does not change the registry, and neither does a second Init.
  GameObject::Create("Third", &root->GetTransform())->AddComponent<ExpansionPack>();
  packs->Init();
  EXPECT_EQ(ExpansionPacks::Packs().size(), 1u);
  EXPECT_EQ(ExpansionPacks::Pack(e_Pack::Italy01)->GetGameObject().Name(), "First");
}

TEST_F(ExpansionPacksTest, NoPacksObjectGivesEmptyListsAndSaysSo) {
  test::LogCapture errors(engine::LogType::Error);
  EXPECT_EQ(ExpansionPacks::Instance(), nullptr);
  EXPECT_TRUE(ExpansionPacks::AllPacks().empty());
  EXPECT_EQ(ExpansionPacks::Pack(e_Pack::Italy01), nullptr);
  EXPECT_TRUE(errors.Contains("no ExpansionPacks object"));
}

}  // namespace
