// ScrollingTerrain: the ground tile takes the world's scroll speed once, at its first frame,
// slides along its own axes on scaled time and wraps by one tile length along its own z.
#include <gtest/gtest.h>

#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "scenery/SceneryTypes.h"
#include "scenery/ScrollingTerrain.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

class ScrollingTerrainTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override { RegisterSceneryTypes(); }
  void TearDown() override {
    Player::Speed = 500.0f;
    Time::SetTimeScale(1.0f);
  }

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
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(1, 0, 120), 1e-3f));

  Player::Speed = 900.0f;  // a later change does not reach a running tile
  Step(1, 0.1);
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(2, 0, 140), 1e-3f));

  Time::SetTimeScale(0.0f);  // paused: the ground stands still
  Step(3, 0.1);
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(2, 0, 140), 1e-3f));
}

TEST_F(ScrollingTerrainTest, TurnedTileMovesAndWrapsAlongItsOwnAxis) {
  ScrollingTerrain* tile = Tile(Vector3(0, 0, 990), 30.0f);
  const Vector3 forward = tile->GetTransform().Forward();
  Step(1, 0.1);
  // 50 units along its own z take it past 1000 of world z; the wrap goes back a whole tile
  // along that same axis, sideways too.
  EXPECT_TRUE(test::Near(tile->GetTransform().Position(), Vector3(0, 0, 990) + forward * (50.0f - 1000.0f), 1e-2f));
}

TEST_F(ScrollingTerrainTest, TileLengthAndSidewaysSpeedComeFromTheWorldsData) {
  auto tmpl = Template::FromText("Templates/Ground", "Templates/Ground.json", R"({ "root": { "name": "Ground",
      "transform": { "position": [0, 0, 190] },
      "components": [ { "type": "ScrollingTerrain", "m_tileSize": 200, "offsetSpeed": [-20, 0, 0] } ] } })");
  ASSERT_NE(tmpl, nullptr);
  GameObject* ground = tmpl->Instantiate();
  ASSERT_NE(ground, nullptr);
  Step(1, 0.1);
  EXPECT_TRUE(test::Near(ground->GetTransform().Position(), Vector3(-2, 0, 40), 1e-3f));
}

}  // namespace
