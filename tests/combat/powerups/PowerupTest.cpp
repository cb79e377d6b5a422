// The shipped power-up catalogue and the timed effects, used as the overlay button uses them:
// prices, levels, the countdown, water cooling, rapid fire, shield boost, explosive shells and
// fighter support, a wave end and a button that goes while its effect runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PowerupsFixture.h"
#include "combat/Bullet.h"
#include "combat/Gun.h"
#include "combat/PowerupIcons.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/PrefabManager.h"
#include "foundation/SoundManager.h"
#include "input/InputMode.h"

namespace {

using T = Powerup::e_Type;
using powerups_test::PowerupsTest;

// The position in the catalogue is the base of the lookups: index, enum value and name must all
// lead to the same object. A new kind therefore needs its place in the list, its enum value and
// its hot key changed together.
TEST_F(PowerupsTest, TheCatalogueHoldsTheSevenKindsInUnlockOrderWithTheirKeysIconsAndSounds) {
  // Opened before the first lookup, so the empty-log check further down covers the valid lookups
  // by type, index and name and the icon and sound queries.
  test::LogCapture log;
  const std::vector<Powerup*> list = Powerups::powerups();
  ASSERT_EQ(list.size(), 7u);
  const engine::KeyCode keys[] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3,
                                  engine::KeyCode::Alpha4, engine::KeyCode::Alpha5, engine::KeyCode::Alpha6,
                                  engine::KeyCode::Alpha7};
  for (int i = 0; i < 7; ++i) {
    const Powerup* pup = list[static_cast<std::size_t>(i)];
    // Types count from 1 while the list counts from 0: index 0 holds type 1 and index 6 holds type
    // 7. Code that converts between the two must keep this offset of one.
    const auto type = static_cast<T>(i + 1);
    SCOPED_TRACE(std::string(Powerup::TypeName(type)));
    EXPECT_EQ(pup->m_type, type) << "catalogue order is type order";
    EXPECT_EQ(Powerups::GetPowerup(type), pup);
    EXPECT_EQ(Powerups::GetPowerup(i), pup);
    EXPECT_EQ(Powerups::GetPowerup(Powerup::TypeName(type)), pup);
    EXPECT_EQ(Powerups::GetPowerupIndex(type), i);
    EXPECT_EQ(pup->m_hotKey, keys[i]);
    EXPECT_NE(pup->m_blasterButton, ZuveZazInput::e_Button::none);
    EXPECT_GT(pup->m_price, 0);
    EXPECT_EQ(pup->m_intialCount, 1);
    ASSERT_NE(Powerups::GetIcon(type), nullptr);
    EXPECT_EQ(Powerups::GetIcon(type), pup->m_iconActive.Get());
    EXPECT_NE(pup->m_iconInactive.Get(), nullptr);
    EXPECT_NE(pup->m_iconInactive.Get(), pup->m_iconActive.Get());
    // Each sound is a clip the sound manager knows by name.
    for (const auto* clip : {&pup->m_startSound, &pup->m_endSound}) {
      // The manager is asked for the last part of the path, so "a/b/Clip" is looked up as "Clip".
      // A path with no slash also works: rfind gives npos, adding 1 wraps to 0, and the whole
      // string is used.
      ASSERT_TRUE(clip->HasPath());
      EXPECT_NE(SoundManager::GetAudioSource(clip->Path().substr(clip->Path().rfind('/') + 1)), nullptr)
          << clip->Path();
    }
  }
  // The timed kinds carry their seconds, the shells their count.
  EXPECT_FLOAT_EQ(Get(T::WaterCooling).m_resource, 10.0f);
  EXPECT_FLOAT_EQ(Get(T::ExplosiveShells).m_resource, 20.0f);
  EXPECT_GT(Get(T::RapidFire).m_resource, 0.0f);
  EXPECT_GT(Get(T::ShieldBoost).m_resource, 0.0f);
  // front() is not reached on an empty log, because gtest evaluates the streamed message just when
  // the expectation fails.
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

  // Lookups outside the catalogue answer nothing; an index outside it is logged.
  EXPECT_EQ(Powerups::GetPowerup(T::None), nullptr);
  EXPECT_EQ(Powerups::GetPowerup(std::string_view("rapidfire")), nullptr) << "names match exactly";
  EXPECT_EQ(Powerups::GetPowerupIndex(T::Count), -1);
  // 7 is the first index past the end. Each index gets its own capture, so a message logged for
  // one cannot satisfy the check for another.
  for (int index : {-1, 7, 100}) {
    test::LogCapture bad;
    EXPECT_EQ(Powerups::GetPowerup(index), nullptr) << index;
    EXPECT_TRUE(bad.Contains("no power-up at index " + std::to_string(index))) << index;
  }
}

TEST_F(PowerupsTest, PricesAreWholeNumbersWithTheBulkDiscounts) {
  struct Case {
    int unitPrice;
    int count;
    int price;
  };
  // 9 × 10 × 0.9 is 80.99999 in floats, which cut to 80: worked in whole numbers it is 81.
  const Case cases[] = {{10, 0, 0},   {10, 1, 10},  {10, 2, 20}, {10, 3, 27},   {10, 5, 45},  {10, 9, 81},
                        {10, 10, 80}, {10, 12, 96}, {15, 3, 40}, {15, 10, 120}, {25, 9, 202}, {10, -3, 0}};
  Powerup& pup = Get(T::WaterCooling);
  for (const Case& c : cases) {
    pup.m_price = c.unitPrice;
    EXPECT_EQ(pup.Price(c.count), c.price) << c.count << " at " << c.unitPrice;
  }
}

// LevelValue is the level as a fraction of the top level 9, so 9 gives 1 and 3 gives a third.
// Subscribers receive the level after it has been clamped: the request for 12 is announced as 9
// and the one for -1 as 0.
TEST_F(PowerupsTest, TheLevelIsHeldBetweenZeroAndNineAndAnnounced) {
  Powerup& pup = Get(T::RapidFire);
  std::vector<int> announced;
  pup.OnLevelChanged.Subscribe([&](int level) { announced.push_back(level); });
  pup.Level(12);
  EXPECT_EQ(pup.Level(), 9);
  EXPECT_FLOAT_EQ(pup.LevelValue(), 1.0f);
  pup.Level(-1);
  EXPECT_EQ(pup.Level(), 0);
  pup.Level(3);
  EXPECT_NEAR(pup.LevelValue(), 1.0f / 3.0f, 1e-6);
  EXPECT_EQ(announced, (std::vector<int>{9, 0, 3}));
  EXPECT_EQ(Player::PowerupLevels()[static_cast<std::size_t>(T::RapidFire)], 3) << "kept in the player's levels";
  // A level array too short for the type is left alone.
  Player::PowerupLevels(std::vector<int>(3, 0));
  // Three entries cover type values 0 to 2, which does not reach this type. The setter then
  // neither grows the array nor writes to it, and it raises no event either, which is why the
  // count of announcements stays at 3.
  pup.Level(5);
  EXPECT_EQ(Player::PowerupLevels(), std::vector<int>(3, 0));
  EXPECT_EQ(announced.size(), 3u);
}

TEST_F(PowerupsTest, WaterCoolingLastsTenSecondsAtLevelZeroAndTwentyAtLevelNine) {
  struct Case {
    int level;
    float seconds;
  };
  // Level 9 doubles the level 0 time of 10 s. The heat multiplier is read half a second before the
  // end and half a second after it, at 9.5 s and 10.5 s in the first pass, so a change to the
  // length by more than that fails here.
  for (const Case& c : {Case{0, 10.0f}, Case{9, 20.0f}}) {
    SCOPED_TRACE(c.level);
    Powerup& pup = Get(T::WaterCooling);
    pup.Level(c.level);
    // The level has to be set before the use: the duration is taken from the level as it stands,
    // and the use then raises it by one. At level 0 this gives 10 s and leaves level 1; at level 9
    // it gives 20 s and stays at 9.
    Use(T::WaterCooling);
    EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, Powerups::c_waterCoolingHeatMult);
    EXPECT_FLOAT_EQ(pup.Time(), c.seconds);
    StepSeconds(c.seconds - 0.5f);
    EXPECT_TRUE(pup.Active());
    EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, Powerups::c_waterCoolingHeatMult);
    StepSeconds(1.0f);
    EXPECT_FALSE(pup.Active());
    EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, 1.0f);
    EXPECT_EQ(pup.Level(), std::min(c.level + 1, 9)) << "one level up per use, held at 9";
  }
  // One use from each of the two passes; the scorecard count runs on across them.
  EXPECT_EQ(Scorecard::PowerupsUsed()[static_cast<std::size_t>(T::WaterCooling)], 2);
}

TEST_F(PowerupsTest, ASecondUseAddsItsTimeToWhatIsLeft) {
  Powerup& pup = Get(T::WaterCooling);
  std::vector<std::string> labels;
  // Subscribed before the first use, so that the opening "10" is the first label received.
  pup.OnResourceText.Subscribe([&](const std::string& text) { labels.push_back(text); });
  Use(T::WaterCooling);
  StepSeconds(6.0f);
  EXPECT_FLOAT_EQ(pup.Time(), 4.0f);
  pup.Level(0);  // the second use sized as the first
  // The first use raised the level to 1, which would give about 11.1 s here. With the level back
  // at 0 the sum is exact: 10 s less 6 s leaves 4 s, and the new 10 s make 14.
  Use(T::WaterCooling);
  EXPECT_FLOAT_EQ(pup.Time(), 14.0f);
  // This is 19.5 s after the first use, which alone would have ended at 10 s. The watcher of the
  // first use must therefore wait for the shared time to run out and not for its own 10 s, or it
  // would put the multiplier back while the second use is still paid for.
  StepSeconds(13.5f);
  EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, Powerups::c_waterCoolingHeatMult) << "both watchers still run";
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, 1.0f);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "10");
  EXPECT_EQ(labels.back(), "") << "the label clears at the end";
}

TEST_F(PowerupsTest, ACountdownEndingOnAFractionLeavesNoDebtForTheNextUse) {
  Powerup& pup = Get(T::RapidFire);
  // Half a second is shorter than the wait that follows. If the remainder could sink to -0.5, a
  // use of 10 s added to it would start at 9.5; clamping at 0 keeps the next sum whole. The setter
  // clamps a negative value in the same way.
  pup.CountdownTimer(0.5f);
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(pup.Time(), 0.0f) << "never below 0";
  pup.CountdownTimer(10.0f);
  EXPECT_FLOAT_EQ(pup.Time(), 10.0f);
  pup.Time(-3.0f);
  EXPECT_FLOAT_EQ(pup.Time(), 0.0f);
}

TEST_F(PowerupsTest, AWaveEndStopsEveryTimedEffectWithinAFrameAndClearsTheLabelWithinASecond) {
  // Starts as something other than the empty string, so the last check can pass only if an event
  // really cleared it.
  std::string label = "unset";
  Get(T::RapidFire).OnResourceText.Subscribe([&](const std::string& text) { label = text; });
  // The three kinds change three different settings, the fire rate, the gun heat and god mode, so
  // each one's clean-up shows separately after the wave end.
  Use(T::RapidFire);
  Use(T::WaterCooling);
  Use(T::ShieldBoost);
  Step(10);
  ASSERT_FLOAT_EQ(GameSettings::fireRateMult, Powerups::c_rapidFireRateMult);
  ASSERT_TRUE(GameSettings::GodMode());
  GameState::OnWaveEnded.Raise();
  // The effects get one frame to react to the event. The label is allowed up to a second more,
  // which is why it is checked later than the multipliers.
  Step();
  EXPECT_FLOAT_EQ(GameSettings::fireRateMult, 1.0f);
  EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, 1.0f);
  EXPECT_FALSE(GameSettings::GodMode());
  for (T type : {T::RapidFire, T::WaterCooling, T::ShieldBoost}) EXPECT_FALSE(Get(type).Active());
  StepSeconds(1.0f);
  EXPECT_EQ(label, "");
}

TEST_F(PowerupsTest, AnEffectEndsWithItsWaveAlsoWhenItsButtonGoesFirst) {
  // The overlay removes its buttons between waves; an effect hosted by its button would die
  // with it and leave the guns at double rate and the shields golden for good.
  for (T type : {T::RapidFire, T::ShieldBoost, T::WaterCooling}) {
    SCOPED_TRACE(std::string(Powerup::TypeName(type)));
    engine::GameObject* button = engine::GameObject::Create("PowerupButton");
    engine::Component* host = button->AddComponent<Explosion>();  // any component hosts a routine
    Use(type, host);
    Step(5);
    // The order matters: the button goes while the effect still runs, and the wave ends
    // afterwards. Whatever restores the settings must then outlive the host that was passed to
    // Use. All three settings are checked for each kind, so a leftover from one pass also fails
    // the next.
    engine::Object::Destroy(button);
    Step(5);
    GameState::OnWaveEnded.Raise();
    Step();
    EXPECT_FLOAT_EQ(GameSettings::fireRateMult, 1.0f);
    EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, 1.0f);
    EXPECT_FALSE(GameSettings::GodMode());
  }
}

TEST_F(PowerupsTest, ShieldBoostIgnoresDamageUntilItEnds) {
  Player::Health(GameSettings::PlayerHP);
  const int shields = Player::Health();
  Use(T::ShieldBoost);
  Player::DeductHealth();
  Player::DeductHealth();
  EXPECT_EQ(Player::Health(), shields);
  // A second beyond the stock duration, so that god mode has ended and the next deduction costs a
  // shield again.
  StepSeconds(Get(T::ShieldBoost).m_resource + 1.0f);
  EXPECT_FALSE(GameSettings::GodMode());
  Player::DeductHealth();
  EXPECT_EQ(Player::Health(), shields - 1);
}

TEST_F(PowerupsTest, ExplosiveShellsLastTwentyShotsAndASecondUseJoinsTheSameCount) {
  Powerup& pup = Get(T::ExplosiveShells);
  Use(T::ExplosiveShells);
  EXPECT_FLOAT_EQ(pup.Time(), 20.0f);
  EXPECT_EQ(GameSettings::bulletDamageMult, 2);
  Bullet round;
  round.m_damage = 1;
  EXPECT_EQ(round.Damage(), 2) << "every round does double damage";
  // A frame with shots spends one shell, however many rounds left in it; a frame without none.
  for (int frame = 0; frame < 19; ++frame) {
    // Shells are spent by frames in which the fired counter moved, not by how far it moved. The
    // counter rises by 3 and by 1 in turn, yet 19 such frames take exactly 19 of the 20 shells.
    Scorecard::LevelRoundsFired(Scorecard::LevelRoundsFired() + (frame % 2 == 0 ? 3 : 1));
    Step();
    Step();  // the trigger released: nothing counted
  }
  EXPECT_FLOAT_EQ(pup.Time(), 1.0f);
  EXPECT_EQ(GameSettings::bulletDamageMult, 2);
  // Used again with one shell left: its 20 (level 1: 22.2) join the count; still one routine.
  pup.Level(0);
  // The one shell left plus 20 makes 21, and 20 firing frames bring it down to 1. Two routines
  // watching the same counter would take two shells a frame and run out halfway.
  Use(T::ExplosiveShells);
  EXPECT_FLOAT_EQ(pup.Time(), 21.0f);
  for (int frame = 0; frame < 20; ++frame) {
    Scorecard::LevelRoundsFired(Scorecard::LevelRoundsFired() + 1);
    Step();
  }
  EXPECT_FLOAT_EQ(pup.Time(), 1.0f) << "one shell a frame: a second routine would count twice";
  Scorecard::LevelRoundsFired(Scorecard::LevelRoundsFired() + 1);
  Step(2);
  EXPECT_FALSE(pup.Active());
  EXPECT_EQ(GameSettings::bulletDamageMult, 1);
  // The same round that gave 2 at the start: Damage() applies the multiplier in force when it is
  // called, so rounds already created change with the effect.
  EXPECT_EQ(round.Damage(), 1);
}

TEST_F(PowerupsTest, FighterSupportCostsAUseAndRaisesTheLevelButDoesNothing) {
  Player::AddPowerup(T::FighterSupport, 2, false);
  // Stock and use are separate steps: TakeUse takes one from the stock of 2, while Use counts it
  // on the scorecard and raises the level. A caller that skips TakeUse gets the effect without
  // paying for it.
  ASSERT_TRUE(Powerups::TakeUse(T::FighterSupport));
  engine::RoutineHandle use = Use(T::FighterSupport);
  Step(2);
  EXPECT_FALSE(use.IsRunning());
  EXPECT_EQ(Player::PowerupCount(T::FighterSupport), 1);
  EXPECT_EQ(Scorecard::PowerupsUsed()[static_cast<std::size_t>(T::FighterSupport)], 1);
  EXPECT_EQ(Get(T::FighterSupport).Level(), 1);
  EXPECT_FALSE(Get(T::FighterSupport).Active());
  EXPECT_FLOAT_EQ(GameSettings::fireRateMult, 1.0f);
  EXPECT_FLOAT_EQ(GameSettings::gunHeatRateMult, 1.0f);
  EXPECT_EQ(GameSettings::bulletDamageMult, 1);
  EXPECT_FALSE(GameSettings::GodMode());
}

TEST_F(PowerupsTest, AStockNeverGoesBelowZero) {
  Player::AddPowerup(T::RapidFire, 1, false);
  EXPECT_TRUE(Powerups::TakeUse(T::RapidFire));
  EXPECT_FALSE(Powerups::TakeUse(T::RapidFire));
  EXPECT_EQ(Player::PowerupCount(T::RapidFire), 0);
  // A damaged save with a negative stock: no use, and the stock reads 0 from then on.
  Player::PowerupCounts()[static_cast<std::size_t>(T::RapidFire)] = -2;
  EXPECT_FALSE(Powerups::TakeUse(T::RapidFire));
  EXPECT_EQ(Player::PowerupCount(T::RapidFire), 0);
  // Two entries end at index 1, so the type has no slot. TakeUse must refuse instead of reading
  // past the end.
  Player::PowerupCounts(std::vector<int>(2, 5));  // too short for the type
  EXPECT_FALSE(Powerups::TakeUse(T::RapidFire));
}

TEST_F(PowerupsTest, RemoveAllPutsTheMultipliersBackAndEndsWhatRuns) {
  Use(T::RapidFire);
  Use(T::ShieldBoost);
  Use(T::ExplosiveShells);
  Powerups::RemoveAll();
  // Checked before any frame has passed: RemoveAll itself restores the values. The two steps that
  // follow then show that the routines have ended and that none of them sets the fire rate again
  // on its way out.
  EXPECT_FLOAT_EQ(GameSettings::fireRateMult, 1.0f);
  EXPECT_EQ(GameSettings::bulletDamageMult, 1);
  EXPECT_FALSE(GameSettings::GodMode());
  Step(2);
  for (Powerup* pup : Powerups::powerups()) EXPECT_FALSE(pup->Active()) << Powerup::TypeName(pup->m_type);
  EXPECT_FLOAT_EQ(GameSettings::fireRateMult, 1.0f);
}

TEST_F(PowerupsTest, ARandomAwardGrantsAnUnlockedKindOnlyOnceASlotIsOpen) {
  EnemyPlaneMgr::WaveNumber(0);
  ASSERT_EQ(Wave::GetPowerupCount(0), 0);
  // With no slot open for wave 0 the award must leave all counts at zero, not fall back on some
  // default kind.
  Player::AwardRandomPowerup();
  EXPECT_EQ(Player::PowerupCounts(), std::vector<int>(Player::c_PowerupSlots, 0));
  EnemyPlaneMgr::WaveNumber(40);
  const int slots = Wave::GetPowerupCount(40);
  ASSERT_GT(slots, 1);
  Player::AwardRandomPowerup();
  int granted = 0;
  for (int type = 0; type < Player::c_PowerupSlots; ++type) {
    const int count = Player::PowerupCount(static_cast<T>(type));
    granted += count;
    if (count > 0) {
      EXPECT_NE(static_cast<T>(type), T::FighterSupport);
      // Kinds unlock in type order starting from 1, so with n slots open the types 1 to n may be
      // drawn. The draw is random, so the test checks the bounds and that exactly one was granted,
      // not which one.
      EXPECT_LE(type, slots);
    }
  }
  EXPECT_EQ(granted, 1);
}

}  // namespace

namespace {

TEST_F(PowerupsTest, EveryKindIsNamedAndDescribedInEveryLanguageWithItsOwnNumber) {
  // The language is global state shared with other tests, so it is remembered here and put back
  // after the loop and again at the end.
  const std::string original = engine::LocalizationManager::CurrentLanguageCode();
  ASSERT_FALSE(engine::LocalizationManager::Languages().empty());
  for (const engine::LanguageInfo& language : engine::LocalizationManager::Languages()) {
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(language.code)) << language.code;
    for (Powerup* pup : Powerups::powerups()) {
      const std::string type(Powerup::TypeName(pup->m_type));
      SCOPED_TRACE(language.code + " " + type);
      const std::string name = pup->Name();
      const std::string text = pup->Description();
      EXPECT_FALSE(name.empty());
      EXPECT_EQ(name.find("_Title"), std::string::npos) << "a translation, not the key";
      EXPECT_EQ(text.find("_Desc"), std::string::npos) << "a translation, not the key";
      EXPECT_EQ(text.find("{0}"), std::string::npos) << "formatted";
      // The timed kinds and the shells say how much they give at level 0.
      const bool sized = pup->m_type == T::WaterCooling || pup->m_type == T::RapidFire ||
                         pup->m_type == T::ShieldBoost || pup->m_type == T::ExplosiveShells;
      if (sized) {
        // The number comes from the catalogue and is cut to a whole one, so 10.0 is searched for
        // as "10". A translation that spells out its own figure fails once m_resource changes.
        EXPECT_NE(text.find(std::to_string(static_cast<int>(pup->m_resource))), std::string::npos) << text;
      }
    }
  }
  engine::LocalizationManager::SetCurrentLanguageCode(original);
  // In English the texts say what the effects do.
  ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("en"));
  EXPECT_NE(Get(T::RapidFire).Description().find("twice as fast"), std::string::npos);
  EXPECT_NE(Get(T::ExplosiveShells).Description().find("20 shots do double damage"), std::string::npos);
  EXPECT_NE(Get(T::WaterCooling).Description().find("10 seconds"), std::string::npos);
  EXPECT_NE(Get(T::FlakAttack).Description().find("stunned"), std::string::npos);
  EXPECT_EQ(Get(T::ShieldBoost).Description().find("Restores"), std::string::npos) << "it restores no shield";
  EXPECT_EQ(Get(T::Rockets).Description().find("salvo"), std::string::npos) << "one rocket, straight ahead";
  engine::LocalizationManager::SetCurrentLanguageCode(original);
}

// The level as the game ships it holds the catalogue and the rocket templates.
class ShippedLevelPowerupsTest : public ::testing::Test {
 protected:
  // Builds an engine on the game's own assets folder, without a window or audible sound. The clock
  // is manual, so time moves only when the test steps frames. Systems are installed and game types
  // registered before the test loads its scene, whose components need both.
  ShippedLevelPowerupsTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = std::string(BRACKWING_TEST_ASSETS) + "/../../assets";
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::InstallScriptedInput(*m_engine);
    engine::InstallPhysics(*m_engine);
    engine::InstallAnimation(*m_engine);
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(*m_engine, render);
    engine::AudioOptions audio;
    audio.output = engine::AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(audio));
    RegisterGameTypes();
    StandIns::Clear();
  }
  ~ShippedLevelPowerupsTest() override { m_engine.reset(); }

  // Declared before m_engine because members are destroyed in reverse order: the engine uses this
  // folder as its data directory and must be gone before the folder is.
  test::ScratchDataFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(ShippedLevelPowerupsTest, TheLevelHoldsTheCatalogueAndBothRocketTemplates) {
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Level01"), nullptr);
  m_engine->StepFrames(3, 0.02);
  const std::vector<Powerup*> list = Powerups::powerups();
  ASSERT_EQ(list.size(), 7u);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->m_type, static_cast<T>(i + 1));
  // The two templates differ in the friendly flag, which must match the side that fires them; a
  // swap of the prefabs would show here.
  for (auto [prefab, friendly] :
       {std::pair{PrefabManager::e_Prefab::Rocket, true}, std::pair{PrefabManager::e_Prefab::EnemyRocket, false}}) {
    std::shared_ptr<engine::Template> tmpl = PrefabManager::GetPrefab(prefab);
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* copy = tmpl->Instantiate();
    ASSERT_NE(copy, nullptr);
    Rocket* rocket = copy->GetComponent<Rocket>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->m_friendly, friendly);
    auto* body = copy->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body is moved by its own code, not by forces. At 2000 units a second a 0.02 s
    // frame covers 40 units, so the path between two positions has to be swept for hits as well.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->CollisionDetection(), engine::Rigidbody::e_CollisionDetection::Continuous)
        << "swept: no tunnelling";
  }
}

}  // namespace

namespace {

TEST_F(PowerupsTest, EveryIconRecipeMakesAVisibleBadgeAndTheInactiveOnesAreGrey) {
  const std::string folder = ::testing::TempDir() + "/powerup-icons/";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(PowerupIcons::Names().size(), 14u) << "an active and an inactive face per kind";
  for (const std::string& name : PowerupIcons::Names()) {
    auto texture = engine::Resources::Load<engine::Texture>(std::string(PowerupIcons::c_Folder) + name);
    ASSERT_NE(texture, nullptr) << name;
    const std::vector<std::uint8_t>& rgba = texture->RawData();
    const int count = static_cast<int>(rgba.size() / 4);
    int seen = 0, saturated = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
      // The fourth byte is alpha; pixels at 32 or below count as transparent and are left out of
      // both tallies.
      if (p[3] <= 32) continue;
      ++seen;
      // The gap between the strongest and weakest channel stands for colour: (200, 180, 150) has a
      // gap of 50 and counts as grey, (220, 120, 40) has 180 and counts as coloured. A grey badge
      // may have under a twentieth of such pixels, an active one needs over a quarter.
      saturated += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60 ? 1 : 0;
    }
    EXPECT_GT(seen, count / 2) << name << ": the badge fills most of the picture";
    EXPECT_LT(seen, count) << name << " has no edge";
    if (name.ends_with("Off")) {
      EXPECT_LT(saturated, seen / 20) << name << " is grey";
    } else {
      EXPECT_GT(saturated, seen / 4) << name << " shows its colour";
    }
    // Kept to be looked at after changing a recipe.
    texture->WritePng(folder + name + ".png");
  }
  EXPECT_EQ(PowerupIcons::Generate("NoSuchIcon"), nullptr);
}

}  // namespace

namespace {

// The effects on the real guns: the trigger held through Gun::Firing, rounds from the projectile
// pool, heat from the guns' own model.
TEST_F(PowerupsTest, OnTheRealGunsWaterCoolingKeepsThemCoolerRapidFireFiresMoreAndShellsEndWithTheirShots) {
  ASSERT_NE(Gun::Instance(), nullptr);
  InputMode::Mode(e_inputMode::Touch);  // the trigger is the overlay's fire button
  GameState::State(e_GameState::InCombat);
  const auto burst = [&](float seconds) {
    // Each burst starts from cold guns, because heat slows their fire and would make the counts
    // incomparable. The heat is left as it is at the end, so a caller can read it straight after
    // the burst.
    Gun::Heat(0.0f);
    const int before = Scorecard::LevelRoundsFired();
    Gun::Firing(true);
    StepSeconds(seconds);
    Gun::Firing(false);
    return Scorecard::LevelRoundsFired() - before;
  };
  const int plainRounds = burst(1.0f);
  const float plainHeat = Gun::Heat();
  ASSERT_GT(plainRounds, 0);
  ASSERT_GT(plainHeat, 0.0f);
  StepSeconds(3.0f);

  Use(T::WaterCooling);
  burst(1.0f);
  EXPECT_LT(Gun::Heat(), plainHeat * 0.5f) << "a quarter of the heat";
  // Ends the effect early, so that the next burst measures one power-up at a time; the pause after
  // it separates the bursts.
  GameState::OnWaveEnded.Raise();
  Step();
  StepSeconds(3.0f);

  Use(T::RapidFire);
  const int rapidRounds = burst(1.0f);
  // Whole-number arithmetic: 9 plain rounds ask for at least 13, since 27 / 2 is cut. The bound
  // lies below double because the faster fire also heats the guns more.
  EXPECT_GE(rapidRounds, plainRounds * 3 / 2) << "twice the rate (less the heat's slowing)";
  GameState::OnWaveEnded.Raise();
  Step();
  StepSeconds(3.0f);

  Powerup& shells = Get(T::ExplosiveShells);
  Use(T::ExplosiveShells);
  Gun::Heat(0.0f);
  Gun::Firing(true);
  int frames = 0;
  // The frame limit keeps the test from hanging if the shells never run out; the check after the
  // loop then reports it.
  while (shells.Active() && frames < 50 * 30) {
    if (Gun::Heat() > 0.5f) Gun::Heat(0.0f);  // keep the guns firing at their full rate
    Step();
    ++frames;
  }
  Gun::Firing(false);
  EXPECT_FALSE(shells.Active()) << "20 shells spent";
  EXPECT_EQ(GameSettings::bulletDamageMult, 1);
}

}  // namespace
