// Player: shields up to the limit and down to game over (again at zero, never in god mode), war
// bonds spent earned-first with one event per set, the power-up stock and levels, the tip
// number, the power-up buttons of a wave, and the view geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/CameraShake.h"
#include "combat/Player.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/ScriptedBlasterDevice.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveGame.h"
#include "input/InputMode.h"
#include "online/WarBonds.h"
#include "ui/HealthBar.h"

namespace {

using namespace engine;
using T = Powerup::e_Type;

// Player keeps much of its state behind static calls, so this fixture makes a Player for each test
// and its destructor undoes the static changes that the base fixture's ResetTuning does not cover.
class PlayerTest : public test::PlayerWorldTest {
 protected:
  // The Player is fetched before StandIns is cleared, so calls recorded while it comes up are not
  // counted by tests that expect an empty or exact record.
  void SetUp() override {
    Player::Instance();
    StandIns::Clear();
  }
  // A derived destructor runs before the base one, so the engine still exists here. God mode, the
  // war bond listeners and the blaster are static and would otherwise carry over into the next
  // test.
  ~PlayerTest() override {
    GameSettings::GodMode(false);
    Player::OnWarBondsChanged.Clear();
    BlasterDevice::SetInstance(nullptr);
  }

  // A blaster that is connected, and the Blaster mode, so that the shields' messages to it show.
  ScriptedBlasterDevice& ConnectBlaster() {
    auto device = std::make_unique<ScriptedBlasterDevice>(true);
    // The reference is taken before the pointer is moved away. The device stays where it is on the
    // heap, so the reference holds until the destructor sets the instance to null.
    ScriptedBlasterDevice& blaster = *device;
    BlasterDevice::SetInstance(std::move(device));
    blaster.Start();
    blaster.Poll(0.02f);
    GameSettings::Instance()->m_inputMode = e_inputMode::Blaster;
    return blaster;
  }
  // Searches the whole message history, so the message may have come at any point. Health is a
  // percentage here, not a number of shields.
  static bool Sent(const ScriptedBlasterDevice& blaster, int health, BlasterDamageState state) {
    for (const auto& message : blaster.HealthMessages()) {
      if (message.health == health && message.state == state) return true;
    }
    return false;
  }

  // The overlay, with a shield row whose full and empty pictures differ.
  HealthBar* MakeShieldRow() {
    MakeOverlay();
    HealthBar* row = HealthBar::Instance();
    EXPECT_NE(row, nullptr);
    // A failed EXPECT does not stop the function, so the null row is guarded here and returned.
    // Callers must assert on the result before using it.
    if (row) {
      EXPECT_NE(row->m_ShieldTex.Shared(), nullptr);
      // FullShields tells a full shield from an empty one by its sprite alone, so equal pictures
      // would make every shield count as full.
      EXPECT_NE(row->m_ShieldTex.Shared(), row->m_ShieldEmptyTex.Shared());
    }
    return row;
  }
  // The shields the row shows full.
  static int FullShields(const HealthBar& row) {
    int full = 0;
    // The condition takes in the whole && expression, so a missing bar adds 0 and is never
    // dereferenced.
    for (const auto& bar : row.m_bars) full += bar && bar->GetSprite() == row.m_ShieldTex.Shared().get() ? 1 : 0;
    return full;
  }
};

TEST_F(PlayerTest, AddHealthStopsAtFullShieldsWithoutEffectOrPulse) {
  HealthBar* row = MakeShieldRow();
  ASSERT_NE(row, nullptr);
  // The row shows none, so any update of it shows.
  ScriptedBlasterDevice& blaster = ConnectBlaster();
  HealthBar::Set(0);
  Player::Health(GameSettings::PlayerHP);
  Player::AddHealth();
  EXPECT_EQ(Player::Health(), 5);
  EXPECT_EQ(FullShields(*row), 0) << "no shield gained, the row is left alone";
  EXPECT_EQ(SoundsPlayed("HealthUp"), 0);
  EXPECT_TRUE(blaster.HealthMessages().empty()) << "no pulse on the blaster either";

  Player::Health(3);
  Player::AddHealth();
  EXPECT_EQ(Player::Health(), 4);
  EXPECT_EQ(FullShields(*row), 4);
  EXPECT_EQ(SoundsPlayed("HealthUp"), 1) << "the shield gained";
  // Four shields of five are sent as 4 * 100 / 5 = 80.
  EXPECT_TRUE(Sent(blaster, 80, BlasterDamageState::Healing)) << "the blaster shows the shield gained";
}

TEST_F(PlayerTest, DeductHealthEndsTheGameAtZeroShieldsAndCountsEveryAttemptThere) {
  const struct {
    int shields;
    int left;
    // The last row starts with no shields left: health stays at 0 instead of going negative, yet
    // the game ends again and the attempts still go from 2 to 3.
    bool gameOver;
  } cases[] = {{3, 2, false}, {1, 0, true}, {0, 0, true}};
  HealthBar* row = MakeShieldRow();
  ASSERT_NE(row, nullptr);
  // The shake is looked for on an object of this name, so one has to exist before the first hit.
  engine::GameObject* rig = engine::GameObject::Create(CameraShake::TargetObjName);
  ScriptedBlasterDevice& blaster = ConnectBlaster();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shields);
    StandIns::Clear();
    HealthBar::Set(GameSettings::PlayerHP);  // a full row, so its update shows
    // Put back for each case, because the case before may have left the state at GameOver.
    m_gameState->m_gameState = e_GameState::InCombat;
    Player::Health(c.shields);
    Player::FailedAttempts(2);
    Player::DeductHealth();
    EXPECT_EQ(Player::Health(), c.left);
    EXPECT_EQ(GameState::State() == e_GameState::GameOver, c.gameOver);
    EXPECT_EQ(Player::FailedAttempts(), c.gameOver ? 3 : 2);
    EXPECT_EQ(FullShields(*row), c.left);
    std::vector<CameraShake*> shakes;
    // The rig is shared by all cases, so the newest shake is the last in the list. It is stopped
    // below so that it does not run on into the next case.
    rig->GetComponents(shakes);
    ASSERT_FALSE(shakes.empty()) << "the camera shakes";
    EXPECT_EQ(shakes.back()->m_intensity, 2.0f);
    shakes.back()->Stop();
    ASSERT_FALSE(blaster.HealthMessages().empty());
    // The history grows across the cases, so only the last message belongs to this hit: 2 shields
    // left give 2 * 100 / 5 = 40, none give 0.
    EXPECT_EQ(blaster.HealthMessages().back().health, c.left * 100 / GameSettings::PlayerHP);
    EXPECT_EQ(blaster.HealthMessages().back().state, BlasterDamageState::TakingDamage);
  }
}

TEST_F(PlayerTest, DeductHealthInGodModeChangesNothingAndShakesNothing) {
  GameSettings::GodMode(true);
  // With a single shield, a hit outside god mode would end the game, so this is where a leak would
  // show most.
  Player::Health(1);
  Player::DeductHealth();
  EXPECT_EQ(Player::Health(), 1);
  EXPECT_EQ(GameState::State(), e_GameState::InCombat);
  EXPECT_EQ(Player::FailedAttempts(), 0);
  EXPECT_TRUE(StandIns::Calls().empty());
}

TEST_F(PlayerTest, SpendCoinsTakesEarnedBondsFirstThenPurchasedOnes) {
  const struct {
    int earned, purchased, amount;
    bool spent;
    // In the first row, 40 takes all 30 earned bonds and the other 10 from the purchased ones, 50
    // to 40. In the second, 20 is covered by earned bonds alone, so one set and one event are
    // enough.
    int earnedAfter, purchasedAfter, events;
  } cases[] = {
      {30, 50, 40, true, 0, 40, 3},    // reaches into purchased bonds: three sets, three events
      {30, 50, 20, true, 10, 50, 1},   //
      {30, 50, 80, true, 0, 0, 3},     // the whole balance
      {30, 50, 81, false, 30, 50, 0},  // more than the balance: nothing changes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Player::CoinsEarned(c.earned);
    Player::CoinsPurchased(c.purchased);
    int events = 0;
    // Subscribed after the two starting balances are set, so their events are not counted. The
    // lambda refers to a local of this pass, so it must be unsubscribed before the pass ends.
    const EventToken token = Player::OnWarBondsChanged.Subscribe([&events] { ++events; });
    StandIns::Clear();
    EXPECT_EQ(Player::SpendCoins(c.amount), c.spent);
    Player::OnWarBondsChanged.Unsubscribe(token);
    EXPECT_EQ(Player::CoinsEarned(), c.earnedAfter);
    EXPECT_EQ(Player::CoinsPurchased(), c.purchasedAfter);
    EXPECT_EQ(Player::Coins(), c.earnedAfter + c.purchasedAfter);
    EXPECT_EQ(events, c.events);
    // Every set is stored at once: the campaign file holds what the Player holds.
    engine::TaggedFileReader file(WarBonds::Filename(), GameSettings::EncryptedSaveSettings);
    // After a refused spend the file still holds the starting balances, 30 and 50, which the
    // setters above had stored.
    EXPECT_EQ(file.Read<int>(WarBonds::c_CoinsEarnedTag), c.earnedAfter);
    EXPECT_EQ(file.Read<int>(WarBonds::c_CoinsPurchasedTag), c.purchasedAfter);
  }
}

TEST_F(PlayerTest, EarnedBondsNeedAPlayerButPurchasedBondsMakeOne) {
  // Destroyed at once, not at the end of a frame, so that the next call already finds no Player.
  Object::DestroyImmediate(&Player::Instance()->GetGameObject());
  Player::CoinsEarned(25);
  EXPECT_EQ(GameObject::Find("Player"), nullptr) << "an award while no plane exists is dropped";
  Player::CoinsPurchased(15);
  ASSERT_NE(GameObject::Find("Player"), nullptr);
  EXPECT_EQ(Player::CoinsPurchased(), 15);
  // The Player made by the purchase starts with no earned bonds, so the 25 awarded earlier were
  // not held back for it.
  EXPECT_EQ(Player::CoinsEarned(), 0);
}

TEST_F(PlayerTest, PowerupStockAndLevelsAreReadByType) {
  EXPECT_EQ(Player::PowerupLevels(), std::vector<int>(8, 0)) << "made on first read";
  // A level's value is its ninth part: 9 gives 1 and 3 gives 1/3. The array is indexed by power-up
  // type.
  Player::PowerupLevels({0, 9, 3, 0, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(Player::PowerupLevelValue(T::FlakAttack), 1.0f);
  EXPECT_FLOAT_EQ(Player::PowerupLevelValue(T::WaterCooling), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Player::PowerupLevelValue(T::Rockets), 0.0f);
  Player::PowerupLevels({0, 4});
  EXPECT_EQ(Player::PowerupLevel(T::FlakAttack), 4);
  EXPECT_EQ(Player::PowerupLevel(T::ShieldBoost), 0) << "past the end of a short array";

  Player::AddPowerup(T::Rockets, 2, false);
  // Adding zero or a negative number leaves the stock as it was, so the count below is still 2.
  Player::AddPowerup(T::Rockets, 0, false);
  Player::AddPowerup(T::Rockets, -3, false);
  EXPECT_EQ(Player::PowerupCount(T::Rockets), 2);
  EXPECT_EQ(Player::PowerupCount(T::RapidFire), 0);
}

TEST_F(PlayerTest, AddingPowerupsWithSaveWritesTheStockInPracticeAndTheWholeGameOtherwise) {
  GameSettings::GameMode = e_GameMode::Practice;
  Player::AddPowerup(T::Rockets, 3, true);
  EXPECT_TRUE(SaveGame::Exists(e_GameMode::Campaign)) << "practice games keep the campaign's stock";
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Practice));
  GameSettings::GameMode = e_GameMode::Arcade;
  Player::AddPowerup(T::Rockets, 1, false);
  // Checked before the saving call, so that the file found at the end can only come from that
  // call.
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Arcade));
  Player::AddPowerup(T::Rockets, 1, true);
  EXPECT_TRUE(SaveGame::Exists(e_GameMode::Arcade));
}

TEST_F(PlayerTest, EquipPowerupsPutsUpTheButtonsTheWaveHasUnlocked) {
  HUD* hud = MakeOverlay();
  ASSERT_NE(hud, nullptr);
  for (int wave : {0, 5, 9}) {
    SCOPED_TRACE(wave);
    EnemyPlaneMgr::WaveNumber(wave);
    // A button left from the wave before goes.
    Ref<GameObject> old(GameObject::Create("OldButton"));
    old->AddComponent<RectTransform>();
    ASSERT_NE(HUD::AddPowerupButton(*old, true), nullptr);
    StandIns::Clear();
    // Capturing starts after the old button is added, so only messages from EquipPowerups onwards
    // are compared.
    test::LogCapture log;
    Player::EquipPowerups();
    // One frame runs before the check, so a removal that waits for the end of the frame counts
    // too.
    Step();
    EXPECT_FALSE(old) << "the old buttons are removed";
    // One button asked for per unlocked slot, in order. This build has no power-up catalogue
    // yet, so the overlay answers each with a warning instead of a button.
    std::vector<std::string> asked;
    for (const std::string& message : log.Messages()) {
      if (message.starts_with("HUD: no power-up at index")) asked.push_back(message);
    }
    std::vector<std::string> slots;
    // The expected list follows the wave's own slot count. Wave 0 unlocks none, so there both
    // lists must be empty.
    for (int i = 0; i < Wave::GetPowerupCount(wave); ++i) {
      slots.push_back("HUD: no power-up at index " + std::to_string(i) + " (the list holds 0); no button added");
    }
    EXPECT_EQ(asked, slots);
  }
}

TEST_F(PlayerTest, NoRandomPowerupIsAwardedBeforeTheFirstSlotIsUnlocked) {
  EnemyPlaneMgr::WaveNumber(0);
  // The test only means something while wave 0 has no slot, so it stops here if that changes.
  ASSERT_EQ(Wave::GetPowerupCount(0), 0);
  const std::vector<int> before = Player::PowerupCounts();
  Player::AwardRandomPowerup();
  EXPECT_EQ(Player::PowerupCounts(), before);
  EXPECT_EQ(StandIns::Count("HUD.UpdatePowerupButtonCounts"), 0);
}

TEST_F(PlayerTest, TheTipNumberStartsAtOneAndIsKept) {
  EXPECT_EQ(Player::TipNum(), 1);
  Player::TipNum(4);
  EXPECT_EQ(Player::TipNum(), 4);
}

TEST_F(PlayerTest, ViewBoundsAndDistanceScaleFollowTheDistance) {
  const Vector2 bounds = Player::ViewBoundsAtDistance(1000.0f);
  EXPECT_FLOAT_EQ(bounds.x, 1470.0f);
  EXPECT_FLOAT_EQ(bounds.y, 820.0f);
  // The point is 2500 away (1500 up, 2000 ahead). In the next check the range is given: 250 of
  // 1000 leaves 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Player::GetObjectDistanceScaleFactor(Vector3(0, 1500, 2000)), 0.5f);
  EXPECT_FLOAT_EQ(Player::GetObjectDistanceScaleFactor(Vector3(0, 0, 250), 1000.0f), 0.75f);
}

TEST_F(PlayerTest, TheCameraIsTheMainCameraOfThePlayersRig) {
  // The Player from SetUp is removed first, so that Instance() below finds the one built from the
  // template.
  Object::DestroyImmediate(&Player::Instance()->GetGameObject());
  test::BuildSceneText("Rig", R"({ "objects": [ { "template": "Templates/Combat/Player" } ] })");
  Player* player = Player::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetGameObject().Name(), "Player");
  ASSERT_NE(Player::Camera(), nullptr);
  EXPECT_EQ(Player::Camera()->GetGameObject().Name(), "Main Camera");
  EXPECT_EQ(player->m_rocketSpawnPoints.size(), 2u);
  // MakeGuns is not called in this test, so the guns must come with the rig.
  EXPECT_NE(Gun::Instance(), nullptr);
}

}  // namespace
