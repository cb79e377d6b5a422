// The special targets on the shipped templates and aircraft table: the V2's flight, escape and
// reward rules by game mode (a shield, or a power-up at full shields in campaign games), the
// shipped V2 template checked for a climb that reaches the escape height, and the UFO — its
// weave with pauses, its fall-back toward the player, its pass and its reward on every kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "combat/UFO.h"
#include "combat/V2.h"
#include "combat/waves/WavesFixture.h"
#include "engine/core/SpawnPool.h"
#include "engine/render/MeshFilter.h"

namespace {

using waves_test::WavesTest;
using S = EnemyPlane::e_state;
constexpr float c_degToRad = 3.14159265f / 180.0f;

class SpecialTargetsTest : public WavesTest {
 protected:
  SpecialTargetsTest() {
    GameState::State(e_GameState::InCombat);
    LoadSpawnBoxes();
    // The power-up catalogue, as in the main level.
    if (auto catalogue = engine::Resources::Load<engine::Template>("Templates/Combat/Powerups")) {
      catalogue->Instantiate();
    }
    Step();
    Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
  }

  // A wave of that number as world loading makes it, current.
  static std::shared_ptr<Wave> MakeWave(int number) {
    EnemyPlaneMgr::WaveNumber(number);
    EnemyPlaneMgr::Instance()->CreatePool();
    auto wave = std::make_shared<Wave>(number);
    EnemyPlaneMgr::CurrentWave(wave);
    return wave;
  }
  // A V2 from the special launcher.
  static V2* LaunchV2() {
    const std::size_t before = EnemyPlaneMgr::Instance()->CurrentSpecials().size();
    EnemyPlaneMgr::SpawnSpecial();
    const auto& specials = EnemyPlaneMgr::Instance()->CurrentSpecials();
    for (const auto& special : specials) {
      if (special && special->State() == S::special) return dynamic_cast<V2*>(special.Get());
    }
    EXPECT_GT(specials.size(), before);
    return nullptr;
  }
  // Shot down by ordinary damage, as the guns do.
  static void ShootDown(EnemyPlane& plane) { plane.ApplyDamage(plane.m_health + 1.0f); }
  static int PowerupStock() {
    const std::vector<int>& counts = Player::PowerupCounts();
    return std::accumulate(counts.begin(), counts.end(), 0);
  }
};

TEST_F(SpecialTargetsTest, AV2GivesTheShieldOrPowerUpOfItsModeAndCountsASpecialKillButNoKill) {
  struct Case {
    e_GameMode mode;
    int shieldsBefore;
    std::vector<int> shieldsAfter;  // after each kill in the same wave
    std::vector<int> stockAfter;    // power-ups in stock after each kill
  };
  const Case cases[] = {
      {e_GameMode::Arcade, 3, {4, 4}, {0, 0}},    // the wave's first special only
      {e_GameMode::Practice, 2, {3, 3}, {0, 0}},
      {e_GameMode::Campaign, 4, {5, 5}, {0, 1}},  // full shields: a power-up instead
      {e_GameMode::Campaign, 5, {5, 5}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.shieldsBefore));
    GameSettings::GameMode = c.mode;
    auto wave = MakeWave(10);  // a wave with power-ups unlocked in campaign games
    ASSERT_GT(Wave::GetPowerupCount(10), 0);
    Player::Health(c.shieldsBefore);
    Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
    const int kills = Scorecard::LevelKills();
    const int specials = Scorecard::LevelSpecialKills();
    const int totalSpecials = Scorecard::TotalSpecialKills();
    for (std::size_t k = 0; k < c.shieldsAfter.size(); ++k) {
      V2* v2 = LaunchV2();
      ASSERT_NE(v2, nullptr);
      ShootDown(*v2);
      EXPECT_EQ(v2->State(), S::despawned) << "exploded and back in the pool";
      EXPECT_EQ(Player::Health(), c.shieldsAfter[k]) << "kill " << k + 1;
      EXPECT_EQ(PowerupStock(), c.stockAfter[k]) << "kill " << k + 1;
    }
    EXPECT_TRUE(wave->m_specialKilled);
    EXPECT_EQ(Scorecard::LevelKills(), kills) << "special targets count no kill";
    EXPECT_EQ(Scorecard::LevelSpecialKills(), specials + 2);
    EXPECT_EQ(Scorecard::TotalSpecialKills(), totalSpecials + 2);
  }
}

TEST_F(SpecialTargetsTest, AV2FliesItsClimbAndEscapesWithoutCostingAShield) {
  MakeWave(6);
  Player::Health(3);
  V2* v2 = LaunchV2();
  ASSERT_NE(v2, nullptr);
  const engine::Vector3 start = v2->GetTransform().Position();
  Step(100);  // 2 s
  EXPECT_NEAR(v2->m_speed, 240.0f, 0.5f);
  const engine::Vector3 moved = v2->GetTransform().Position() - start;
  EXPECT_GT(moved.y, 0.8f * 440.0f) << "about 440 units along a nose pitched up 65 degrees from level";
  EXPECT_GT(moved.z, 0.0f) << "the drift back with the scenery outruns the lean toward -z";
  StepUntil([&] { return v2->State() == S::despawned; }, 5000);
  EXPECT_EQ(v2->State(), S::despawned);
  EXPECT_EQ(Player::Health(), 3);
}

// The shipped template must climb out of the sky; a copy that never gains speed is what the
// check is for, and it is refused.
TEST_F(SpecialTargetsTest, TheShippedV2ClimbsOutOfTheSkyAndOneThatCannotClimbIsRefused) {
  MakeWave(6);
  auto prefab = EnemyPlaneMgr::LoadPrefab("V2");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* info = prefab->Instantiate();
  ASSERT_NE(info, nullptr);
  V2* shipped = info->GetComponent<V2>();
  ASSERT_NE(shipped, nullptr);
  EXPECT_TRUE(shipped->CanClimb());
  EXPECT_NE(info->GetTransform().Find("Spin"), nullptr);
  EXPECT_NE(info->GetTransform().Find("EngineSound"), nullptr);
  // Escapes within a minute: a V2 keeps its wave open while it flies.
  const float climb = std::sin(65.0f * c_degToRad) * std::cos(22.0f * c_degToRad);
  float height = 0.0f;
  float speed = shipped->m_startSpeed;
  int seconds = 0;
  for (; seconds < 60 && height <= V2::c_escapeHeight; ++seconds) {
    height += climb * speed;
    speed += shipped->m_acceleration;
  }
  EXPECT_LT(seconds, 60) << "the shipped V2 does not reach the escape height in a minute";

  shipped->m_startSpeed = 0.0f;
  shipped->m_acceleration = 0.0f;
  EXPECT_FALSE(shipped->CanClimb());
  engine::Object::Destroy(info);
  Step();

  // Launched anyway, it goes straight back to the pool with an error, and the wave is not held.
  test::LogCapture errors(engine::LogType::Error);
  V2* live = nullptr;
  EnemyPlaneMgr::SpawnSpecial();
  for (const auto& special : EnemyPlaneMgr::Instance()->CurrentSpecials()) live = dynamic_cast<V2*>(special.Get());
  ASSERT_NE(live, nullptr);
  live->m_startSpeed = 0.0f;
  live->m_acceleration = 0.0f;
  live->OnSpawned();
  EXPECT_EQ(live->State(), S::despawned);
  EXPECT_TRUE(errors.Contains("could never climb out"));
}


class UFOTest : public SpecialTargetsTest {
 protected:
  // The hand-made template, spawned from the enemy pool as the special launcher spawns a V2.
  UFO* SpawnUFO(const engine::Vector3& at) {
    auto prefab = engine::Resources::Load<engine::Template>("Planes/UFO");
    EXPECT_NE(prefab, nullptr);
    if (!prefab) return nullptr;
    engine::GameObject* copy = EnemyPlaneMgr::Pool()->Spawn(prefab, at, engine::Quaternion::Identity());
    UFO* ufo = copy ? copy->GetComponent<UFO>() : nullptr;
    EXPECT_NE(ufo, nullptr);
    Step();  // its first frame
    return ufo;
  }
};

TEST_F(UFOTest, ItFallsBackTowardThePlayerAndDartsBetweenPausesWithoutPassingAtItsFirstPause) {
  MakeWave(6);
  Player::Health(3);
  UFO* ufo = SpawnUFO({0.0f, 500.0f, 6000.0f});
  ASSERT_NE(ufo, nullptr);
  EXPECT_EQ(ufo->Spec().Class, EnemyPlane::e_Class::UFO) << "its row copy, not the table";
  EXPECT_EQ(Row("ME262")->Class, EnemyPlane::e_Class::Fighter);
  EXPECT_TRUE(ufo->Special());
  // The saucer's model is built from its description.
  engine::Transform* body = ufo->GetTransform().Find("Body");
  ASSERT_NE(body, nullptr);
  const auto* filter = body->GetGameObject().GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_NE(filter->SharedMesh(), nullptr);
  // The first pause is over at once: a dart target, and far out it has not departed.
  EXPECT_NE(ufo->State(), S::passed) << "launched 6000 out, it has not come near";
  EXPECT_GE(ufo->m_pauseTime, UFO::PauseTime.x);
  EXPECT_LE(ufo->m_pauseTime, UFO::PauseTime.y);
  EXPECT_GT(ufo->m_dir.Magnitude(), 0.99f);

  // 4 s: it falls back 175 units a second toward the guns (-z), whatever else it does.
  const float z0 = ufo->GetTransform().Position().z;
  std::vector<float> xs;
  int pauses = 0;
  float lastPauseTime = ufo->m_pauseTime;
  for (int frame = 0; frame < 200; ++frame) {
    Step();
    xs.push_back(ufo->GetTransform().Position().x);
    if (ufo->m_pauseTime != lastPauseTime) {
      ++pauses;
      lastPauseTime = ufo->m_pauseTime;
    }
  }
  const float fell = z0 - ufo->GetTransform().Position().z;
  EXPECT_GT(fell, 0.0f) << "it drifts toward the player, not away";
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  EXPECT_GT(*hi - *lo, 100.0f) << "it darted sideways";
  EXPECT_LE(pauses, 2) << "darts come with pauses of 3 to 4 s";
  EXPECT_EQ(Player::Health(), 3);
}

TEST_F(UFOTest, OnceItHasFallenBackTheDepartDistanceItClimbsAwayPastTheGunsForAShield) {
  MakeWave(6);
  Player::Health(3);
  UFO* ufo = SpawnUFO({0.0f, 500.0f, 6000.0f});
  ASSERT_NE(ufo, nullptr);
  bool passed = false;
  int healthAtPass = 0;
  float passHeight = 0.0f;
  float highest = 0.0f;
  StepUntil(
      [&] {
        if (ufo->State() == S::passed) {
          if (!passed) {
            healthAtPass = Player::Health();
            passHeight = ufo->GetTransform().Position().y;
            // 6000 out, falling back 175 units a second: not before 3000 units, about 17 s.
            EXPECT_GE(engine::Time::TimeAsDouble(), 3000.0 / (Player::Speed * UFO::FallbackSpeedFactor) - 0.1);
          }
          passed = true;
          highest = std::max(highest, ufo->GetTransform().Position().y);
        }
        return passed;
      },
      3000);
  ASSERT_TRUE(passed);
  EXPECT_EQ(healthAtPass, 2) << "it got through";
  // The seconds a passed plane has before it goes back to the pool.
  for (int frame = 0; frame < 240 && ufo->State() == S::passed; ++frame) {
    Step();
    highest = std::max(highest, ufo->GetTransform().Position().y);
  }
  EXPECT_GT(highest, passHeight + 100.0f) << "it climbed away toward 5000";
}

TEST_F(UFOTest, EveryUFOKillOutsideCampaignRestoresAShieldAndItFallsBeforeItBursts) {
  struct Case {
    e_GameMode mode;
    int shieldsBefore;
    std::vector<int> shieldsAfter;
    std::vector<int> stockAfter;
  };
  const Case cases[] = {{e_GameMode::Arcade, 2, {3, 4}, {0, 0}}, {e_GameMode::Campaign, 4, {5, 5}, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    MakeWave(10);
    Player::Health(c.shieldsBefore);
    Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
    const int kills = Scorecard::LevelKills();
    const int specials = Scorecard::LevelSpecialKills();
    for (std::size_t k = 0; k < c.shieldsAfter.size(); ++k) {
      UFO* ufo = SpawnUFO({300.0f * static_cast<float>(k), 500.0f, 3000.0f});
      ASSERT_NE(ufo, nullptr);
      ShootDown(*ufo);
      EXPECT_EQ(ufo->State(), S::dying) << "it falls and bursts where it hits";
      EXPECT_EQ(Player::Health(), c.shieldsAfter[k]);
      EXPECT_EQ(PowerupStock(), c.stockAfter[k]);
    }
    EXPECT_EQ(Scorecard::LevelKills(), kills);
    EXPECT_EQ(Scorecard::LevelSpecialKills(), specials + 2);
  }
}

}  // namespace
