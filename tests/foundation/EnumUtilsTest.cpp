// EnumUtils: name and value lists in value order whatever the registration order, the "Count"
// member left out where asked, random values covering the enumeration, and an unregistered
// enumeration answering empty lists with an error.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/EnumUtils.h"
#include "support/HeadlessEngine.h"

namespace {

enum class e_Counted { None = 0, Flak = 1, Rockets = 2, Count = 3 };
enum class e_Plain { Low = 0, Mid = 5, High = 9 };
enum class e_Unregistered { A, B };

class EnumUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered out of value order on purpose.
    engine::TypeRegistry::RegisterEnum<e_Counted>("e_Counted",
                                                  {{"Rockets", 2}, {"None", 0}, {"Count", 3}, {"Flak", 1}});
    engine::TypeRegistry::RegisterEnum<e_Plain>("e_Plain", {{"High", 9}, {"Low", 0}, {"Mid", 5}});
  }
};

TEST_F(EnumUtilsTest, ListsFollowValueOrderAndSkipCountWhenAsked) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(EnumUtils<e_Counted>::GetNameList(), (Names{"None", "Flak", "Rockets"}));
  EXPECT_EQ(EnumUtils<e_Counted>::GetNameList(false), (Names{"None", "Flak", "Rockets", "Count"}));
  EXPECT_EQ(EnumUtils<e_Counted>::Count(), 4);
  EXPECT_EQ(EnumUtils<e_Counted>::GetCount(), 3);
  EXPECT_EQ(EnumUtils<e_Counted>::GetValueList(),
            (std::vector<e_Counted>{e_Counted::None, e_Counted::Flak, e_Counted::Rockets, e_Counted::Count}));

  // Without a "Count" member both name lists agree.
  EXPECT_EQ(EnumUtils<e_Plain>::GetNameList(true), EnumUtils<e_Plain>::GetNameList(false));
  EXPECT_EQ(EnumUtils<e_Plain>::GetNameList(), (Names{"Low", "Mid", "High"}));
  EXPECT_EQ(EnumUtils<e_Plain>::GetValueList(), (std::vector<e_Plain>{e_Plain::Low, e_Plain::Mid, e_Plain::High}));
  EXPECT_EQ(EnumUtils<e_Plain>::GetCount(), 3);
}

TEST_F(EnumUtilsTest, RandomValuesAreValuesOfTheEnumerationAndReachEveryOne) {
  engine::Random::InitState(21);
  std::set<e_Plain> seen;
  for (int i = 0; i < 300; ++i) seen.insert(EnumUtils<e_Plain>::RandomValue());
  EXPECT_EQ(seen, (std::set<e_Plain>{e_Plain::Low, e_Plain::Mid, e_Plain::High}));
}

TEST_F(EnumUtilsTest, AnUnregisteredEnumerationGivesEmptyListsAndAnError) {
  test::LogCapture log(engine::LogType::Error);
  EXPECT_TRUE(EnumUtils<e_Unregistered>::GetNameList().empty());
  EXPECT_EQ(EnumUtils<e_Unregistered>::Count(), 0);
  EXPECT_EQ(EnumUtils<e_Unregistered>::RandomValue(), e_Unregistered::A);
  EXPECT_TRUE(log.Contains("not registered"));
}

}  // namespace
