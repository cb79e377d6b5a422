// AimAssist: how visible the marker is by setting, mode and wave; planes that carry no marker
// from their first launch; the marker ahead of the plane by its flight during the round's
// travel and raised by the round's drop; and no marker on a plane shot down or past the player.
#include <gtest/gtest.h>

#include <string>

#include "PlayerFixture.h"
#include "combat/AimAssist.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "support/MathExpect.h"
#include "ui/HUD.h"

namespace {

using namespace engine;
using A = HUD::e_AimAssist;
using M = e_GameMode;

class AimAssistTest : public test::PlayerWorldTest {
 protected:
  static void Setting(A setting) { GameSettings::Instance()->m_aimAssist = static_cast<int>(setting); }

  // A plane at `position` flying at `velocity` with the game's marker on it. Its own flight is
  // switched off: the test moves it.
  AimAssist* MakePlane(const Vector3& position, const Vector3& velocity) {
    GameObject* plane = GameObject::Create("Plane");
    plane->GetTransform().SetPosition(position);
    Rigidbody* body = plane->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetVelocity(velocity);
    m_plane = plane->AddComponent<EnemyPlane>();
    m_plane->SetEnabled(false);
    m_plane->m_health = 10.0f;
    m_plane->m_rigidbody.Reset(body);
    // The marker as every plane template carries it.
    test::BuildSceneText("Marker", R"({ "objects": [ { "name": "AimAssist", "components": [ { "type": "AimAssist" } ],
        "children": [ { "name": "Target", "children": [ { "name": "Poster", "children": [ { "name": "Marker",
          "components": [ { "type": "MeshFilter", "mesh": "Builtin/Quad" },
                          { "type": "MeshRenderer", "materials": ["Materials/Planes/AimMarker"] } ] } ] } ] } ] } ] })");
    GameObject* marker = GameObject::Find("AimAssist");
    EXPECT_NE(marker, nullptr);
    marker->SetName("AimAssist of " + std::to_string(++m_planes));  // the next search finds the next one
    marker->GetTransform().SetParent(&plane->GetTransform(), false);
    AimAssist* assist = marker->GetComponent<AimAssist>();
    assist->m_plane.Reset(m_plane);
    return assist;
  }
  static float Alpha(const AimAssist& assist) {
    EXPECT_TRUE(assist.m_targetMat) << "the marker has its own material";
    return assist.m_targetMat ? assist.m_targetMat->MainColor().a : -1.0f;
  }

  EnemyPlane* m_plane = nullptr;
  int m_planes = 0;
};

TEST_F(AimAssistTest, OpacityFollowsTheSettingTheModeAndTheWave) {
  const struct {
    A setting;
    M mode;
    int wave;
    float opacity;
  } cases[] = {
      {A::Off, M::Campaign, 0, 0.0f},        {A::Off, M::Arcade, 0, 0.0f},
      {A::Always, M::Campaign, 9, 1.0f},  // campaign games keep it whole
      {A::Always, M::Arcade, 1, 0.75f},   // arcade games fade it as with FirstWaves
      {A::FirstWaves, M::Campaign, 2, 0.5f}, {A::FirstWaves, M::Arcade, 3, 0.25f},
      {A::FirstWaves, M::Arcade, 4, 0.0f},   {A::FirstWaves, M::Practice, 0, 1.0f},
      {A::Always, M::Competitive, 0, 0.0f},  {A::FirstWaves, M::Blitz, 0, 0.0f},
  };
  for (const auto& c : cases) {
    Setting(c.setting);
    GameSettings::GameMode = c.mode;
    EnemyPlaneMgr::WaveNumber(c.wave);
    EXPECT_FLOAT_EQ(AimAssist::OpacityLevel(), c.opacity)
        << "setting " << int(c.setting) << " mode " << int(c.mode) << " wave " << c.wave;
  }
}

TEST_F(AimAssistTest, APlaneLaunchedWhereTheMarkerIsInvisibleLosesItForGood) {
  Setting(A::FirstWaves);
  EnemyPlaneMgr::WaveNumber(1);
  AimAssist* shown = MakePlane(Vector3(0, 0, 3000), Vector3(0, 0, -200));
  shown->OnSpawned();
  EXPECT_FLOAT_EQ(Alpha(*shown), 0.75f);
  EXPECT_FLOAT_EQ(shown->m_targetMat->MainColor().r, 1.0f);

  EnemyPlaneMgr::WaveNumber(4);
  Ref<AimAssist> hidden(MakePlane(Vector3(0, 0, 3000), Vector3(0, 0, -200)));
  hidden->OnSpawned();
  Step();
  EXPECT_FALSE(hidden) << "the marker object is gone";
}

TEST_F(AimAssistTest, TheMarkerLeadsThePlaneByItsFlightDuringTheBulletsTravelAndIsRaisedByTheDrop) {
  Setting(A::Always);
  // Worked from the rounds' flight (3500 u/s from the guns at the origin, falling and drifting
  // toward +z by 50 t² and 250 t²): the flight time t solves |marker| = 3500 t.
  const struct {
    Vector3 position, velocity, marker;  // the marker's world position
  } cases[] = {
      // t = 0.892 s: 178 ahead along its flight, 40 up for the drop, 199 nearer for the drift.
      {{0, 0, 3500}, {0, 0, -200}, {0, 39.80f, 3122.54f}},
      // t = 0.487 s: 146 ahead across the view, 12 up, 59 nearer.
      {{50, 100, 1750}, {300, 0, 0}, {196.20f, 111.87f, 1690.63f}},
  };
  for (const auto& c : cases) {
    AimAssist* assist = MakePlane(c.position, c.velocity);
    Step();
    EXPECT_TRUE(test::Near(assist->m_target->Position(), c.marker, 0.05f));
    Object::Destroy(&m_plane->GetGameObject());
    Step();
  }
}

TEST_F(AimAssistTest, APlaneShotDownOrPastThePlayerShowsNoMarker) {
  Setting(A::Always);
  GameSettings::GameMode = M::Campaign;
  for (bool shotDown : {true, false}) {
    AimAssist* assist = MakePlane(Vector3(0, 0, 2000), Vector3(0, 0, -200));
    assist->OnSpawned();
    Step();
    ASSERT_FLOAT_EQ(Alpha(*assist), 1.0f);
    if (shotDown) {
      m_plane->m_health = 0.0f;
    } else {
      m_plane->m_state = EnemyPlane::e_state::passed;
    }
    Step();
    EXPECT_FLOAT_EQ(Alpha(*assist), 0.0f) << (shotDown ? "shot down" : "passed");
    EXPECT_TRUE(assist->GetGameObject().ActiveInHierarchy()) << "the marker object stays";
    Object::Destroy(&m_plane->GetGameObject());
    Step();
  }
}

}  // namespace
