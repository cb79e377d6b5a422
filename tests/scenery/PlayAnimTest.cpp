// A pooled effect's clip played from its start at every spawn: the copy the pool hands back a
// second time starts over even when it was put away halfway through.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/GameTypes.h"
#include "scenery/PlayAnim.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// A card that rises 10 units over 1 s, once, and does not start by itself.
constexpr const char* c_Flash = R"({ "root": { "name": "Flash", "components": [
    { "type": "Animation", "defaultClip": "Rise", "playAutomatically": false,
      "clips": [ { "name": "Rise", "wrapMode": "Once",
                   "tracks": [ { "path": "Card", "property": "Position", "keys": [ [0, 0, 0, 0], [1, 0, 10, 0] ] } ] } ] },
    { "type": "PlayAnim" } ],
  "children": [ { "name": "Card" } ] } })";

class PlayAnimTest : public test::HeadlessEngineTest {
 protected:
  PlayAnimTest() {
    engine::InstallAnimation(*m_engine);
    RegisterGameTypes();
  }

  static float Rise(GameObject& flash) { return flash.GetTransform().Find("Card")->LocalPosition().y; }
};

TEST_F(PlayAnimTest, EverySpawnPlaysTheDefaultClipFromItsStart) {
  auto flash = Template::FromText("FX/Flash", "FX/Flash.json", c_Flash);
  ASSERT_NE(flash, nullptr);
  SpawnPool* pool = PoolManager::Current().Create("Pool_FX");
  Step();

  GameObject* copy = pool->Spawn(flash, Vector3(0, 0, 100), Quaternion::Identity());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<PlayAnim>()->m_anim.Get(), nullptr) << "found when the copy was made";
  Step(25);  // 0.5 s
  EXPECT_NEAR(Rise(*copy), 5.0f, 0.5f);

  // Put away halfway, then taken again: the same copy, from the start of its clip.
  pool->Despawn(*copy);
  Step();
  GameObject* again = pool->Spawn(flash, Vector3(0, 0, 100), Quaternion::Identity());
  ASSERT_EQ(again, copy);
  Step(5);  // 0.1 s
  EXPECT_NEAR(Rise(*again), 1.0f, 0.5f);
  Step(50);
  EXPECT_NEAR(Rise(*again), 10.0f, 1e-4f) << "and to its end";

  // Made outside a pool, it waits for a spawn; without an animation a spawn does nothing.
  GameObject* loose = flash->Instantiate();
  Step(25);
  EXPECT_NEAR(Rise(*loose), 0.0f, 1e-4f);
  Object::DestroyImmediate(loose->GetComponent<Animation>());
  loose->GetComponent<PlayAnim>()->OnSpawned();
  Step();
}

}  // namespace
