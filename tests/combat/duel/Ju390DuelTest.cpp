// Wave 12 against the real guns: the Ju390 glides in over its world and a scripted gunner, aiming
// only through the aiming objects and firing only through the trigger, shoots its six engine
// nacelles away one by one (never its hull, which takes nothing). The target then dies and falls,
// and the wave ends a second after the last of the target and its rockets is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "DuelFixture.h"
#include "combat/Bullet.h"
#include "combat/EnemyJu390.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Rocket.h"
#include "combat/Scorecard.h"
#include "combat/TargetComponent.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "foundation/PoolMgr.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "ui/ToastMessage.h"

namespace {

using engine::Vector3;

// Where a round fired along `direction` is `t` seconds later: speed along the barrel, and a drop
// and a drift toward +z that grow linearly, counted per frame as the bullet counts them.
Vector3 RoundAt(const Vector3& muzzle, const Vector3& direction, float t, float dt) {
  const float frames = t / dt;
  const float growth = dt * dt * frames * (frames + 1.0f) * 0.5f;
  return muzzle + direction * (GameSettings::BulletSpeed * t) +
         Vector3(0.0f, -Bullet::DropRate * growth, Bullet::FallbackRate * growth);
}

// Aims at the middle of the first live nacelle's trigger, fires in bursts once the guns point at it.
class NacelleGunner {
 public:
  explicit NacelleGunner(float dt) : m_dt(dt) {
    if (engine::GameObject* target = engine::GameObject::Find(TouchLook::c_TargetName))
      m_aimTarget.Reset(&target->GetTransform());
    if (engine::GameObject* rotation = engine::GameObject::Find("InputRotation"))
      m_aimObject.Reset(&rotation->GetTransform());
  }
  bool Ready() const { return m_aimTarget && m_aimObject && Gun::Instance() && Gun::Instance()->m_pool; }

  void BeforeFrame(const EnemyStaticTarget* target) {
    Gun* gun = Gun::Instance();
    const TargetComponent* part = nullptr;
    if (target && target->Active()) {
      for (const auto& p : target->m_components) {
        if (p && !p->Destroyed()) {
          part = p.Get();
          break;
        }
      }
    }
    if (!part || !gun) {
      Gun::Firing(false);
      return;
    }
    const Vector3 at = part->GetGameObject().GetComponent<engine::Collider>()->GetWorldShape().center;
    const Vector3 muzzle = gun->m_pool->GetTransform().Position();
    float t = (at - muzzle).Magnitude() / GameSettings::BulletSpeed;
    Vector3 direction = (at - muzzle).Normalized();
    for (int i = 0; i < 6; ++i) {
      const Vector3 offset = RoundAt(Vector3::Zero(), Vector3::Zero(), t, m_dt);
      direction = (at - offset - muzzle).Normalized();
      t = (at - offset - muzzle).Magnitude() / GameSettings::BulletSpeed;
    }
    m_aimTarget->SetPosition(m_aimObject->Position() + direction * 100.0f);
    const engine::Transform* barrel = gun->m_guns[0].Get();
    const float off = barrel ? Vector3::Angle(barrel->Forward(), direction) : 180.0f;
    const float heat = Gun::Heat();
    if (heat >= 0.5f) m_resting = true;
    if (heat <= 0.1f) m_resting = false;
    Gun::Firing(!m_resting && off <= 1.0f);
  }

 private:
  float m_dt;
  engine::Ref<engine::Transform> m_aimTarget;
  engine::Ref<engine::Transform> m_aimObject;
  bool m_resting = false;
};

class Ju390DuelTest : public duel_test::DuelWorldTest {
 protected:
  void SetUp() override {
    InputMode::Mode(e_inputMode::Touch);
    GameSettings::GodMode(false);
    Player::Health(1000);  // the rockets that get through must not end the game
    // The level's template list, with the enemy rocket the launchers fire.
    test::BuildSceneText("DuelPrefabs", R"({ "objects": [ { "name": "PrefabManager", "components": [
        { "type": "PrefabManager", "m_prefabs": ["Templates/HUD/OffScreenMarker", null, "Templates/Combat/Rocket",
                                                 "Templates/Combat/EnemyRocket"] } ] } ] })");
  }
  void PlayWaveTwelve(bool wholeSpanHull);
  static std::size_t RocketsInFlight() {
    std::vector<Rocket*> rockets;
    engine::GameObject::FindObjectsOfType<Rocket>(rockets, false);
    std::size_t live = 0;
    for (Rocket* rocket : rockets) {
      if (!rocket->m_friendly && PoolMgr::Pool()->IsSpawned(rocket->GetGameObject())) ++live;
    }
    return live;
  }
};

TEST_F(Ju390DuelTest, TheGunnerShootsAwayEveryNacelleAndTheWaveEndsASecondAfterTheLastRocket) { PlayWaveTwelve(false); }

// The hull's box made to take in every nacelle, as it once did: the rounds aimed at them touch the
// hull's trigger first and stop there, and the strike still goes to the part in their path.
TEST_F(Ju390DuelTest, RoundsThatTheHullsTriggerStopsStillStrikeTheNacelleInTheirPath) { PlayWaveTwelve(true); }

void Ju390DuelTest::PlayWaveTwelve(bool wholeSpanHull) {
  test::LogCapture errors(engine::LogType::Error);
  constexpr int c_Wave = 12;
  ASSERT_EQ(Wave::GetType(c_Wave), Wave::e_waveType::Ju390);
  engine::Ref<EnemyJu390> target;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane* plane) {
    target.Reset(dynamic_cast<EnemyJu390*>(plane));
    if (wholeSpanHull && target) {
      target->GetGameObject().GetComponent<engine::BoxCollider>()->SetSize(Vector3(402.0f, 42.0f, 283.0f));
    }
  });
  ASSERT_NO_FATAL_FAILURE(LoadAndLaunchWave(c_Wave));
  NacelleGunner gunner(static_cast<float>(c_Dt));
  ASSERT_TRUE(gunner.Ready());

  constexpr int c_MaxFrames = 60 * 50 * 5;
  int frames = 0, diedAt = -1, lastEventAt = -1, maxRockets = 0;
  EnemyPlane::e_state lastState = EnemyPlane::e_state::despawned;
  std::size_t rockets = 0;
  std::vector<int> partGoneAt(6, -1);
  for (; frames < c_MaxFrames && GameState::State() == e_GameState::InCombat; ++frames) {
    if (ToastMessage::Visible()) ToastMessage::Hide();  // the arrival toast, read and closed
    gunner.BeforeFrame(target.Get());
    Step();
    if (EnemyJu390* plane = target.Get()) {
      if (plane->State() != lastState) lastEventAt = frames;
      lastState = plane->State();
      if (diedAt < 0 && !plane->Active()) diedAt = frames;
      for (std::size_t i = 0; i < plane->m_components.size() && i < 6; ++i) {
        if (partGoneAt[i] < 0 && plane->m_components[i]->Destroyed()) partGoneAt[i] = frames;
      }
    }
    const std::size_t now = RocketsInFlight();
    if (now < rockets) lastEventAt = frames;
    rockets = now;
    maxRockets = std::max(maxRockets, static_cast<int>(now));
  }
  Wave::OnPlaneLaunched.Unsubscribe(token);
  std::printf("[ duel     ] wave 12: target down at frame %d, wave over at %d, %d rounds, %d hits (%d critical)\n",
              diedAt, frames, Scorecard::LevelRoundsFired(), Scorecard::LevelHits(), Scorecard::LevelCritHits());
  ASSERT_TRUE(target);
  ASSERT_EQ(GameState::State(), e_GameState::WaveComplete) << "not over within " << frames << " frames";
  for (std::size_t i = 0; i < 6; ++i) EXPECT_GE(partGoneAt[i], 0) << "nacelle " << i + 1 << " still there";
  EXPECT_GE(diedAt, 0);
  EXPECT_GT(maxRockets, 0) << "its launchers fired";
  // Every hit was on a part (the hull counts none): each a critical hit as well.
  EXPECT_EQ(Scorecard::LevelHits(), Scorecard::LevelCritHits());
  EXPECT_GE(Scorecard::LevelCritHits(), 6) << "at least a hit a nacelle";
  EXPECT_EQ(Scorecard::LevelKills(), 1);
  EXPECT_NE(target->State(), EnemyPlane::e_state::approaching);
  EXPECT_GE(lastEventAt, diedAt);
  EXPECT_NEAR(frames - lastEventAt, 50, 2) << "a second after the last of the target and its rockets";
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

}  // namespace
