// The whole game, headless: the real engine systems and game types the program installs, the
// real assets, a manual clock at a fixed step. From the first scene "Loading" through the level to
// the main menu, then an arcade game played through waves 1 to 3 by a scripted gunner, each wave
// to its results, with no error in the log on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessGame.h"
#include "CommandLine.h"
#include "foundation/GameTypes.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/FXManager.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/LoadScreen.h"
#include "foundation/Music.h"
#include "foundation/PoolMgr.h"
#include "foundation/PrefabManager.h"
#include "foundation/SaveGame.h"
#include "foundation/SoundManager.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "online/ExpansionPacks.h"
#include "support/HeadlessEngine.h"
#include "support/ScriptedGunner.h"
#include "ui/HUD.h"
#include "engine/ui/Button.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuWaveResults.h"
#include "ui/PowerupIntro.h"
#include "ui/Menus.h"

namespace {

// Full throttle levels off at this multiple of a row's top speed (the plane templates' drag).
constexpr float c_TopSpeedMultiple = 3.0f;

class StartupToWavesTest : public e2e::GunnerGameTest {
 protected:
  // As `brackwing --headless --debug` sets itself up.
  void SetUp() override { Boot(m_startMode); }
  void AfterFrame() override { WatchPlaneSpeeds(); }

  void StartIn(const char* scene) { ASSERT_NE(engine::SceneManager::Current().LoadScene(scene), nullptr) << scene; }

  bool ReachMainMenu() {
    return StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600);
  }

  // Continue on the wave-results screen: the first press hurries its count-ups, the second, once
  // they are done, raises the wave number and loads the next world. Without the screen in the
  // level its part is played here.
  void ContinueFromWaveResults() {
    MenuWaveResults* results = MenuWaveResults::Instance();
    if (!results || Menus::CurrentMenu != Menus::e_Menu::WaveResults) {
      EnemyPlaneMgr::WaveNumber(EnemyPlaneMgr::WaveNumber() + 1);
      World::LoadNext();
      return;
    }
    results->Button_Continue();
    ASSERT_TRUE(StepUntil([] { return MenuWaveResults::Finished; }, 1500)) << "the results never finished";
    results->Button_Continue();
    // A wave that unlocks a power-up presents it first; its button leads on once it may.
    if (Menus::CurrentMenu == Menus::e_Menu::PowerupIntro) {
      PowerupIntro* intro = PowerupIntro::Instance();
      ASSERT_NE(intro, nullptr);
      ASSERT_TRUE(StepUntil([intro] { return intro->m_button && intro->m_button->IsInteractable(); }, 200));
      intro->m_button->Press();
    }
    // The pre-wave shop (campaign, past wave 5): straight on.
    if (Menus::CurrentMenu == Menus::e_Menu::PreWave) MenuPreWave::Instance()->Button_Ready();
  }

  // Since the last reset, as shares of a row's top speed: the fastest any live enemy plane has
  // flown (and which plane in which state), and the fastest a falling wreck has moved away from
  // the player.
  void WatchPlaneSpeeds() {
    // Only in the gunner's game: asked during the loading scene, the manager's accessor would make
    // a second manager before the level's own one is in.
    if (!m_gunner) return;
    for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
      const engine::Rigidbody* body = plane ? plane->m_rigidbody.Get() : nullptr;
      const float top = plane ? plane->Spec().MaxSpeed : 0.0f;
      if (!body || top <= 0.0f || !plane->GetGameObject().ActiveInHierarchy()) continue;
      if (plane->State() == EnemyPlane::e_state::dying) {
        m_fastestWreckAway = std::max(m_fastestWreckAway, body->Velocity().z / top);
        continue;
      }
      const float share = body->Velocity().Magnitude() / top;
      if (!plane->IsAlive() || share <= m_fastestShare) continue;
      m_fastestShare = share;
      m_fastestPlane = plane->Spec().PrefabName + " in state " + std::to_string(static_cast<int>(plane->State()));
    }
  }

  // What --start-game asks the watch for; none for a start that stays in the menu.
  std::optional<e_GameMode> m_startMode;
  float m_fastestShare = 0.0f;
  std::string m_fastestPlane;
  float m_fastestWreckAway = 0.0f;
};

// Every error of the run fails the test.
void ExpectNoErrors(const test::LogCapture& errors) {
  for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
}

template <typename T>
int LiveCount() {
  std::vector<T*> all;
  engine::GameObject::FindObjectsOfType<T>(all, true);
  return static_cast<int>(all.size());
}

// Every single instance the game looks up by name is on its object in the level, once.
void ExpectSingleInstances() {
  struct Instance {
    const char* object;
    bool found;
  };
  auto on = [](const engine::Component* component, std::string_view object) {
    return component && component->GetGameObject().Name() == object;
  };
  const Instance instances[] = {
      {"GameState", on(GameState::Instance(), "GameState")},
      {"GameSettings", on(GameSettings::Instance(), "GameSettings")},
      {"BuildInfo", on(BuildInfo::Instance(), "BuildInfo")},
      {"SoundManager", on(SoundManager::Instance(), "SoundManager")},
      {"IntroMusic", on(Music::Instance(), "IntroMusic")},
      // Asked first by name: Pool() would make a manager of its own where there is none.
      {"PoolMgr", engine::GameObject::Find("PoolMgr") && PoolMgr::Pool()},
      {"PrefabManager", PrefabManager::Instance() != nullptr},
      {"EnemyPlaneManager", on(EnemyPlaneMgr::Instance(), "EnemyPlaneManager")},
      {"ExpansionPacks", on(ExpansionPacks::Instance(), "ExpansionPacks")},
      {"GUIDebug",
       engine::GameObject::Find("GUIDebug") && engine::GameObject::Find("GUIDebug")->GetComponent<GUIDebug>()},
      {"FXManager", on(FXManager::Instance(), "FXManager")},
      {"Player", on(Player::Instance(), "Player")},
      {"PlayerGun", on(Gun::Instance(), "PlayerGun")},
      {"Scorecard", on(Scorecard::Instance(), "Scorecard")},
  };
  for (const Instance& instance : instances) EXPECT_TRUE(instance.found) << instance.object;
  // A second copy would split the lookups.
  EXPECT_EQ(LiveCount<GameState>(), 1);
  EXPECT_EQ(LiveCount<GameSettings>(), 1);
  EXPECT_EQ(LiveCount<BuildInfo>(), 1);
  EXPECT_EQ(LiveCount<SoundManager>(), 1);
  EXPECT_EQ(LiveCount<EnemyPlaneMgr>(), 1);
  EXPECT_EQ(LiveCount<Player>(), 1);
  EXPECT_EQ(LiveCount<LoadScreen>(), 1);
  // One pair of ears, the player camera's: a second listener would hear from elsewhere.
  EXPECT_EQ(LiveCount<engine::AudioListener>(), 1);
  const engine::AudioListener* ears = engine::AudioListener::Current();
  ASSERT_NE(ears, nullptr);
  EXPECT_EQ(&ears->GetGameObject(), Player::Camera() ? &Player::Camera()->GetGameObject() : nullptr);
}

class FirstSceneTest : public StartupToWavesTest, public ::testing::WithParamInterface<const char*> {};

// Started in "Loading" (the normal start) or in the level itself (a development start, where
// QuickStart stands in for the loading scene), the game reaches the main menu with its single
// instances in place and nothing but warnings in the log.
TEST_P(FirstSceneTest, ReachesTheMainMenuWithEveryInstanceAndNoError) {
  const std::string scene = GetParam();
  test::LogCapture errors(engine::LogType::Error);
  StartIn(scene.c_str());
  ASSERT_TRUE(ReachMainMenu());
  ExpectSingleInstances();
  EXPECT_EQ(GameState::State(), e_GameState::Loading) << "the state stays Loading until a screen sets another";
  EXPECT_TRUE(engine::SceneManager::Current().IsSceneLoaded("Level01"));
  // The development copies go in a normal start; in a direct one they stand in.
  EXPECT_EQ(engine::GameObject::Find("QuickStart") != nullptr, scene == "Level01");
  ASSERT_NE(LoadScreen::Instance(), nullptr);
  if (engine::GameObject* indicator = LoadScreen::Instance()->m_loadingInfo.Get()) {
    EXPECT_FALSE(indicator->ActiveSelf()) << "the indicator is hidden once the level is in";
  }
  ExpectNoErrors(errors);
}

INSTANTIATE_TEST_SUITE_P(Start, FirstSceneTest, ::testing::Values("Loading", "Level01"));

// Arcade from the main menu, started as --start-game arcade does: each wave is loaded into its
// world, launched, fought and ends in the wave-results state; the results screen's Continue then
// raises the wave number and loads the next world.
class ArcadeGameTest : public StartupToWavesTest {
 protected:
  ArcadeGameTest() { m_startMode = e_GameMode::Arcade; }
};

TEST_F(ArcadeGameTest, PlaysWavesOneToThreeToTheirResults) {
  test::LogCapture errors(engine::LogType::Error);
  std::vector<e_GameState> states;
  const auto token = GameState::OnStateChanged.Subscribe([&](e_GameState now, e_GameState) { states.push_back(now); });
  StartIn("Loading");
  ASSERT_TRUE(ReachMainMenu());
  ASSERT_EQ(GameState::State(), e_GameState::GameStarting) << "the watch starts the game at the main menu";

  int launched = 0;
  const auto launches = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane*) { ++launched; });

  // No god mode: every plane that gets through takes a shield, so the gunner has to shoot the
  // waves down for the game to last three waves.
  m_gunner = true;
  int kills = 0;
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE("wave " + std::to_string(number));
    launched = 0;
    m_fastestShare = m_fastestWreckAway = 0.0f;
    ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000))
        << "state " << GameState::StateName(GameState::State());
    // From the second wave on the world is still loading: the launch waits for it.
    ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), number);
    EXPECT_EQ(World::Name(), Wave::GetWorldName(number));

    ASSERT_TRUE(StepUntil(
        [] {
          const e_GameState state = GameState::State();
          return state == e_GameState::BetweenWaves || state == e_GameState::GameOver;
        },
        20000))
        << "state " << GameState::StateName(GameState::State()) << " after " << m_frames << " frames";
    std::printf("[ e2e      ] wave %d: %d rounds, %d hits (%d critical), %d kills, %d shields left, frame %d\n",
                number, Scorecard::LevelRoundsFired(), Scorecard::LevelHits(), Scorecard::LevelCritHits(),
                Scorecard::LevelKills(), Player::Health(), m_frames);
    ASSERT_EQ(GameState::State(), e_GameState::BetweenWaves);
    if (MenuWaveResults::Instance()) {
      EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::WaveResults);
    }
    EXPECT_EQ(launched, Wave::GetPlaneCount(number));
    EXPECT_GT(Scorecard::LevelRoundsFired(), 0);
    // Rounds reach the planes: every world keeps an island box around the gun position, which
    // the rounds must fly through unhindered.
    EXPECT_GT(Scorecard::LevelHits(), Scorecard::LevelRoundsFired() / 4);
    kills += Scorecard::LevelKills();
    // Every plane, every frame: approaching, attacking or past the player none outruns full
    // throttle's level, and a wreck falls where it was shot down rather than racing away.
    std::printf("[ e2e      ] fastest plane %.2f x top speed (%s), fastest wreck away %.2f x\n", m_fastestShare,
                m_fastestPlane.c_str(), m_fastestWreckAway);
    EXPECT_LE(m_fastestShare, c_TopSpeedMultiple) << m_fastestPlane;
    EXPECT_LT(m_fastestWreckAway, 1.0f);

    if (number < 3) {
      ASSERT_NO_FATAL_FAILURE(ContinueFromWaveResults());
    }
  }
  EXPECT_GT(kills, 0) << "the scripted gunner shot nothing down";
  // The gunner aims at an engine: rounds that meet a running engine are critical hits, and the
  // score card counts them.
  EXPECT_GT(Scorecard::TotalCritHits(), 0) << "no round was a critical hit";
  GameState::OnStateChanged.Unsubscribe(token);
  Wave::OnPlaneLaunched.Unsubscribe(launches);

  // Three times through the wave cycle, in order.
  const std::vector<e_GameState> cycle = {e_GameState::InCombat, e_GameState::WaveComplete, e_GameState::BetweenWaves};
  std::vector<e_GameState> expected = {e_GameState::GameStarting};
  for (int wave = 0; wave < 3; ++wave) expected.insert(expected.end(), cycle.begin(), cycle.end());
  EXPECT_EQ(states, expected);
  ExpectNoErrors(errors);
  std::printf("[ e2e      ] three waves in %d frames (%.0f s of game time), %d planes shot down\n", m_frames,
              m_frames * e2e::c_GameStep, kills);
}


// Campaign from the main menu, through the real screens: waves 1 to 7 with the scripted gunner;
// the introduction of the first power-up after wave 4 (its starting stock granted); the pre-wave
// shop before wave 6 and after, where three flak barrages are bought (the bonds fall by exactly
// their price and the stock rises by 3, also in the saved game); the hot key fires the barrage in
// combat; rapid fire, placed on the overlay for wave 7, stops within a frame of the wave's end.
class CampaignGameTest : public StartupToWavesTest {
 protected:
  CampaignGameTest() { m_startMode = e_GameMode::Campaign; }
};

TEST_F(CampaignGameTest, PlaysWavesOneToSevenThroughTheIntroductionAndTheShop) {
  using P = Powerup::e_Type;
  test::LogCapture errors(engine::LogType::Error);
  StartIn("Loading");
  ASSERT_TRUE(ReachMainMenu());
  ASSERT_EQ(GameSettings::GameMode, e_GameMode::Campaign);
  Player::CoinsEarned(150);
  m_gunner = true;

  bool introduced = false;
  int shopVisits = 0;
  int flakUsed = 0;
  for (int number = 1; number <= 7; ++number) {
    SCOPED_TRACE("wave " + std::to_string(number));
    ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000))
        << "state " << GameState::StateName(GameState::State()) << ", screen " << Menus::MenuName(Menus::CurrentMenu);
    ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
    ASSERT_EQ(EnemyPlaneMgr::WaveNumber(), number);
    // The overlay carries a button per unlocked power-up.
    HUD* hud = HUD::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(static_cast<int>(hud->PowerupButtons().size()), Wave::GetPowerupCount(number));

    if (number == 6) {
      // The hot key of the first button: one barrage from the stock.
      const int stock = Player::PowerupCount(P::FlakAttack);
      ASSERT_GT(stock, 0);
      StepUntil([] { return !EnemyPlaneMgr::AllEnemyPlanes().empty(); }, 1500);
      Input().TapKey(Powerups::GetPowerup(P::FlakAttack)->m_hotKey);
      StepUntil([] { return false; }, 2);
      flakUsed = Scorecard::PowerupsUsed()[static_cast<std::size_t>(P::FlakAttack)];
      EXPECT_EQ(flakUsed, 1);
      EXPECT_EQ(Player::PowerupCount(P::FlakAttack), stock - 1);
    }
    bool rapidFire = false;
    if (number == 7) {
      // Rapid fire for the whole wave: a button for it as practice games place one, a long span.
      Powerup* rapid = Powerups::GetPowerup(P::RapidFire);
      ASSERT_NE(rapid, nullptr);
      rapid->m_resource = 600.0f;
      Player::AddPowerup(P::RapidFire, 1, false);
      HUD::AddPowerupButton(Powerups::GetPowerupIndex(P::RapidFire), true);
      Input().TapKey(rapid->m_hotKey);
      StepUntil([] { return false; }, 2);
      ASSERT_EQ(GameSettings::fireRateMult, Powerups::c_rapidFireRateMult);
      rapidFire = true;
    }

    ASSERT_TRUE(StepUntil(
        [] {
          const e_GameState state = GameState::State();
          return state == e_GameState::WaveComplete || state == e_GameState::GameOver;
        },
        25000))
        << "state " << GameState::StateName(GameState::State()) << " after " << m_frames << " frames";
    ASSERT_EQ(GameState::State(), e_GameState::WaveComplete) << "shot down";
    if (rapidFire) {
      StepUntil([] { return false; }, 1);
      EXPECT_EQ(GameSettings::fireRateMult, 1.0f) << "rapid fire ends within a frame of the wave's end";
    }
    ASSERT_TRUE(StepUntil([] { return Menus::CurrentMenu == Menus::e_Menu::WaveResults; }, 1000));
    std::printf("[ e2e      ] campaign wave %d: %d kills, %d shields left, %d bonds, frame %d\n", number,
                Scorecard::LevelKills(), Player::Health(), Player::Coins(), m_frames);

    MenuWaveResults* results = MenuWaveResults::Instance();
    ASSERT_NE(results, nullptr);
    results->Button_Continue();
    ASSERT_TRUE(StepUntil([] { return MenuWaveResults::Finished; }, 1500));
    results->Button_Continue();
    const int next = number + 1;

    if (Wave::AwardPowerup(next)) {
      // Wave 5 opens the first slot: the flak barrage is presented and its stock granted.
      ASSERT_EQ(Menus::CurrentMenu, Menus::e_Menu::PowerupIntro);
      PowerupIntro* intro = PowerupIntro::Instance();
      ASSERT_NE(intro->Presented(), nullptr);
      EXPECT_EQ(intro->Presented()->m_type, P::FlakAttack);
      EXPECT_EQ(Player::PowerupCount(P::FlakAttack), intro->Presented()->m_intialCount);
      EXPECT_FALSE(intro->m_button->IsInteractable());
      ASSERT_TRUE(StepUntil([intro] { return intro->m_button->IsInteractable(); }, 100));
      intro->m_button->Press();
      introduced = true;
    }
    if (GameSettings::AddPowerupEvery() + 1 < next) {
      // From wave 6 on the shop comes first: three barrages.
      ASSERT_EQ(Menus::CurrentMenu, Menus::e_Menu::PreWave) << "the results screen must not stay up";
      ++shopVisits;
      MenuPreWave* shop = MenuPreWave::Instance();
      BuyPowerupButton* tile = nullptr;
      for (engine::Transform* child : MenuPreWave::m_powerupButtonsRoot->Children()) {
        if (auto* t = child->GetGameObject().GetComponent<BuyPowerupButton>(); t && !child->GetGameObject().IsDestroyRequested()) {
          tile = t;
        }
      }
      ASSERT_NE(tile, nullptr);
      ASSERT_EQ(tile->GetPowerup()->m_type, P::FlakAttack);
      if (shopVisits == 1) {
        const int bonds = Player::Coins();
        const int stock = Player::PowerupCount(P::FlakAttack);
        const int price = tile->GetPowerup()->Price(3);
        tile->GetGameObject().GetComponent<engine::Button>()->Press();
        StepUntil([] { return false; }, 1);
        ASSERT_TRUE(shop->BuyPanelOpen());
        engine::Button* pack = shop->m_buyPowerupButtons[1]->GetComponent<engine::Button>();
        ASSERT_TRUE(pack->IsInteractable()) << bonds << " bonds for " << price;
        pack->Press();
        EXPECT_EQ(Player::Coins(), bonds - price);
        EXPECT_EQ(Player::PowerupCount(P::FlakAttack), stock + 3);
        // The saved game holds the new stock.
        Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
        ASSERT_TRUE(SaveGame::Load());
        EXPECT_EQ(Player::PowerupCount(P::FlakAttack), stock + 3);
        EXPECT_EQ(Player::Coins(), bonds - price);
      }
      if (next <= 7) {
        shop->Button_Ready();
        EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::none);
      }
    }
  }
  EXPECT_TRUE(introduced);
  EXPECT_EQ(shopVisits, 3) << "before waves 6, 7 and 8";
  EXPECT_EQ(Menus::CurrentMenu, Menus::e_Menu::PreWave) << "the shop before wave 8";
  for (const char* standIn : {"MenuPreWave.Show", "PowerupIntro.Show(true)", "PowerupIntro.Show(false)",
                              "PowerupButton.Create", "HUD.UpdatePowerupButtonCounts"}) {
    EXPECT_EQ(StandIns::Count(standIn), 0) << standIn;
  }
  ExpectNoErrors(errors);
}

}  // namespace
