// AirplaneSpec: the shipped aircraft table loads whole, its classes agree with the enemy
// manager's plane-type table, its numbers keep the waves playable, and Get hands out copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/CSVReader.h"
#include "support/HeadlessEngine.h"

namespace {

using e_Class = EnemyPlane::e_Class;

// An engine on the game's own assets folder.
class AirplaneSpecTest : public ::testing::Test {
 protected:
  AirplaneSpecTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = (std::filesystem::path(BRACKWING_TEST_ASSETS).parent_path().parent_path() / "assets").string();
    options.dataDir = ::testing::TempDir();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  }
  std::unique_ptr<engine::Engine> m_engine;
};

const AirplaneSpec* Find(const std::string& model) {
  for (const auto& spec : AirplaneSpec::Specs()) {
    if (spec.PrefabName == model) return &spec;
  }
  return nullptr;
}

TEST_F(AirplaneSpecTest, ShippedTableLoadsEveryRowWithClassesOfThePlaneTypeTable) {
  // Every data row of the file becomes a record: none is dropped and no model repeats.
  const auto rows = CSVReader::Read(AirplaneSpec::c_dataFilename);
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(AirplaneSpec::Specs().size(), rows.size());
  EXPECT_TRUE(AirplaneSpec::HasPlanes());

  // The enemy manager's stock plane-type table.
  const std::pair<const char*, e_Class> stock[] = {
      {"ME109", e_Class::Fighter},  {"FW190", e_Class::Fighter}, {"BF110", e_Class::Fighter},
      {"ME262", e_Class::Fighter},  {"JU88", e_Class::Fighter},  {"A6M2b", e_Class::Fighter},
      {"Ju87B1", e_Class::Fighter}, {"F1M2", e_Class::Fighter},  {"A6M2N", e_Class::Fighter},
      {"B5N1", e_Class::Fighter},   {"HE111", e_Class::Bomber},  {"G4M", e_Class::Bomber},
      {"V1", e_Class::Drone},       {"Ju390", e_Class::Static},  {"V2", e_Class::V2},
  };
  for (const auto& [model, planeClass] : stock) {
    const AirplaneSpec* spec = Find(model);
    ASSERT_NE(spec, nullptr) << model;
    EXPECT_EQ(spec->Class, planeClass) << model;
  }
  for (const auto& spec : AirplaneSpec::Specs()) {
    EXPECT_FALSE(spec.Name.empty()) << spec.PrefabName;
    EXPECT_NE(spec.Class, e_Class::UFO) << spec.PrefabName;
  }
}

TEST_F(AirplaneSpecTest, ShippedNumbersKeepTheWavesPlayable) {
  int slowestFighter = 1 << 30, sturdiestFighter = 0;
  for (const auto& spec : AirplaneSpec::Specs()) {
    EXPECT_GT(spec.HitPoints, 0) << spec.PrefabName;
    EXPECT_GT(spec.MaxSpeed, 0.0f) << spec.PrefabName;
    EXPECT_GT(spec.EnginePower, 0.0f) << spec.PrefabName;
    EXPECT_GT(spec.BondsPerKill, 0) << spec.PrefabName;
    // Gaps and counts stay within reach of the wave rules' tuning.
    EXPECT_GE(spec.TimingMultiplier, 0.5f) << spec.PrefabName;
    EXPECT_LE(spec.TimingMultiplier, 1.5f) << spec.PrefabName;
    EXPECT_GE(spec.CountMultiplier, 0.5f) << spec.PrefabName;
    EXPECT_LE(spec.CountMultiplier, 1.5f) << spec.PrefabName;
    if (spec.Class == e_Class::Fighter) {
      EXPECT_GE(spec.CrewSize, 1) << spec.PrefabName;
      EXPECT_GT(spec.WeavePower, 0.0f) << spec.PrefabName;
      slowestFighter = std::min(slowestFighter, static_cast<int>(spec.MaxSpeed));
      sturdiestFighter = std::max(sturdiestFighter, spec.HitPoints);
    }
  }
  // The opening fighter is the easy one; the jet comes faster and the bombers sturdier.
  EXPECT_GT(Find("FW190")->HitPoints, Find("ME109")->HitPoints);
  EXPECT_GT(Find("ME262")->MaxSpeed, Find("FW190")->MaxSpeed);
  for (const char* bomber : {"HE111", "G4M"}) {
    EXPECT_GT(Find(bomber)->HitPoints, Find("ME109")->HitPoints) << bomber;
    EXPECT_LT(Find(bomber)->MaxSpeed, Find("ME109")->MaxSpeed) << bomber;
    EXPECT_LT(Find(bomber)->Agility(), Find("ME109")->Agility()) << bomber;
  }
  // The flying bomb: faster than the opening fighter, the most fragile of all, and no crew.
  const AirplaneSpec* v1 = Find("V1");
  EXPECT_GT(v1->MaxSpeed, Find("ME109")->MaxSpeed);
  EXPECT_EQ(v1->CrewSize, 0);
  for (const auto& spec : AirplaneSpec::Specs()) {
    if (spec.PrefabName != "V1") {
      EXPECT_GT(spec.HitPoints, v1->HitPoints) << spec.PrefabName;
    }
  }
  EXPECT_GT(Find("Ju390")->HitPoints, sturdiestFighter);
}

TEST_F(AirplaneSpecTest, GetHandsOutACopyOrNone) {
  auto copy = AirplaneSpec::Get("ME109");
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->ToString(), "ME109 (" + Find("ME109")->Name + ")");
  const int tableHitPoints = Find("ME109")->HitPoints;
  copy->HitPoints += 1000;
  EXPECT_EQ(Find("ME109")->HitPoints, tableHitPoints);
  EXPECT_TRUE(copy->Equals(Find("ME109")));
  EXPECT_FALSE(copy->Equals(Find("FW190")));
  EXPECT_FALSE(copy->Equals(nullptr));

  test::LogCapture errors(engine::LogType::Error);
  EXPECT_FALSE(AirplaneSpec::Get("Zeppelin").has_value());
  EXPECT_TRUE(errors.Contains("Failed to find spec for prefab 'Zeppelin'"));
}

TEST(AirplaneSpecAgility, IsWeaveAndRollTruncatedTowardZero) {
  struct Case {
    float weave, roll;
    int agility;
  };
  for (const Case& c : {Case{45.0f, 18.9f, 63}, Case{0.4f, 0.5f, 0}, Case{-2.0f, 0.5f, -1}}) {
    AirplaneSpec spec;
    spec.WeavePower = c.weave;
    spec.RollPower = c.roll;
    EXPECT_EQ(spec.Agility(), c.agility) << c.weave << " + " << c.roll;
  }
}

}  // namespace
