// The results screens as shipped: the wave results (lines and score, kill markers and their
// pace, war bonds by mode, promotion, a lost wave, hurrying, Continue and Retry), the game
// results (totals, personal best, rank, hurrying, waves survived after a loss) and the
// competitive results (label rows, totals, a touch that makes the running count jump); Escape
// and pad B that leave none of them, and Return or pad A that reach Continue once it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultsFixture.h"
#include "combat/Campaign.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlane.h"
#include "combat/Powerup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "foundation/AirplaneSpec.h"
#include "ui/MenuPreWave.h"
#include "ui/PowerupIntro.h"
#include "ui/TermCatalog.h"

namespace {

using namespace engine;
using test::ResultsTest;
using M = Menus::e_Menu;

// Expected texts go through the same catalog as the screens, so the checks hold in whichever
// language is active. The result is a std::string, so that literals can be joined to it with +.
std::string T(std::string_view key) { return TermCatalog::Translate(key); }

// Reads the rate from the plane type the wave flies, so the expected bonds follow the plane data.
// The plane info is dereferenced unchecked, so the wave number must be one that has an entry.
int BondsPerKill(int waveNum) { return ::Wave::GetPlaneInfo(waveNum)->Spec().BondsPerKill; }

// The size test has to come first: the sizes are unsigned, so with a tail longer than the text the
// subtraction would wrap to a huge offset and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// --- Wave results ---------------------------------------------------------------------------------

// Campaign wave 9: ten Zeros, all shot down, two special targets (waves 5 and 9 had them).
TEST_F(ResultsTest, AWonCampaignWaveCountsEachLineIntoTheTotalAndAddsOnlyTheBonusesToTheScore) {
  GameSettings::GameMode = e_GameMode::Campaign;
  FlyWave(9, {.hits = 40, .critHits = 10, .kills = 10, .specialKills = 2});
  ASSERT_EQ(PlaneCount(), 10);
  // Read after the flight and before the results run, so the difference measured below is what the
  // results screen itself adds.
  const int scoreBefore = Scorecard::TotalScore();
  RunWaveResults();

  MenuWaveResults& s = Wave();
  // The expectations are built from the game's own constants, so retuning a value does not break
  // the test. What it pins down is the formula, such as the wave and wipe bonuses being multiplied
  // by the wave number, 9 here.
  const int hits = 40 * GameSettings::PointsPerHit(), crits = 10 * GameSettings::PointsPerCritHit();
  const int waveBonus = GameSettings::WaveBonus * 9, wipe = GameSettings::WaveWipeBonus * 9;
  const int special = 2 * GameSettings::SpecialTargetValue * 2;  // both special waves so far count
  EXPECT_EQ(ValueOf(s.m_hitsSpinner), hits);
  EXPECT_EQ(ValueOf(s.m_critHitsSpinner), crits);
  EXPECT_EQ(ValueOf(s.m_waveBonusSpinner), waveBonus);
  EXPECT_EQ(ValueOf(s.m_waveWipeBonusSpinner), wipe);
  EXPECT_EQ(ValueOf(s.m_UFOBonusSpinner), special);
  // The total line sums all five lines, while the score checked next grows by just three of them.
  EXPECT_EQ(ValueOf(s.m_waveTotalSpinner), hits + crits + waveBonus + wipe + special);
  EXPECT_EQ(Scorecard::TotalScore(), scoreBefore + waveBonus + wipe + special)
      << "hits and critical hits were counted by combat already";

  EXPECT_EQ(TextOf(s.m_waveCompleteText), T("HUD/Wave") + " 9 " + T("HUD/Complete"));
  EXPECT_EQ(TextOf(s.m_planeCountText), "10/10");
  EXPECT_EQ(TextOf(s.m_critHitsLabelText), T("WaveResults/CritHits") + " (10):");
  EXPECT_EQ(Markers(), 10);
  // Ten planes are below the 22 at which the grid starts to shrink, so the cells keep their full
  // size of 60.
  EXPECT_EQ(s.m_killMarkerLayout->CellSize().x, 60.0f);
  EXPECT_EQ(s.m_killMarkerLayout->GetTransform().GetChild(0)->GetGameObject().Name(), "KillMarker_Japan");

  // Wave 9 promotes: rank 5 and its insignia, fully shown.
  EXPECT_EQ(Player::Rank().Index, 5);
  EXPECT_TRUE(Shown(s.m_rankFieldPromoText));
  EXPECT_EQ(TextOf(s.m_rankText), T("WaveResults/NewRank") + ": " + T("WaveResults/Rank5"));
  // An alpha of 1 means the insignia has finished fading in by the time the sequence reports its
  // end.
  EXPECT_EQ(s.m_rankInsignia->GetColor().a, 1.0f);
  EXPECT_EQ(s.m_rankInsignia->GetSprite()->Name(), "Ranks/Ranks_05");

  EXPECT_TRUE(SaveGame::Exists(e_GameMode::Campaign));
  EXPECT_EQ(Player::LastCompletedWave(), 9);
  EXPECT_TRUE(Shown(s.m_continueButton));
  EXPECT_FALSE(Shown(s.m_retryButton));
}

TEST_F(ResultsTest, KillBondsArePaidInEveryModeAndAccuracyWipeAndSpecialBondsInCampaignOnly) {
  struct Case {
    e_GameMode mode;
    int bonds;
    // Whether the panel and the three bonus entries are visible. Arcade still pays its kill bonds
    // with all of them hidden.
    bool panels;
  };
  // Ten kills at 1 bond; campaign adds accuracy round(10 / 40 × 2 × 10) = 5, the wipe's 4 and
  // 5 per special target.
  const int kills = 10 * BondsPerKill(9);
  // With the figures above, campaign pays 10 + 5 + 4 + 10 = 29 bonds and arcade 10. Both cases fly
  // the same wave with the same result, so the mode alone makes the difference.
  for (const Case& c :
       {Case{e_GameMode::Arcade, kills, false},
        Case{e_GameMode::Campaign, kills + 5 + Campaign::bondsWaveWipeBonus + 2 * Campaign::coinsPerSpecial, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    // Both turns share one player. Without the reset the arcade turn's bonds would still be in the
    // sum when the campaign turn checks it for an exact value.
    Player::CoinsEarned(0);
    FlyWave(9, {.hits = 40, .critHits = 10, .kills = 10, .specialKills = 2});
    RunWaveResults();
    MenuWaveResults& s = Wave();
    EXPECT_EQ(Player::CoinsEarned(), c.bonds);
    EXPECT_EQ(TextOf(s.m_coinsEarnedText), "+" + std::to_string(c.bonds));
    EXPECT_EQ(Shown(s.m_coinsPanel), c.panels);
    EXPECT_EQ(Shown(s.m_coinBonusCrits), c.panels);
    EXPECT_EQ(Shown(s.m_coinBonusWipe), c.panels);
    EXPECT_EQ(Shown(s.m_coinBonusUFO), c.panels);
    if (c.panels) {
      EXPECT_EQ(TextOf(s.m_coinBonusCritsText), "5");
      EXPECT_EQ(TextOf(s.m_coinBonusUFOText), std::to_string(2 * Campaign::coinsPerSpecial));
    }
  }
}

// The two halves are needed together: rounding up would turn 2.5 into 3, and rounding down would
// turn 7.5 into 7, so just half-to-even gives both 2 and 8. No hits must pay 0 and not divide by
// zero, and hits without a critical one pay 0 as well.
TEST_F(ResultsTest, TheAccuracyBonusRoundsHalvesToEvenAndNeedsHits) {
  struct Case {
    int hits, crits, kills, bonds;
  };
  // 1/4 × 2 × 5 = 2.5 → 2; 3/4 × 2 × 5 = 7.5 → 8; 1/3 × 2 × 4 = 2.67 → 3.
  for (const Case& c : {Case{4, 1, 5, 2}, Case{4, 3, 5, 8}, Case{3, 1, 4, 3}, Case{0, 0, 5, 0}, Case{10, 0, 5, 0}}) {
    EXPECT_EQ(MenuWaveResults::AccuracyBonus(c.hits, c.crits, c.kills), c.bonds) << c.hits << "/" << c.crits;
  }
}

// The cases sit on both sides of each limit: 21 planes still get cells of 60, 22 get 40, 40 still
// get 40 and 41 get 30. The spacing does not shrink steadily with them; it goes from 10 to 8 and
// back to 10.
TEST_F(ResultsTest, TheMarkerGridShrinksForBigWaves) {
  struct Case {
    int planes;
    float cell, spacing;
  };
  for (const Case& c : {Case{5, 60, 10}, Case{21, 60, 10}, Case{22, 40, 8}, Case{40, 40, 8}, Case{41, 30, 10}}) {
    EXPECT_EQ(MenuWaveResults::KillMarkerCellSize(c.planes), c.cell) << c.planes;
    EXPECT_EQ(MenuWaveResults::KillMarkerSpacing(c.planes), c.spacing) << c.planes;
  }
}

// Sixty markers have 59 gaps of 1/12 s between them, so the last one is due about 4.92 s after the
// first. The steps below stop shortly before and shortly after that moment.
TEST_F(ResultsTest, SixtyKillsArePlacedOneTwelfthOfASecondApartInFiveSeconds) {
  FlyWave(8, {.kills = 60});  // the V-1 wave of 20
  MenuWaveResults::Show();
  // A step is 0.02 s, so 50 steps make one second. By its end the first marker stands and the
  // second is not yet due.
  Step(50);  // the first second
  EXPECT_EQ(Markers(), 1);
  Step(5);  // 0.1 s: the next marker after 1/12 s
  EXPECT_EQ(Markers(), 2);
  // At twelve markers a second, 4.4 s after the first gives about 53 of them, so the row must
  // still be incomplete.
  Step(215);  // 4.4 s after the first
  EXPECT_LT(Markers(), 60);
  // Another 0.8 s brings the time since the first marker to about 5.2 s, past the 4.92 s the last
  // one needs.
  Step(40);
  EXPECT_EQ(Markers(), 60);
  // The cell size follows the 20 planes of the wave and not the 60 kills placed; for 60 it would
  // be 30.
  EXPECT_EQ(Wave().m_killMarkerLayout->CellSize().x, 60.0f);
  EXPECT_EQ(Wave().m_killMarkerLayout->GetTransform().GetChild(0)->GetGameObject().Name(), "KillMarker_Germany");
}

TEST_F(ResultsTest, AWaveWithoutKillsPlacesNoMarkerAndPaysNoKillBonds) {
  // Kills are left out of the braces and so keep their default, which the checks below expect to
  // be none.
  FlyWave(3, {.hits = 12});
  RunWaveResults();
  EXPECT_EQ(Markers(), 0);
  // Without kills the text has spaces around the slash, unlike the "10/10" of a wave with kills.
  EXPECT_EQ(TextOf(Wave().m_planeCountText), "0 / 5");
  EXPECT_EQ(Player::CoinsEarned(), 0);
  EXPECT_EQ(ValueOf(Wave().m_waveWipeBonusSpinner), 0) << "no wipe without kills";
}

TEST_F(ResultsTest, ALostWaveShowsNoBonusOrPromotionAndKeepsOnlyTheCampaignSave) {
  struct Case {
    e_GameMode mode;
    // Whether the save made before the loss is still there once the results have run: arcade loses
    // it, campaign keeps it so that the wave can be retried.
    bool saveKept;
    const char* continueKey;
    bool retry;
  };
  for (const Case& c : {Case{e_GameMode::Arcade, false, "GameSelect/Continue", false},
                        Case{e_GameMode::Campaign, true, "Common/Exit", true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    // Starts at the rank reached by wave 2, index 1, so a promotion wrongly given for wave 3 would
    // show as a higher index.
    Player::Rank(Ranks::RankAtWave(2));
    FlyWave(3, {.hits = 20, .critHits = 2, .kills = 5});  // every plane down, and a promotion wave
    // A save has to exist before the lost flight. Otherwise finding none in arcade would not show
    // that the results removed it.
    ASSERT_TRUE(SaveGame::Save().ok);
    FlyWave(3, {.hits = 20, .critHits = 2, .kills = 5}, /*shotDown=*/true);
    RunWaveResults();
    MenuWaveResults& s = Wave();
    // Just the end of the heading is compared, which leaves the wave number in front of it free.
    EXPECT_TRUE(EndsWith(TextOf(s.m_waveCompleteText), " " + T("WaveResults/Ended")));
    EXPECT_EQ(ValueOf(s.m_waveBonusSpinner), 0);
    // All five planes are down, which would earn the wipe bonus in a won wave; being shot down
    // cancels it.
    EXPECT_EQ(ValueOf(s.m_waveWipeBonusSpinner), 0);
    EXPECT_EQ(Player::Rank().Index, 1) << "no promotion";
    EXPECT_FALSE(Shown(s.m_rankFieldPromoText));
    EXPECT_EQ(SaveGame::Exists(c.mode), c.saveKept);
    EXPECT_EQ(TextOf(s.m_continueButtonText), T(c.continueKey));
    EXPECT_EQ(Shown(s.m_retryButton), c.retry);
    // The lost flight leaves the player without shields. They are refilled because the next turn
    // begins with a flight that has to count as won.
    Player::Health(GameSettings::PlayerHP);
  }
}

// An arcade player was offered "Continue campaign": that caption belongs to campaigns only.
TEST_F(ResultsTest, AWonWaveOffersTheCampaignToCampaignsAndTheNextWaveToOtherModes) {
  struct Case {
    e_GameMode mode;
    const char* continueKey;
  };
  // Arcade comes again after campaign to show that the caption is set anew each time and does not
  // stay as the campaign left it.
  for (const Case& c : {Case{e_GameMode::Arcade, "WaveResults/NextWave"},
                        Case{e_GameMode::Campaign, "Difficulty/Continue"}, Case{e_GameMode::Arcade, "WaveResults/NextWave"}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameSettings::GameMode = c.mode;
    FlyWave(2, {.hits = 10, .kills = 2});
    RunWaveResults();
    EXPECT_EQ(TextOf(Wave().m_continueButtonText), T(c.continueKey));
  }
  // If both keys had the same translation, the comparisons above could not tell the two captions
  // apart.
  EXPECT_NE(T("WaveResults/NextWave"), T("Difficulty/Continue"));
}

// The same button has two meanings, chosen by Finished: before the end it sets QuickFinish and
// stays, after the end it leaves the screen and moves the wave number on.
TEST_F(ResultsTest, ContinueBeforeTheEndOnlyHurriesAndAfterTheEndMovesOn) {
  FlyWave(3, {.hits = 400, .critHits = 30, .kills = 5});
  MenuWaveResults::Show();
  // After 4 s the sequence is in the middle of the hits. The checks that follow make sure of it,
  // since a press after the end would test the other meaning.
  Step(200);  // markers placed, hits counting
  ASSERT_FALSE(MenuWaveResults::Finished);
  const int hitsShown = ValueOf(Wave().m_hitsSpinner);
  ASSERT_GT(hitsShown, 0);

  Wave().Button_Continue();
  EXPECT_TRUE(MenuWaveResults::QuickFinish);
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 3);
  // Hurrying must neither drop markers nor place them twice, so there is still one for each of the
  // five kills.
  EXPECT_EQ(Markers(), 5);
  EXPECT_EQ(Menus::CurrentMenu, M::WaveResults);
  // The count may jump ahead when hurried but must not fall back or start again.
  EXPECT_GE(ValueOf(Wave().m_hitsSpinner), hitsShown);

  StepUntil([] { return MenuWaveResults::Finished; }, 100);  // far quicker than the full sequence
  ASSERT_TRUE(MenuWaveResults::Finished);
  // Lines that had not started when the button was pressed must still reach their full values:
  // hurrying shortens the sequence and skips none of its results.
  EXPECT_EQ(ValueOf(Wave().m_critHitsSpinner), 30 * GameSettings::PointsPerCritHit());
  EXPECT_EQ(ValueOf(Wave().m_waveWipeBonusSpinner), GameSettings::WaveWipeBonus * 3);

  Wave().Button_Continue();
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 4);
  EXPECT_EQ(Menus::CurrentMenu, M::none);
  // The clearing is given one frame before the markers and the total are checked, so the next
  // wave's results start from an empty screen.
  Step();
  EXPECT_EQ(Markers(), 0);
  EXPECT_EQ(ValueOf(Wave().m_waveTotalSpinner), 0);
}

// The count runs over many frames, so leaving or reopening the screen can leave an old sequence
// and its looping tick behind. Both ways are tried in the middle of the hits.
TEST_F(ResultsTest, HidingOrShowingAgainMidCountStopsTheTickAndTheEarlierSequence) {
  FlyWave(3, {.hits = 400, .kills = 5});
  MenuWaveResults::Show();
  StepUntil([] { return ValueOf(Wave().m_hitsSpinner) > 0; }, 400);
  AudioSource* tick = Wave().m_hitsSpinner->m_audioSource.Get();
  ASSERT_NE(tick, nullptr);
  ASSERT_TRUE(tick->IsPlaying());
  MenuWaveResults::Hide();
  // No frame passes between hiding and this check, so Hide itself has to stop the sound.
  EXPECT_FALSE(tick->IsPlaying());

  MenuWaveResults::Show();
  StepUntil([] { return ValueOf(Wave().m_hitsSpinner) > 0; }, 400);
  // Shown a second time without hiding first. If the earlier sequence lived on, two would feed the
  // same line and grid, and the exact hits value and the five markers below would not hold.
  MenuWaveResults::Show();  // the state machine shows the results again
  StepUntil([] { return MenuWaveResults::Finished; }, 3000);
  EXPECT_EQ(ValueOf(Wave().m_hitsSpinner), 400 * GameSettings::PointsPerHit()) << "one sequence counting";
  EXPECT_EQ(Markers(), 5);
}

// Continue picks the next screen from three things: the mode, whether the player was shot down,
// and the number of the wave ahead. Each row sets these and names the screen expected.
TEST_F(ResultsTest, ContinueLeadsOnByModeShieldsAndTheWaveAhead) {
  struct Case {
    const char* name;
    e_GameMode mode;
    int wave;
    bool shotDown;
    // One more than the wave flown in all rows, the lost ones included. The game results rely on
    // this when they count the waves survived.
    int waveAfter;
    M screenAfter;
    Powerup::e_Type introduced;  // the power-up the introduction presents, or None
  };
  using P = Powerup::e_Type;
  const Case cases[] = {
      {"arcade, won", e_GameMode::Arcade, 3, false, 4, M::none, P::None},
      {"arcade, lost: the wave number moves on all the same", e_GameMode::Arcade, 5, true, 6, M::none, P::None},
      {"campaign, won, no shop yet", e_GameMode::Campaign, 2, false, 3, M::none, P::None},
      {"campaign, won, the shop before wave 8", e_GameMode::Campaign, 7, false, 8, M::PreWave, P::None},
      {"campaign, won, wave 10 unlocks the second power-up", e_GameMode::Campaign, 9, false, 10, M::PowerupIntro,
       P::WaterCooling},
      {"campaign, lost", e_GameMode::Campaign, 5, true, 6, M::GameResults, P::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSettings::GameMode = c.mode;
    Player::Health(GameSettings::PlayerHP);
    // An empty stock makes wave 10 a first meeting with the power-up, and makes the count of 1
    // checked below entirely the starting stock.
    Player::PowerupCounts(std::vector<int>(8, 0));
    FlyWave(c.wave, {.hits = 5, .kills = 1}, c.shotDown);
    RunWaveResults();
    Wave().Button_Continue();
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), c.waveAfter);
    EXPECT_EQ(Menus::CurrentMenu, c.screenAfter);
    if (c.screenAfter == M::PreWave) {
      EXPECT_FALSE(MenuPreWave::m_continuing) << "between waves Ready only closes the shop";
    }
    if (c.introduced != P::None) {
      ASSERT_NE(PowerupIntro::Instance(), nullptr);
      ASSERT_NE(PowerupIntro::Instance()->Presented(), nullptr);
      EXPECT_EQ(PowerupIntro::Instance()->Presented()->m_type, c.introduced);
      EXPECT_TRUE(PowerupIntro::Instance()->m_goToPreWave) << "past wave 5 the shop follows";
      EXPECT_EQ(Player::PowerupCount(c.introduced), 1) << "its starting stock";
    }
    // One of the rows ends on the game results and others on the shop or the introduction. All are
    // closed here, so the next row does not find an old screen current.
    MenuGameResults::Hide();
    Menus::HideAllMenus();
    Step();
  }
}

TEST_F(ResultsTest, RetryRestartsTheLostCampaignWaveWithFullShieldsAndTheShopOnlyPastItsStart) {
  struct Case {
    int wave;
    bool shop;
  };
  for (const Case& c : {Case{3, false}, Case{6, true}}) {
    SCOPED_TRACE(c.wave);
    GameSettings::GameMode = e_GameMode::Campaign;
    // WasEver looks through the recorded states. Wave 3 goes through GameContinuing, which would
    // spoil the wave 6 turn that expects never to see it.
    m_states.clear();
    MenuPreWave::m_continuing = false;
    FlyWave(c.wave, {.hits = 5, .kills = 1}, /*shotDown=*/true);
    RunWaveResults();
    ASSERT_TRUE(Shown(Wave().m_retryButton));
    Wave().Button_Retry();
    EXPECT_EQ(Player::Health(), GameSettings::PlayerHP);
    EXPECT_TRUE(WasEver(e_GameState::BetweenWaves));
    EXPECT_EQ(Menus::CurrentMenu == M::PreWave, c.shop);
    EXPECT_EQ(MenuPreWave::m_continuing, c.shop) << "the shop's Ready resumes the game";
    // The two ways exclude each other: without the shop, Retry resumes the game at once, and with
    // it the resuming is left to the shop's Ready button.
    EXPECT_EQ(WasEver(e_GameState::GameContinuing), !c.shop);
    // Unlike Continue, Retry leaves the wave number alone, so the same wave is flown again.
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), c.wave);
    Menus::HideAllMenus();
    // The field is written directly, because changing it through GameState::State would run the
    // entry action, and that one opens the wave results.
    m_gameState->m_gameState = e_GameState::BetweenWaves;
  }
}

// --- Game results ---------------------------------------------------------------------------------

TEST_F(ResultsTest, GameResultsCountTheGameShowTheRankAndNoteOnlyABetterScore) {
  GameSettings::GameMode = e_GameMode::Arcade;
  Scorecard::TotalScore(12345);
  Scorecard::TotalHits(321);
  Scorecard::TotalCritHits(45);
  Scorecard::TotalKills(67);
  EnemyPlaneMgr::WaveNumber(8);
  Player::Rank(Ranks::RankAtWave(5));
  m_gameState->m_gameState = e_GameState::GameOver;

  // Shown twice with the same totals. The first showing stores the score as the best, so the
  // second merely equals it and must not be called a personal best.
  for (bool firstGame : {true, false}) {
    SCOPED_TRACE(firstGame ? "first game" : "the same score again");
    MenuGameResults::Show();
    EXPECT_EQ(Menus::CurrentMenu, M::GameResults);
    MenuGameResults& s = *MenuGameResults::Instance();
    EXPECT_EQ(ValueOf(s.m_finalScoreSpinner), 12345) << "at once";
    StepUntil([] { return MenuGameResults::Finished; }, 2000);
    ASSERT_TRUE(MenuGameResults::Finished);
    EXPECT_EQ(ValueOf(s.m_hitsSpinner), 321);
    EXPECT_EQ(ValueOf(s.m_critHitsSpinner), 45);
    // The wave number is 8, the wave being flown, so the waves survived are 8 - 1 = 7.
    EXPECT_EQ(ValueOf(s.m_wavesSurvivedSpinner), 7);
    EXPECT_EQ(ValueOf(s.m_planesDestroyedSpinner), 67);
    EXPECT_EQ(ValueOf(s.m_finalScoreSpinner), 12345) << "nothing is counted into it twice";
    EXPECT_EQ(TextOf(s.m_personalBestText), firstGame ? T("GameResults/PersonalBest") : "");
    EXPECT_EQ(TextOf(s.m_rankText), "Sergeant");
    EXPECT_EQ(s.m_rankInsignia->GetColor().a, 1.0f);
    EXPECT_EQ(s.m_rankInsignia->GetSprite()->Name(), "Ranks/Ranks_03");

    s.MenuTouched();
    EXPECT_EQ(Menus::CurrentMenu, M::none);
  }
}

// With no rank earned there is no picture to show, so the sprite must be missing and the image
// fully transparent, while the name still appears.
TEST_F(ResultsTest, TheFirstRankIsNamedWithoutAnInsignia) {
  EnemyPlaneMgr::WaveNumber(1);
  MenuGameResults::Show();
  StepUntil([] { return MenuGameResults::Finished; }, 2000);
  MenuGameResults& s = *MenuGameResults::Instance();
  EXPECT_EQ(TextOf(s.m_rankText), "Private");
  EXPECT_EQ(s.m_rankInsignia->GetSprite(), nullptr);
  EXPECT_EQ(s.m_rankInsignia->GetColor().a, 0.0f);
}

TEST_F(ResultsTest, ATouchDuringTheGameResultsLetsTheRunningCountFinishAndTheRestJump) {
  Scorecard::TotalHits(1000);
  Scorecard::TotalCritHits(1000);
  EnemyPlaneMgr::WaveNumber(4);
  MenuGameResults::Show();
  MenuGameResults& s = *MenuGameResults::Instance();
  // 30 steps are 0.6 s, which leaves 0.1 s of counting after the wait: enough to be above 0 and
  // well below 1000.
  Step(30);  // past the 0.5 s wait, the hits counting
  const int hitsShown = ValueOf(s.m_hitsSpinner);
  ASSERT_GT(hitsShown, 0);
  ASSERT_LT(hitsShown, 1000);
  s.MenuTouched();
  EXPECT_TRUE(MenuGameResults::QuickFinish);
  EXPECT_FALSE(MenuGameResults::Finished);
  Step();
  EXPECT_LT(ValueOf(s.m_hitsSpinner), 1000) << "the running count keeps its pace";
  // The critical hits start once the hits are done, so the first frame showing any of them is also
  // the one to check that they arrived in a single jump.
  StepUntil([&] { return ValueOf(s.m_critHitsSpinner) > 0; });
  EXPECT_EQ(ValueOf(s.m_hitsSpinner), 1000);
  EXPECT_EQ(ValueOf(s.m_critHitsSpinner), 1000) << "the next count jumps to its end";
  // The remaining counts have just ten steps, 0.2 s, so they must jump as well.
  StepUntil([] { return MenuGameResults::Finished; }, 10);
  EXPECT_TRUE(MenuGameResults::Finished);
  EXPECT_EQ(Menus::CurrentMenu, M::GameResults) << "the touch that hurried does not close";
}

// Game over used to look stuck: only the dim backdrop around the panel closed it. The whole screen
// is the touch area, Return / pad A close it too, and a hint says so; none of it closes the
// screen before the counts are done.
TEST_F(ResultsTest, AFinishedEndOfGameScreenClosesOnReturnPadAOrAClickAnywhereAndShowsTheHint) {
  struct Case {
    const char* name;
    M screen;
    int how;  // 0 Return, 1 pad A, 2 click on the panel, 3 click in a corner
  };
  const Case cases[] = {{"game results, Return", M::GameResults, 0},
                        {"game results, pad A", M::GameResults, 1},
                        {"game results, click on the panel", M::GameResults, 2},
                        {"game results, click in a corner", M::GameResults, 3},
                        {"competitive results, Return", M::CompetitiveResults, 0},
                        {"competitive results, click on the panel", M::CompetitiveResults, 2}};
  const int pad = m_input->ConnectGamepad();
  const Vector2 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f);
  const Vector2 corner(8.0f, 8.0f);
  auto act = [&](int how) {
    if (how == 0) m_input->TapKey("Return");
    if (how == 1) {
      m_input->SetGamepadButton(pad, GamepadButton::South, true);
      // The button has to be down for a whole frame. Pressed and released within the same frame,
      // it could go unnoticed.
      Step();
      m_input->SetGamepadButton(pad, GamepadButton::South, false);
    }
    if (how == 2) m_input->ClickMouse(centre);
    if (how == 3) m_input->ClickMouse(corner);
    Step(2);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menus::HideAllMenus();
    m_gameState->m_gameState = e_GameState::GameOver;
    const bool game = c.screen == M::GameResults;
    if (game) {
      MenuGameResults::Show();
    } else {
      // The competitive rows stand last in the table, so this mode does not reach the game results
      // rows.
      GameSettings::GameMode = e_GameMode::Competitive;
      MenuCompetitiveResults::Show();
    }
    // The unary plus turns each lambda into a plain function pointer. Without it the two branches
    // would have different types and the conditional would not compile.
    bool (*finished)() = game ? +[] { return MenuGameResults::Finished; }
                              : +[] { return MenuCompetitiveResults::Finished; };
    GameObject* hint = game ? MenuGameResults::Instance()->m_continueHint.Get()
                            : MenuCompetitiveResults::Instance()->m_continueHint.Get();
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(Menus::CurrentMenu, c.screen);
    Step(10);
    EXPECT_FALSE(hint->ActiveInHierarchy()) << "no hint while counting";
    // The same input is tried too early on purpose. It may hurry the counts, but the screen has to
    // stay.
    act(c.how);
    EXPECT_EQ(Menus::CurrentMenu, c.screen) << "nothing closes it before it is finished";
    StepUntil(finished, 3000);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(hint->ActiveInHierarchy());
    EXPECT_EQ(hint->GetComponent<Text>()->GetText(), T("Tutorial/Continue"));
    act(c.how);
    Step(2);
    // The check covers the closing alone; which screen follows is left open.
    EXPECT_NE(Menus::CurrentMenu, c.screen) << "closed once finished";
  }
}

// The wave results hurry on a touch anywhere, the panel included, and once finished a touch
// continues, unless Retry stands beside Continue and the choice is the player's.
TEST_F(ResultsTest, ATouchOnTheWaveResultsPanelHurriesAndOnceFinishedContinuesUnlessRetryShows) {
  const Vector2 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f);
  for (bool lostCampaign : {false, true}) {
    SCOPED_TRACE(lostCampaign ? "lost campaign wave" : "won arcade wave");
    Menus::HideAllMenus();
    GameSettings::GameMode = lostCampaign ? e_GameMode::Campaign : e_GameMode::Arcade;
    FlyWave(3, {.hits = 400, .critHits = 30, .kills = 5}, /*shotDown=*/lostCampaign);
    MenuWaveResults::Show();
    MenuWaveResults& s = Wave();
    Step(5);
    m_input->ClickMouse(centre);
    Step();
    EXPECT_TRUE(MenuWaveResults::QuickFinish) << "the panel hurries";
    StepUntil([] { return MenuWaveResults::Finished; }, 600);
    ASSERT_TRUE(MenuWaveResults::Finished);
    // The click that hurried must not also count as the one that continues, even though the
    // sequence has ended since.
    EXPECT_EQ(Menus::CurrentMenu, M::WaveResults);
    // The hint promises that a touch continues, so it must be missing exactly where a touch does
    // not, beside Retry.
    EXPECT_EQ(Shown(s.m_continueHint), !lostCampaign);
    m_input->ClickMouse(centre);
    Step(2);
    EXPECT_EQ(Menus::CurrentMenu == M::WaveResults, lostCampaign);
    Player::Health(GameSettings::PlayerHP);
  }
}

// Shot down in wave 5 of a campaign: Continue has moved the wave number on before the game
// results count, so they and the stored best score say 5, the wave the game was lost in.
TEST_F(ResultsTest, AfterALostCampaignTheWavesSurvivedEqualTheWaveTheGameWasLostIn) {
  GameSettings::GameMode = e_GameMode::Campaign;
  FlyWave(5, {.hits = 10, .kills = 2}, /*shotDown=*/true);
  RunWaveResults();
  // Continue raises the wave number from 5 to 6, and the results take one off again: 6 - 1 = 5.
  Wave().Button_Continue();
  ASSERT_EQ(Menus::CurrentMenu, M::GameResults);
  StepUntil([] { return MenuGameResults::Finished; }, 2000);
  EXPECT_EQ(ValueOf(MenuGameResults::Instance()->m_wavesSurvivedSpinner), 5);
  const std::optional<Scorecard::BestScore> best =
      Scorecard::LoadScore(e_GameMode::Campaign, GameSettings::Difficulty());
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->wave, 5);
}

// --- Competitive results --------------------------------------------------------------------------

TEST_F(ResultsTest, CompetitiveResultsLabelTheRowsAndCountTheMatchIntoTheFinalScore) {
  GameSettings::GameMode = e_GameMode::Competitive;
  Scorecard::TotalHits(1200);
  Scorecard::TotalCritHits(7);
  Scorecard::TotalKills(3);
  const int scoreBefore = Scorecard::TotalScore();
  MenuCompetitiveResults::Show();
  MenuCompetitiveResults& s = *MenuCompetitiveResults::Instance();
  EXPECT_EQ(Menus::CurrentMenu, M::CompetitiveResults);
  // Finds a label by its path below the screen. A missing row gives "<missing>", so the test fails
  // with a readable difference and does not crash on a null pointer.
  auto row = [&](const char* name) {
    Transform* t = s.GetTransform().Find(std::string(MenuCompetitiveResults::c_LabelPath) + name);
    return t ? t->GetGameObject().GetComponent<Text>()->GetText() : std::string("<missing>");
  };
  // The labels carry the plain number of hits with a thousands separator, while the spinner beside
  // them counts the points they are worth.
  EXPECT_EQ(row("Hits"), "(1,200) " + T("GameResults/TotalHits"));
  EXPECT_EQ(row("Critical Hits"), "(7) " + T("GameResults/TotalCritHits"));
  EXPECT_EQ(row("Planes Destroyed"), "(3) " + T("GameResults/PlanesDestroyed"));
  EXPECT_EQ(row("Time Bonus"),
            "(" + std::to_string(static_cast<int>(Competitive::BonusTime())) + ") " + T("GameResults/TimeBonus"));

  // A touch during the hits makes that count jump too.
  StepUntil([&] { return ValueOf(s.m_hitsSpinner) > 0; });
  const int hits = 1200 * GameSettings::PointsPerHit();
  ASSERT_LT(ValueOf(s.m_hitsSpinner), hits);
  // Here the running count jumps too, within one frame, whereas on the game results it keeps its
  // pace and the later ones jump.
  s.MenuTouched();
  Step();
  EXPECT_EQ(ValueOf(s.m_hitsSpinner), hits);

  StepUntil([] { return MenuCompetitiveResults::Finished; }, 2000);
  ASSERT_TRUE(MenuCompetitiveResults::Finished);
  const int timeBonus = Competitive::CalculateTimeBonus();
  const int total = timeBonus + hits + 7 * GameSettings::PointsPerCritHit() + 3 * Competitive::PointsPerKill();
  EXPECT_EQ(ValueOf(s.m_finalScoreSpinner), total);
  // The final score line sums the whole match, but the stored total grows by the time bonus alone.
  // The best score checked next includes it, which shows that it was added before the saving.
  EXPECT_EQ(Scorecard::TotalScore(), scoreBefore + timeBonus) << "the time bonus, once, before saving";
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Competitive, GameSettings::Difficulty()), Scorecard::TotalScore());
}

// --- Keys and pads ---------------------------------------------------------------------------------

// Escape or pad B is "back" outside combat, but the results are the game flow's screens: the flow
// waits for them and acts on what their buttons chose, so back must not leave them (a wave's
// results replaced by the main menu left BetweenWaves and its waiting flow behind).
TEST_F(ResultsTest, EscapeOrPadBOutsideCombatNeverLeavesAResultsScreen) {
  struct Case {
    const char* name;
    M screen;
    bool pad;
  };
  const Case cases[] = {{"wave results, Escape", M::WaveResults, false},
                        {"wave results, pad B", M::WaveResults, true},
                        {"game results, Escape", M::GameResults, false},
                        {"competitive results, pad B", M::CompetitiveResults, true}};
  const int pad = m_input->ConnectGamepad();
  auto back = [&](bool usePad) {
    if (usePad) {
      m_input->SetGamepadButton(pad, GamepadButton::East, true);
      Step();
      m_input->SetGamepadButton(pad, GamepadButton::East, false);
    } else {
      m_input->TapKey("Escape");
    }
    Step(2);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menus::HideAllMenus();
    // The menu remembered from the row before is cleared, so going back cannot be decided by what
    // an earlier row left.
    Menus::PreviousMenu = M::none;
    m_states.clear();
    e_GameState during = e_GameState::GameOver;
    // Starts out as the game results' check, and the other two branches replace it. None of these
    // lambdas captures anything, so each converts to the same function pointer type.
    bool (*finished)() = [] { return MenuGameResults::Finished; };
    if (c.screen == M::WaveResults) {
      GameSettings::GameMode = e_GameMode::Arcade;
      FlyWave(3, {.hits = 40, .kills = 2});
      // Written directly to set the scene. The change to BetweenWaves goes through State, because
      // its entry action is what opens the screen.
      m_gameState->m_gameState = e_GameState::WaveComplete;
      GameState::State(e_GameState::BetweenWaves);  // its entry action opens the results
      during = e_GameState::BetweenWaves;
      finished = [] { return MenuWaveResults::Finished; };
    } else if (c.screen == M::GameResults) {
      m_gameState->m_gameState = e_GameState::GameOver;
      MenuGameResults::Show();
    } else {
      GameSettings::GameMode = e_GameMode::Competitive;
      m_gameState->m_gameState = e_GameState::GameOver;
      MenuCompetitiveResults::Show();
      finished = [] { return MenuCompetitiveResults::Finished; };
    }
    ASSERT_EQ(Menus::CurrentMenu, c.screen);
    Step(10);
    back(c.pad);
    EXPECT_EQ(Menus::CurrentMenu, c.screen) << "while counting";
    StepUntil(finished, 3000);
    EXPECT_TRUE(finished()) << "the sequence ran on";
    back(c.pad);
    EXPECT_EQ(Menus::CurrentMenu, c.screen) << "once finished";
    EXPECT_EQ(GameState::State(), during);
    // For the two end-of-game screens the state was written directly, so nothing was recorded. For
    // the wave results the record holds the one change made above. Any further entry would mean
    // that going back had moved the game.
    EXPECT_TRUE(m_states.empty() || m_states == std::vector<e_GameState>{during});
  }
}

// The hurry backdrop covers the whole screen and is the only control while the results count, so
// the keyboard and pad start on it; once Continue shows, Return or pad A must reach Continue.
TEST_F(ResultsTest, OnceContinueShowsReturnOrPadAContinuesTheGame) {
  struct Case {
    const char* name;
    bool pad;
    bool navigateFirst;  // moved onto the backdrop and hurried before the end
    e_GameMode mode;
    bool shotDown;
    M after;
  };
  const Case cases[] = {
      {"keys, hurried first", false, true, e_GameMode::Arcade, false, M::none},
      {"pad, hurried first", true, true, e_GameMode::Arcade, false, M::none},
      {"keys, no key before the end", false, false, e_GameMode::Arcade, false, M::none},
      {"keys, a lost campaign wave with Retry beside Continue", false, true, e_GameMode::Campaign, true,
       M::GameResults},
  };
  const int pad = m_input->ConnectGamepad();
  auto press = [&](bool usePad, GamepadButton button, const char* key) {
    if (usePad) {
      m_input->SetGamepadButton(pad, button, true);
      Step();
      m_input->SetGamepadButton(pad, button, false);
    } else {
      m_input->TapKey(key);
    }
    Step();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menus::HideAllMenus();
    GameSettings::GameMode = c.mode;
    Player::Health(GameSettings::PlayerHP);
    FlyWave(3, {.hits = 40, .kills = 2}, c.shotDown);
    MenuWaveResults::Show();
    Step(10);
    if (c.navigateFirst) {
      // The arrow key puts the selection on the backdrop and Return then presses it. This leaves
      // the selection on the backdrop, from where it has to move when Continue appears.
      press(c.pad, GamepadButton::DpadDown, "DownArrow");
      press(c.pad, GamepadButton::South, "Return");
      EXPECT_TRUE(MenuWaveResults::QuickFinish) << "the backdrop hurries";
    }
    StepUntil([] { return MenuWaveResults::Finished; }, 3000);
    ASSERT_TRUE(MenuWaveResults::Finished);
    // Holds for all rows: after the backdrop was used, with no key pressed at all, and with Retry
    // beside Continue.
    EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject(), Wave().m_continueButton.Get());
    press(c.pad, GamepadButton::South, "Return");
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 4) << "Continue moved the game on";
    EXPECT_EQ(Menus::CurrentMenu, c.after);
    MenuGameResults::Hide();
    Step();
  }
}

// --- The whole road after being shot down ----------------------------------------------------------

TEST_F(ResultsTest, AGameLostInWaveFiveWalksTheResultsScreensBackToTheMainMenu) {
  for (e_GameMode mode : {e_GameMode::Arcade, e_GameMode::Campaign}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameSettings::GameMode = mode;
    m_states.clear();
    FlyWave(5, {.hits = 30, .critHits = 4, .kills = 3});
    // Saved while the player still has shields, before the loss. The arcade turn can then show
    // that this save is removed and the campaign turn that it is kept.
    ASSERT_TRUE(SaveGame::Save().ok);  // as the results of wave 4 left it
    m_gameState->m_gameState = e_GameState::InCombat;
    // The shields are emptied before the state changes, so the flow that starts with GameOver
    // already finds the player shot down.
    Player::Health(0);
    GameState::State(e_GameState::GameOver);  // the end-game flow starts

    StepUntil([] { return Menus::CurrentMenu == M::WaveResults; }, 400);
    ASSERT_EQ(Menus::CurrentMenu, M::WaveResults);
    StepUntil([] { return MenuWaveResults::Finished; }, 2000);
    ASSERT_TRUE(MenuWaveResults::Finished);
    EXPECT_EQ(Shown(Wave().m_retryButton), mode == e_GameMode::Campaign);
    Wave().Button_Continue();

    StepUntil([] { return Menus::CurrentMenu == M::GameResults; }, 10);
    ASSERT_EQ(Menus::CurrentMenu, M::GameResults);
    MenuGameResults& results = *MenuGameResults::Instance();
    StepUntil([] { return MenuGameResults::Finished; }, 2000);
    ASSERT_TRUE(MenuGameResults::Finished);
    EXPECT_EQ(ValueOf(results.m_wavesSurvivedSpinner), 5) << "the wave the game was lost in";
    EXPECT_EQ(ValueOf(results.m_hitsSpinner), 30) << "counted once, though the flow asked for the screen too";
    // Expected in both turns, since best scores are kept for each mode: the arcade score does not
    // stand in the way of the campaign one.
    EXPECT_EQ(TextOf(results.m_personalBestText), T("GameResults/PersonalBest"));

    results.MenuTouched();
    StepUntil([this] { return WasEver(e_GameState::MainMenu); }, 1500);
    EXPECT_TRUE(WasEver(e_GameState::MainMenu));
    EXPECT_EQ(SaveGame::Exists(mode), mode == e_GameMode::Campaign) << "a lost campaign may be continued later";
    // The campaign turn again expects exactly 30 hits, so the arcade totals must not carry over
    // into it.
    Scorecard::Reset();
  }
}

TEST_F(ResultsTest, ARetryAfterALostCampaignWaveResumesTheGameWithoutTheGameResults) {
  GameSettings::GameMode = e_GameMode::Campaign;
  FlyWave(3, {.hits = 8, .kills = 1});
  m_gameState->m_gameState = e_GameState::InCombat;
  Player::Health(0);
  GameState::State(e_GameState::GameOver);
  StepUntil([] { return MenuWaveResults::Finished; }, 2000);
  ASSERT_TRUE(MenuWaveResults::Finished);
  Wave().Button_Retry();
  EXPECT_TRUE(WasEver(e_GameState::GameContinuing));
  // Two more seconds give the end-game flow, which was waiting behind the wave results, time to go
  // on to the game results or the main menu if Retry had not called it off.
  Step(100);
  EXPECT_NE(Menus::CurrentMenu, M::GameResults);
  EXPECT_FALSE(WasEver(e_GameState::MainMenu));
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 3);
}

}  // namespace
