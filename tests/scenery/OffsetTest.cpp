// Offset: a drifting object takes the player's speed when made, moves by its world velocity
// on scaled time, and sets its velocity again when taken from a pool.
#include <gtest/gtest.h>

#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "scenery/Offset.h"
#include "foundation/GameTypes.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

// Each test gets its game types registered before its body runs, because the pool test builds its
// templates from JSON that names the component by the string "Offset".
class OffsetTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override { RegisterGameTypes(); }
};

// The parent's 90 degree turn about Y tells world from local motion: a drift along the object's
// own z axis would change world x instead of z.
TEST_F(OffsetTest, DriftsAtThePlayerSpeedAlongWorldZEvenUnderATurnedParent) {
  GameObject* parent = GameObject::Create("Turned");
  parent->GetTransform().SetEulerAngles(Vector3(0, 90, 0));
  GameObject* wreck = GameObject::Create("Wreck", &parent->GetTransform());
  wreck->GetTransform().SetPosition(Vector3(1, 2, 3));
  auto* offset = wreck->AddComponent<Offset>();
  // Checked before any frame has run, so the speed must already be set by the time AddComponent
  // returns.
  EXPECT_TRUE(test::Near(offset->m_offsetSpeed, Vector3(0, 0, 500)));

  // Two frames of 0.1 s at 500 units per second add 100 to z, taking it from 3 to 103.
  Step(2, 0.1);
  EXPECT_TRUE(test::Near(wreck->GetTransform().Position(), Vector3(1, 2, 103), 1e-3f));
}

TEST_F(OffsetTest, TakenFromAPoolTheVelocityIsClearedOrSetAsTheFlagsSay) {
  struct Case {
    bool usePlayerSpeed;
    bool resetOnSpawn;
    Vector3 expected;  // velocity after the second spawn; it was (7, 0, 0) before
    const char* what;
  };
  const Case cases[] = {
      {false, true, Vector3::Zero(), "reset without the player speed stands still"},
      {false, false, Vector3(7, 0, 0), "no reset keeps the old velocity"},
      {true, true, Vector3(0, 0, 500), "reset then the player speed"},
      {true, false, Vector3(0, 0, 500), "the player speed alone"},
  };
  SpawnPool* pool = PoolManager::Current().Create("Pool_Test");
  ASSERT_NE(pool, nullptr);
  int index = 0;
  for (const Case& c : cases) {
    // The running index gives each case its own template path, Templates/Drift0 to
    // Templates/Drift3, so cases with different flags don't share a name.
    const std::string path = "Templates/Drift" + std::to_string(index++);
    const std::string text = std::string(R"({ "root": { "name": "Drift", "components": [ { "type": "Offset",
        "m_offsetSpeed": [0, 0, 0], "m_usePlayerSpeed": )") +
                             (c.usePlayerSpeed ? "true" : "false") +
                             ", \"m_resetOnSpawn\": " + (c.resetOnSpawn ? "true" : "false") + " } ] } }";
    auto tmpl = Template::FromText(path, path + ".json", text);
    ASSERT_NE(tmpl, nullptr) << c.what;

    GameObject* first = pool->Spawn(tmpl, Vector3::Zero(), Quaternion::Identity());
    ASSERT_NE(first, nullptr);
    // 7 on x matches neither the template's zero nor the player's 500 on z, so the value read
    // after the second spawn shows which rule applied.
    first->GetComponent<Offset>()->m_offsetSpeed = Vector3(7, 0, 0);
    pool->Despawn(*first);
    GameObject* again = pool->Spawn(tmpl, Vector3(0, 0, 10), Quaternion::Identity());
    // Without reuse the later checks would prove nothing about respawning, since a fresh copy
    // never held the 7.
    ASSERT_EQ(again, first) << c.what;  // the same copy, reused
    EXPECT_TRUE(test::Near(again->GetComponent<Offset>()->m_offsetSpeed, c.expected)) << c.what;
    // Only the case expecting zero velocity is stepped, to show that the object stays where the
    // second spawn put it.
    if (c.expected == Vector3::Zero()) {
      Step(2, 0.1);
      EXPECT_TRUE(test::Near(again->GetTransform().Position(), Vector3(0, 0, 10))) << c.what;
    }
  }
}

}  // namespace
