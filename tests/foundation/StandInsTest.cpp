// The stand-in call record over a long run: some stand-ins are reached every frame, so a record
// that kept every call grew by megabytes a game. It keeps exact counts and the latest calls.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/StandIns.h"

namespace {

TEST(StandInsTest, ALongRunKeepsExactCountsAndOnlyTheLatestCalls) {
  StandIns::Clear();
  int heard = 0;
  StandIns::Listen([&heard](std::string_view) { ++heard; });
  // A million calls over three names, as many frames of a game would make.
  const char* names[] = {"Contrail.SetOpacity", "Wave.LaunchPlane", "CameraShake.ShakeCamera"};
  constexpr int c_Calls = 1'000'000;
  for (int i = 0; i < c_Calls; ++i) StandIns::Reached(names[i % 3]);
  StandIns::Reached("Stats.EndGame");

  EXPECT_EQ(heard, c_Calls + 1) << "the listener hears every call";
  EXPECT_EQ(StandIns::Count("Contrail.SetOpacity"), c_Calls / 3 + 1);
  EXPECT_EQ(StandIns::Count("Wave.LaunchPlane"), c_Calls / 3);
  EXPECT_EQ(StandIns::Count("CameraShake.ShakeCamera"), c_Calls / 3);
  EXPECT_EQ(StandIns::Count("Stats.EndGame"), 1);
  EXPECT_EQ(StandIns::Count("Tutorial.Quit"), 0);

  // The list is bounded and ends with the latest calls, in order.
  const std::vector<std::string>& calls = StandIns::Calls();
  ASSERT_GE(calls.size(), StandIns::c_RecentCalls);
  EXPECT_LT(calls.size(), 2 * StandIns::c_RecentCalls);
  EXPECT_EQ(calls.back(), "Stats.EndGame");
  for (std::size_t back = 1; back < StandIns::c_RecentCalls; ++back) {
    const int index = c_Calls - static_cast<int>(back);
    ASSERT_EQ(calls[calls.size() - 1 - back], names[index % 3]) << back;
  }

  // Clear starts both afresh; a short run is listed whole.
  StandIns::Clear();
  EXPECT_TRUE(StandIns::Calls().empty());
  EXPECT_EQ(StandIns::Count("Contrail.SetOpacity"), 0);
  StandIns::Reached("Tutorial.Quit");
  StandIns::Reached("Tutorial.Play");
  EXPECT_EQ(StandIns::Calls(), (std::vector<std::string>{"Tutorial.Quit", "Tutorial.Play"}));
  StandIns::Listen(nullptr);
  StandIns::Clear();
}

}  // namespace
