// LayerParam: the game's layers resolve to the engine's layer numbers, each mask has exactly
// its layer's bit, and a missing layer (-1) lands on bit 31.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Layers.h"
#include "foundation/LayerParam.h"

namespace {

TEST(LayerParamTest, LayersAndMasksMatchTheEngineTable) {
  struct Case {
    const char* name;
    int layer;
    int mask;  // 0: the layer has no mask
  };
  const Case cases[] = {
      {"Background", LayerParam::Background(), LayerParam::BackgroundMask()},
      {"Water", LayerParam::Water(), 0},
      {"Friendly", LayerParam::Friendly(), LayerParam::FriendlyMask()},
      {"Enemy", LayerParam::Enemy(), LayerParam::EnemyMask()},
      {"Default", LayerParam::Default(), LayerParam::DefaultMask()},
      {"HUD", LayerParam::HUD(), LayerParam::HUDMask()},
  };
  for (const Case& c : cases) {
    const int expected = engine::Layers::NameToLayer(c.name);
    // Stops here on an unknown name, since otherwise two lookups that both failed with -1 would
    // compare as equal.
    ASSERT_GE(expected, 0) << c.name << " is missing from the engine's layer table";
    EXPECT_EQ(c.layer, expected) << c.name;
    if (c.mask) {
      EXPECT_EQ(static_cast<unsigned>(c.mask), engine::Layers::GetMask({c.name}).value) << c.name;
      EXPECT_TRUE(LayerParam::IsInLayerMask(c.layer, c.mask)) << c.name;
    }
  }
  // With two bits set, membership has to depend on the asked layer's own bit: Enemy is in,
  // Friendly is not, though the mask is not zero.
  const int combined = LayerParam::BackgroundMask() | LayerParam::EnemyMask();
  EXPECT_TRUE(LayerParam::IsInLayerMask(LayerParam::Enemy(), combined));
  EXPECT_FALSE(LayerParam::IsInLayerMask(LayerParam::Friendly(), combined));
}

// The layer number is reduced to its low five bits, so -1 becomes 31 and 33 becomes 1. INT_MIN has
// just bit 31 set and INT_MAX has each bit but that one, which makes the two an exact pair; 0b10
// is bit 1.
TEST(LayerParamTest, AMissingLayerUsesBitThirtyOne) {
  EXPECT_TRUE(LayerParam::IsInLayerMask(-1, INT_MIN));
  EXPECT_FALSE(LayerParam::IsInLayerMask(-1, INT_MAX));
  EXPECT_TRUE(LayerParam::IsInLayerMask(33, 0b10)) << "layers wrap modulo 32";
}

}  // namespace
