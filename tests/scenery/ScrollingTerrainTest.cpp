// ScrollingTerrain: the ground tile takes the world's scroll speed once, at its first frame,
// slides along its own axes on scaled time and wraps by one tile length along its own z.
#include <gtest/gtest.h>

#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/GameTypes.h"
#include "scenery/ScrollingTerrain.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

class ScrollingTerrainTest : public test::HeadlessEngineTest {
 protected:
  // The template test names "ScrollingTerrain" as text, which can only be resolved once the game's
  // types are registered.
  void SetUp() override { RegisterGameTypes(); }
  // Player::Speed and the time scale are static and outlive a test. The last test in this file
  // counts on the 500 restored here.
  void TearDown() override {
    Player::Speed = 500.0f;
    Time::SetTimeScale(1.0f);
  }

  // The tile has not had its first frame when it is returned, so a test can still set offsetSpeed
  // or Player::Speed before the first Step and have it count.
  static ScrollingTerrain* Tile(const Vector3& position, float yawDegrees = 0.0f) {
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition(position);
    ground->GetTransform().SetEulerAngles(Vector3(0, yawDegrees, 0));
    return ground->AddComponent<ScrollingTerrain>();
  }
};

TEST_F(ScrollingTerrainTest, TileWrapsIntoOneTileLengthOfWorldZ) {
  struct Case {
    float startZ;
    float scrollSpeed;  // the world's, units per second
    float endZ;         // after one 0.1 s frame
    const char* what;
  };
  // One frame moves a tile by a tenth of the speed, and the tile is 1000 long: 990 + 50 = 1040
  // wraps to 40, and 10 - 50 = -40 wraps to 960. Exactly 1000 doesn't wrap.
  const Case cases[] = {
      {990, 500, 40, "forward past the far end comes back by a tile"},
      {10, -500, 960, "backwards past 0 reappears near the tile length"},
      {500, 500, 550, "inside the tile it only slides"},
      {1000, 0, 1000, "standing on the far end stays"},
  };
  for (const Case& c : cases) {
    Player::Speed = c.scrollSpeed;
    ScrollingTerrain* tile = Tile(Vector3(3, -500, c.startZ));
    Step(1, 0.1);
    EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(3, -500, c.endZ), 1e-3f)) << c.what;
    GameObject::Destroy(&tile->GetGameObject());
  }
}

TEST_F(ScrollingTerrainTest, SpeedIsReadOnceAtTheFirstFrameAndKeepsItsSideways) {
  ScrollingTerrain* tile = Tile(Vector3(0, 0, 100));
  tile->offsetSpeed = Vector3(10, 0, 99);  // z comes from the world, x stays
  Player::Speed = 200.0f;
  Step(1, 0.1);
  EXPECT_TRUE(test::Near(tile->offsetSpeed, Vector3(10, 0, 200)));
  // x moves 10 * 0.1 = 1 and z moves 200 * 0.1 = 20.
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(1, 0, 120), 1e-3f));

  Player::Speed = 900.0f;  // a later change does not reach a running tile
  Step(1, 0.1);
  // z gains 20 again; had the tile picked up the new speed, it would stand at 210.
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(2, 0, 140), 1e-3f));

  Time::SetTimeScale(0.0f);  // paused: the ground stands still
  Step(3, 0.1);
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(2, 0, 140), 1e-3f));
}

TEST_F(ScrollingTerrainTest, TurnedTileMovesAndWrapsAlongItsOwnAxis) {
  struct Case {
    float yaw;
    float along;     // start, along the tile's own z
    float endAlong;  // after one 0.1 s frame at 500 per second
    const char* what;
  };
  // At yaw 180 the tile's forward is world -z. Starting 970 along it means world z -970; 50
  // further is 1020 along, which wraps to 20, or world z -20. A wrap that tested world z would
  // miss this.
  const Case cases[] = {
      {30, 990, 40, "turned a little: past the end along its own line, back by a tile along it"},
      {90, 980, 30, "turned square: it slides along world x and wraps there, never running off"},
      {180, 970, 20, "turned round: world z falls while its own z grows; it wraps all the same"},
      {180, 100, 150, "turned round inside the tile: only slides"},
  };
  for (const Case& c : cases) {
    ScrollingTerrain* tile = Tile(Vector3::Zero(), c.yaw);
    const Vector3 forward = tile->GetTransform().Forward();
    tile->GetTransform().SetPosition(forward * c.along + Vector3(0, -300, 0));
    // Only the first frame has any length. The two after it check that a wrapped tile stays put
    // and isn't shifted by another tile length.
    for (int frame = 0; frame < 3; ++frame) {
      Step(1, frame == 0 ? 0.1 : 0.0);
      EXPECT_TRUE(test::Near(tile->GetTransform().Position(), forward * c.endAlong + Vector3(0, -300, 0), 1e-2f))
          << c.what << ", frame " << frame;
    }
    GameObject::Destroy(&tile->GetGameObject());
    Step(1, 0.0);
  }
}

TEST_F(ScrollingTerrainTest, TileLengthAndSidewaysSpeedComeFromTheWorldsData) {
  auto tmpl = Template::FromText("Templates/Ground", "Templates/Ground.json", R"({ "root": { "name": "Ground",
      "transform": { "position": [0, 0, 190] },
      "components": [ { "type": "ScrollingTerrain", "m_tileSize": 200, "offsetSpeed": [-20, 0, 0] } ] } })");
  ASSERT_NE(tmpl, nullptr);
  GameObject* ground = tmpl->Instantiate();
  ASSERT_NE(ground, nullptr);
  Step(1, 0.1);
  // z runs 190 + 500 * 0.1 = 240 and wraps by the template's 200 to 40; with a length of 1000 it
  // would stay at 240. x moves -20 * 0.1 = -2.
  EXPECT_TRUE(test::Near(ground->GetTransform().Position(), Vector3(-2, 0, 40), 1e-3f));
}

}  // namespace
