// The leaderboard version at launch, through the whole game: the start-up asks the server for
// its version and takes a whole number, and a server that holds the answer does not hold up the
// main menu (the request gives up after 5 s and the version stays).
#include <gtest/gtest.h>

#include "GameLaunchFixture.h"
#include "engine/core/Time.h"
#include "foundation/BuildInfo.h"
#include "online/Leaderboard.h"

namespace {

using Route = test::LoopbackServer::Route;

class LeaderboardLaunchTest : public test::GameLaunchTest {
 protected:
  static std::string VersionPath() { return "/leaderboarddata/leaderboardversions/1_" + BuildInfo::Version() + ".htm"; }
};

TEST_F(LeaderboardLaunchTest, TheLaunchTakesTheServersVersionWithoutWaitingForIt) {
  m_scoreServer.Server().SetRoute(VersionPath(), Route::Answer(200, "7"));
  Launch();
  EXPECT_EQ(m_scoreServer.Requests(VersionPath(), "GET").size(), 1u);
  EXPECT_EQ(Leaderboard::Version(), 7);

  m_scoreServer.Server().SetRoute(VersionPath(), Route::Answer(200, "9").Held());
  Launch();
  // Settled only once the held request gave up at 5 s; the main menu had been open all along.
  EXPECT_EQ(m_scoreServer.Requests(VersionPath(), "GET").size(), 2u);
  EXPECT_EQ(TimesShown(e_Menu::Main), 1);
  EXPECT_GT(Menus::CurrentMenuTime, 4.0f) << "the main menu was open while the answer was held";
  EXPECT_EQ(Leaderboard::Version(), 0) << "a new run starts from the build's version and keeps it";
}

}  // namespace
