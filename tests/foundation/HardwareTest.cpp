// Hardware: the tier rule by screen height, memory and platform; a stored "Quality" winning in
// both directions and a bad stored one ignored; the Samsung home-button models.
#include <gtest/gtest.h>

#include "ScratchDataFolder.h"
#include "engine/core/Screen.h"
#include "engine/storage/PlainStore.h"
#include "foundation/Hardware.h"
#include "support/HeadlessEngine.h"

namespace {

using Tier = Hardware::e_quality;

// Pins both limits from each side. At 8000 MB a height of 759 is low and 760 is high; at 1080
// pixels on Android 1499 MB is low and 1500 is medium. A phone platform caps the result, so even
// 2160 pixels with 12000 MB stays medium. Memory of 0 stands for unknown and skips the memory
// limit instead of counting as too little.
TEST(HardwareTierTest, LowBelowEitherLimitAndPhonesNeverAboveMedium) {
  struct Case {
    int height, memoryMB;
    const char* platform;
    Tier expected;
  };
  const Case cases[] = {
      {720, 4000, "Linux", Tier::low},       {759, 8000, "Linux", Tier::low},    {760, 8000, "Linux", Tier::high},
      {1080, 1400, "Linux", Tier::low},      {1080, 1499, "Android", Tier::low}, {1080, 1500, "Android", Tier::medium},
      {2160, 12000, "iPhone", Tier::medium}, {1080, 0, "Linux", Tier::high},  // memory not known
      {720, 1400, "Android", Tier::low},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hardware::TierFor(c.height, c.memoryMB, c.platform), c.expected)
        << c.height << " px, " << c.memoryMB << " MB, " << c.platform;
  }
}

// The match needs the maker and the model start together, in exact case: a capital "Samsung" or a
// bare "SM-G930F" fails.
TEST(HardwareModelTest, OnlySamsungGNineModelsHaveTheHomeButton) {
  struct Case {
    const char* model;
    bool expected;
  };
  const Case cases[] = {{"samsung SM-G930F", true},  {"samsung SM-G9", true}, {"samsung SM-A520F", false},
                        {"Samsung SM-G930F", false}, {"SM-G930F", false},     {"", false},
                        {"Linux PC", false}};
  for (const Case& c : cases) EXPECT_EQ(Hardware::IsSamsungHomeButtonModel(c.model), c.expected) << c.model;
}

class HardwareQualityTest : public test::HeadlessEngineTest {
 protected:
  // The override and the screen size are set through static calls, so they would outlast this
  // fixture and change the tier in later tests.
  void TearDown() override {
    Hardware::SetDeviceOverride(std::nullopt);
    engine::Screen::SetSize(1280, 720);
  }
  test::ScratchDataFolder m_data;
};

TEST_F(HardwareQualityTest, AStoredQualityOverridesTheDeviceBothWays) {
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"Linux PC", "Linux", 16000});
  engine::Screen::SetSize(1280, 720);
  EXPECT_EQ(Hardware::Quality(), Tier::low) << "720 pixels high";
  engine::PlainStore::Instance().SetInt(Hardware::c_QualityKey, 2);
  EXPECT_EQ(Hardware::Quality(), Tier::high);

  engine::Screen::SetSize(1920, 1080);
  // The key has to go before the next read, or the stored 2 would give high by itself and the 1080
  // pixel case would prove nothing.
  engine::PlainStore::Instance().Delete(Hardware::c_QualityKey);
  EXPECT_EQ(Hardware::Quality(), Tier::high);
  engine::PlainStore::Instance().SetInt(Hardware::c_QualityKey, 0);
  EXPECT_EQ(Hardware::Quality(), Tier::low);
}

TEST_F(HardwareQualityTest, AStoredValueThatIsNoTierLeavesItToTheDevice) {
  // These facts give medium, which tells a fallback to the device apart from both a 7 clamped to
  // high and a bad value read as 0, low.
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"samsung SM-G930F", "Android", 3000});
  engine::Screen::SetSize(1080, 1920);
  test::LogCapture log;
  engine::PlainStore::Instance().SetInt(Hardware::c_QualityKey, 7);
  EXPECT_EQ(Hardware::Quality(), Tier::medium);
  engine::PlainStore::Instance().SetString(Hardware::c_QualityKey, "high");
  EXPECT_EQ(Hardware::Quality(), Tier::medium);
  EXPECT_TRUE(log.Contains("Quality"));
  EXPECT_TRUE(Hardware::SamsungHomeButton());
}

// Sets no override, so it relies on TearDown having cleared the Samsung facts of the test before.
TEST_F(HardwareQualityTest, ADesktopHasNoSamsungHomeButton) { EXPECT_FALSE(Hardware::SamsungHomeButton()); }

}  // namespace
