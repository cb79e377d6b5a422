// The lead marker against the real guns: a plane of the shipped templates flies straight across
// the gunner's view at several ranges, the guns are turned onto its marker (through the aim
// gimbal, as every input mode turns them) and one pooled round is fired. The round, flying with
// its real drop and drift, must meet the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DuelFixture.h"
#include "combat/AimAssist.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "ui/HUD.h"

namespace {

using engine::Vector3;

class LeadMarkerDuelTest : public duel_test::DuelWorldTest {
 protected:
  LeadMarkerDuelTest() {
    InputMode::Mode(e_inputMode::Touch);  // the view follows the touch-aim target
    GameSettings::Instance()->m_aimAssist = static_cast<int>(HUD::e_AimAssist::FirstWaves);
    EnemyPlaneMgr::WaveNumber(0);
    EnemyPlaneMgr::Instance()->CreatePool();
    GameState::State(e_GameState::InCombat);
  }

  // A plane taken from the pool that the test flies straight at `velocity` (kinematic, so no
  // engine, weave or drag moves it): the marker's lead, the plane flying on as it flies now, is
  // then the whole truth. It never makes an attack run.
  EnemyPlane* StraightFlyer(const std::string& model, const Vector3& at, const Vector3& velocity) {
    engine::GameObject* copy =
        EnemyPlaneMgr::Pool()->Spawn(EnemyPlaneMgr::LoadPrefab(model), at, engine::Quaternion::LookRotation(velocity));
    EnemyPlane* plane = copy ? copy->GetComponent<EnemyPlane>() : nullptr;
    if (!plane) return nullptr;
    plane->m_attackPlayer = false;
    plane->m_rigidbody->SetIsKinematic(true);
    plane->m_rigidbody->SetVelocity(velocity);
    return plane;
  }
  // One frame with the plane flown on by `velocity` first.
  void StepFlying(EnemyPlane& plane, const Vector3& velocity) {
    plane.GetTransform().SetPosition(plane.GetTransform().Position() + velocity * static_cast<float>(c_Dt));
    plane.m_rigidbody->SetVelocity(velocity);
    Step();
  }
};

TEST_F(LeadMarkerDuelTest, ARoundFiredAtTheMarkerMeetsThePlaneAtEveryRange) {
  Gun* gun = Gun::Instance();
  ASSERT_NE(gun, nullptr);
  // The view turns toward the touch-aim target at its own rate and the guns follow the view.
  engine::GameObject* aimTarget = engine::GameObject::Find(TouchLook::c_TargetName);
  engine::GameObject* aimObject = engine::GameObject::Find("InputRotation");
  ASSERT_TRUE(aimTarget && aimObject && gun->m_pool && gun->m_guns[0]);
  const struct {
    Vector3 at, velocity;
  } cases[] = {
      {{150, 120, 600}, {-140, 0, -100}},   // close, crossing
      {{-300, 200, 1200}, {150, 20, -120}},
      {{200, 150, 2000}, {-120, 0, -150}},
      {{0, 250, 3000}, {100, -10, -150}},   // far out, where the drop is largest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("range " + std::to_string(c.at.Magnitude()));
    EnemyPlane* plane = StraightFlyer("ME109", c.at, c.velocity);
    ASSERT_NE(plane, nullptr);
    engine::Transform* marker = plane->GetTransform().Find("AimAssist/Target");
    ASSERT_NE(marker, nullptr) << "the plane carries its marker";
    // The gunner holds the view on the marker until the barrels point at it; the plane is held
    // at its start meanwhile (one frame's flight from it), still with its velocity.
    const Vector3 muzzle = gun->m_pool->GetTransform().Position();
    float off = 180.0f;
    for (int frame = 0; frame < 300 && off > 0.05f; ++frame) {
      const Vector3 direction = (marker->Position() - muzzle).Normalized();
      aimTarget->GetTransform().SetPosition(aimObject->GetTransform().Position() + direction * 100.0f);
      plane->GetTransform().SetPosition(c.at);
      StepFlying(*plane, c.velocity);
      off = Vector3::Angle(gun->m_guns[0]->Forward(), (marker->Position() - muzzle).Normalized());
    }
    ASSERT_LE(off, 0.05f) << "the guns point at the marker; off by " << off;
    const float healthBefore = plane->m_health;
    gun->SpawnBullet();

    // Follow the round to where it passes the plane's middle (z): how far beside and above it.
    // A round that strikes may go back to its pool before it gets there, so its last two places
    // are carried on to that depth.
    bool crossed = false;
    Vector3 previous, last;
    int samples = 0;
    for (int frame = 0; frame < 100 && !crossed; ++frame) {
      StepFlying(*plane, c.velocity);
      std::vector<Bullet*> rounds;
      engine::GameObject::FindObjectsOfType(rounds);
      if (rounds.empty()) break;
      previous = last;
      last = rounds.front()->GetTransform().Position() - plane->GetTransform().Position();
      crossed = ++samples >= 2 && last.z >= 0.0f;
    }
    ASSERT_GE(samples, 2);
    for (int frame = 0; frame < 3; ++frame) StepFlying(*plane, c.velocity);  // the contact lands at the next step
    const Vector3 miss = last + (last - previous) * (-last.z / (last.z - previous.z));
    EXPECT_LT(plane->m_health, healthBefore) << "the round struck the plane";
    EXPECT_NEAR(miss.y, 0.0f, 3.0f) << "above the plane's middle";
    EXPECT_NEAR(miss.x, 0.0f, 3.0f) << "beside the plane's middle";
    plane->DespawnPlane();
    Step(10);
  }
}

}  // namespace
