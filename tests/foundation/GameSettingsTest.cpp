// GameSettings: the stored settings round trip with their defaults, a save that is one write of
// the whole set, an unreadable entry that keeps only its own default, sensitivities of 0 or
// less, the mode flags (tournament edition included) and the tuning getters by game mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScratchDataFolder.h"
#include "combat/Campaign.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Checks how GameSettings moves values between its fields, its statics and the PlainStore, and how
// its getters depend on the game mode. Launch imitates a program start by destroying the old
// settings object, resetting the static settings and loading again, so a test stores or saves
// something, launches and compares. The table from Entries describes one good value and the
// default for each stored key, and serves both the default test and the damage test. Game mode,
// music and tips are static, so TearDown puts them back for the next test.
class GameSettingsTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    StandIns::Clear();
  }
  void TearDown() override {
    GameSettings::GameMode = e_GameMode::Arcade;
    GameSettings::PlayMusic = true;
    GameSettings::s_showTips = true;
    StandIns::Clear();
  }

  // A GameSettings as a new launch finds it: made now, settings loaded from the store.
  static GameSettings& Launch() {
    // Gathered into a list first and destroyed afterwards, so the search is finished before
    // objects start to disappear.
    std::vector<GameSettings*> old;
    GameObject::FindObjectsOfType<GameSettings>(old, true);
    // Destroyed at once, not at the end of a frame: Instance() a few lines down must not find the
    // old object. References returned by an earlier Launch are dead from here on.
    for (GameSettings* settings : old) Object::DestroyImmediate(&settings->GetGameObject());
    // These two are static and survive the destroyed object. Without the reset, a value left by
    // the previous launch could pass for one loaded from the store.
    GameSettings::PlayMusic = true;
    GameSettings::s_showTips = true;
    GameSettings* settings = GameSettings::Instance();
    GameSettings::LoadSettings();
    return *settings;
  }

  // Lives as long as the fixture, so entries stored by one test are not found by the next.
  test::ScratchDataFolder m_data;
};

// One stored entry: how to store a good value, and whether the loaded settings show it or the
// default.
struct Entry {
  // The name in the store, also used to pair an entry with its damage and to label failures.
  const char* key;
  // Writes a value of the right type and inside the range, as a healthy store would hold it.
  std::function<void(PlainStore&)> store;
  // Takes the settings object, but the entries for music and tips ignore it and read the statics.
  std::function<bool(const GameSettings&)> hasStored;
  std::function<bool(const GameSettings&)> hasDefault;
};

// The stored values are chosen apart from the fixed defaults, so a value that loaded and a value
// that fell back cannot look the same: Volume is 0.4 when stored and 1.0 by default. A setting
// added to the loader needs a row here to be covered by the default and damage tests.
std::vector<Entry> Entries() {
  using G = const GameSettings&;
  // Enums are stored as plain integers, for example 2 for Mouse, 2 for the right fire button and 0
  // for showing adverts. Reordering an enum would therefore change the meaning of settings players
  // already have. The floats are compared exactly, so the store must give back the same value it
  // was given.
  return {
      {"Volume", [](PlainStore& s) { s.SetFloat("Volume", 0.4f); }, [](G g) { return g.m_volume == 0.4f; },
       [](G g) { return g.m_volume == 1.0f; }},
      {"TouchSensitivity", [](PlainStore& s) { s.SetFloat("TouchSensitivity", 0.3f); },
       [](G g) { return g.m_touchSensitivity == 0.3f; }, [](G g) { return g.m_touchSensitivity == 0.15f; }},
      {"MouseSensitivity", [](PlainStore& s) { s.SetFloat("MouseSensitivity", 2.5f); },
       [](G g) { return g.m_mouseSensitivity == 2.5f; }, [](G g) { return g.m_mouseSensitivity == 1.0f; }},
      {"InvertHor", [](PlainStore& s) { s.SetBool("InvertHor", true); }, [](G g) { return g.m_invertHor; },
       [](G g) { return !g.m_invertHor; }},
      {"InvertVer", [](PlainStore& s) { s.SetBool("InvertVer", true); }, [](G g) { return g.m_invertVer; },
       [](G g) { return !g.m_invertVer; }},
      {"ShowAds", [](PlainStore& s) { s.SetInt("ShowAds", 0); },
       [](G g) { return g.m_showAds == Adverts::e_showVideoAds::Yes; },
       [](G g) { return g.m_showAds == Adverts::e_showVideoAds::Ask; }},
      // The default input mode is the device's.
      {"InputMode", [](PlainStore& s) { s.SetInt("InputMode", 2); },
       [](G g) { return g.m_inputMode == e_inputMode::Mouse; },
       [](G g) { return g.m_inputMode == InputMode::DefaultInputMode(); }},
      {"MouseButtonFires", [](PlainStore& s) { s.SetBool("MouseButtonFires", false); },
       [](G g) { return !g.m_mouseButtonFires; }, [](G g) { return g.m_mouseButtonFires; }},
      {"PlayMusic", [](PlainStore& s) { s.SetBool("PlayMusic", false); }, [](G) { return !GameSettings::PlayMusic; },
       [](G) { return GameSettings::PlayMusic; }},
      {"FireButtons", [](PlainStore& s) { s.SetInt("FireButtons", 2); },
       [](G g) { return g.m_fireButtons == HUD::e_FireButtons::Right; },
       [](G g) { return g.m_fireButtons == HUD::e_FireButtons::Both; }},
      {"PowerupButtons", [](PlainStore& s) { s.SetInt("PowerupButtons", 3); },
       [](G g) { return g.m_powerupButtonPos == HUD::e_PowerupButtonPosition::Right; },
       [](G g) { return g.m_powerupButtonPos == HUD::e_PowerupButtonPosition::Bottom; }},
      {"AimAssistMode", [](PlainStore& s) { s.SetInt("AimAssistMode", 2); }, [](G g) { return g.m_aimAssist == 2; },
       [](G g) { return g.m_aimAssist == 0; }},
      {"Quality", [](PlainStore& s) { s.SetInt("Quality", 2); },
       [](G g) { return g.m_quality == Hardware::e_quality::high; },
       [](G g) { return g.m_quality == Hardware::e_quality::medium; }},
      {"PracticePlaneFreq", [](PlainStore& s) { s.SetFloat("PracticePlaneFreq", 4.0f); },
       [](G g) { return g.m_practicePlaneFreq == 4.0f; }, [](G g) { return g.m_practicePlaneFreq == 10.0f; }},
      {"PracticePlaneSpeed", [](PlainStore& s) { s.SetFloat("PracticePlaneSpeed", 1.5f); },
       [](G g) { return g.m_practicePlaneSpeedMult == 1.5f; }, [](G g) { return g.m_practicePlaneSpeedMult == 1.0f; }},
      {"PracticePlaneArmor", [](PlainStore& s) { s.SetFloat("PracticePlaneArmor", 0.5f); },
       [](G g) { return g.m_practicePlaneArmorMult == 0.5f; }, [](G g) { return g.m_practicePlaneArmorMult == 1.0f; }},
      {"PracticeSkipPlanes",
       [](PlainStore& s) {
         s.SetStringList("PracticeSkipPlanes", {"Zero", "V1"});
       },
       [](G g) {
         // Vector equality also compares order, so the names must come back in the order they were
         // stored.
         return g.m_practiceSkipPlanes == std::vector<std::string>{"Zero", "V1"};
       },
       [](G g) { return g.m_practiceSkipPlanes.empty(); }},
      {"ShowTips", [](PlainStore& s) { s.SetBool("ShowTips", false); }, [](G) { return !GameSettings::s_showTips; },
       [](G) { return GameSettings::s_showTips; }},
  };
}

TEST_F(GameSettingsTest, WithNothingStoredEverySettingHasItsDefault) {
  const GameSettings& settings = Launch();
  // The key is printed on failure, since one EXPECT serves the whole table.
  for (const Entry& entry : Entries()) EXPECT_TRUE(entry.hasDefault(settings)) << entry.key;
}

TEST_F(GameSettingsTest, SavedSettingsLoadBackAtTheNextLaunchAndTheDefaultInputModeIsStoredThen) {
  GameSettings& first = Launch();
  // Launching has loaded the settings but must not have written the input mode; that is left to
  // the first save.
  EXPECT_FALSE(PlainStore::Instance().Has("InputMode"));
  ASSERT_TRUE(GameSettings::SaveSettings());
  EXPECT_EQ(PlainStore::Instance().GetInt("InputMode"), static_cast<int>(InputMode::DefaultInputMode()))
      << "the device's default is stored by the first save";

  // The values from here on differ from the fixed defaults, for example 0.25 against 1.0 for the
  // volume, so the checks after the next launch cannot pass on defaults alone.
  first.m_volume = 0.25f;
  first.m_touchSensitivity = 0.4f;
  first.m_mouseSensitivity = 3.0f;
  first.m_showAds = Adverts::e_showVideoAds::No;
  first.m_inputMode = e_inputMode::Gyro;
  first.m_mouseButtonFires = false;
  first.m_invertHor = true;
  first.m_invertVer = true;
  GameSettings::PlayMusic = false;
  first.m_fireButtons = HUD::e_FireButtons::Left;
  first.m_powerupButtonPos = HUD::e_PowerupButtonPosition::Side;
  first.m_aimAssist = static_cast<int>(HUD::e_AimAssist::Always);
  GameSettings::s_showTips = false;
  ASSERT_TRUE(GameSettings::SaveSettings());
  // Compared as a whole, so an entry added to or dropped from the save fails here, and the names
  // must be in the alphabetical order Keys() gives them. Quality and the practice entries are
  // loaded by GameSettings but are absent from its save.
  const std::vector<std::string> saved = {"AimAssistMode",  "FireButtons",      "InputMode",        "InvertHor",
                                          "InvertVer",      "MouseButtonFires", "MouseSensitivity", "PlayMusic",
                                          "PowerupButtons", "ShowAds",          "ShowTips",         "TouchSensitivity",
                                          "Volume"};
  EXPECT_EQ(PlainStore::Instance().Keys(), saved) << "the other entries have writers of their own";

  // This destroys the object behind first, so only next may be used from here on.
  const GameSettings& next = Launch();
  EXPECT_EQ(next.m_volume, 0.25f);
  EXPECT_EQ(next.m_touchSensitivity, 0.4f);
  EXPECT_EQ(next.m_mouseSensitivity, 3.0f);
  EXPECT_EQ(next.m_showAds, Adverts::e_showVideoAds::No);
  EXPECT_EQ(next.m_inputMode, e_inputMode::Gyro);
  EXPECT_FALSE(next.m_mouseButtonFires);
  EXPECT_TRUE(next.m_invertHor);
  EXPECT_TRUE(next.m_invertVer);
  EXPECT_FALSE(GameSettings::PlayMusic);
  EXPECT_EQ(next.m_fireButtons, HUD::e_FireButtons::Left);
  EXPECT_EQ(next.m_powerupButtonPos, HUD::e_PowerupButtonPosition::Side);
  EXPECT_EQ(next.m_aimAssist, static_cast<int>(HUD::e_AimAssist::Always));
  EXPECT_FALSE(GameSettings::s_showTips);
}

// A save is one write of the whole set: wherever a crash or a full disk stops the writing, the
// stored settings are the old set or the new one, never a mix; and saving costs one rewrite of
// the preference file (a first launch saves once), or none when nothing changed.
TEST_F(GameSettingsTest, ASaveIsOneWriteAndLeavesTheOldSetOrTheNewNeverAMix) {
  // Three settings stand for the whole set: a float field, a boolean field and a static boolean.
  struct Set {
    float volume;
    bool invertVer;
    bool showTips;
  };
  // The two sets differ in all three values, so a half-written store matches neither of them.
  const Set before{0.3f, false, true}, after{0.9f, true, false};
  auto apply = [](GameSettings& g, const Set& set) {
    g.m_volume = set.volume;
    g.m_invertVer = set.invertVer;
    GameSettings::s_showTips = set.showTips;
  };
  // Takes the store as a parameter, so the same comparison serves the copy in memory and the one
  // read back from disk.
  auto stored = [](const PlainStore& store, const Set& set) {
    return store.GetFloat("Volume") == set.volume && store.GetBool("InvertVer") == set.invertVer &&
           store.GetBool("ShowTips") == set.showTips;
  };

  GameSettings& settings = Launch();
  apply(settings, before);
  // Launching may already have written something, so writes are counted from here and not from
  // zero.
  const std::size_t writes = PlainStore::Instance().FileWrites();
  ASSERT_TRUE(GameSettings::SaveSettings());
  EXPECT_EQ(PlainStore::Instance().FileWrites(), writes + 1) << "one write for thirteen entries";
  ASSERT_TRUE(GameSettings::SaveSettings());
  EXPECT_EQ(PlainStore::Instance().FileWrites(), writes + 1) << "an unchanged set is not written again";

  // The crash comes after 0, 1 or 2 further writes have gone through.
  for (int writesFirst = 0; writesFirst < 3; ++writesFirst) {
    SCOPED_TRACE(writesFirst);
    // Puts the old set back before each round. In the first round it is stored already, so this
    // save writes nothing; later rounds have to undo the new set left by a successful save.
    apply(settings, before);
    ASSERT_TRUE(GameSettings::SaveSettings());
    apply(settings, after);
    // With 0 the very first write is stopped just before the rename and the save fails. With 1 or
    // 2 the single write a save needs goes through; a save split into several writes would be cut
    // in the middle at 1 and leave a mix.
    AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::BeforeRename, writesFirst);
    const bool saved = static_cast<bool>(GameSettings::SaveSettings());
    // Disarmed before anything else, because in the rounds where the save succeeded the failure is
    // still waiting for a later write.
    AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::None);
    // A second store opened on the same file shows what a new launch would read, whatever the
    // running instance holds in memory.
    const PlainStore onDisk(PlainStore::Instance().FilePath());
    EXPECT_TRUE(stored(onDisk, saved ? after : before));
    // After a failed save the store in memory must also be back at the old set, or a later read
    // would return values that never reached the disk.
    EXPECT_TRUE(stored(PlainStore::Instance(), saved ? after : before));
    EXPECT_EQ(saved, writesFirst > 0);
  }
}

TEST_F(GameSettingsTest, AnUnreadableEntryKeepsItsDefaultAndTheEntriesAfterItStillLoad) {
  struct Corruption {
    const char* key;
    std::function<void(PlainStore&)> damage;
  };
  // The damage comes in three kinds: a value of the wrong type, such as text for a float or a
  // float for an integer; a number below the range, as -1; and a number past its end, as 3 for
  // Quality, where 2 is the highest setting used above. A single text where a list is expected
  // counts as a wrong type.
  const Corruption corruptions[] = {
      {"Volume", [](PlainStore& s) { s.SetString("Volume", "loud"); }},
      {"ShowAds", [](PlainStore& s) { s.SetInt("ShowAds", -1); }},
      {"InputMode", [](PlainStore& s) { s.SetInt("InputMode", 7); }},
      {"PlayMusic", [](PlainStore& s) { s.SetString("PlayMusic", "yes"); }},
      {"FireButtons", [](PlainStore& s) { s.SetInt("FireButtons", 4); }},  // Count is no choice
      {"AimAssistMode", [](PlainStore& s) { s.SetFloat("AimAssistMode", 1.0f); }},
      {"Quality", [](PlainStore& s) { s.SetInt("Quality", 3); }},
      {"PracticeSkipPlanes", [](PlainStore& s) { s.SetString("PracticeSkipPlanes", "Zero"); }},
  };
  for (const Corruption& corruption : corruptions) {
    SCOPED_TRACE(corruption.key);
    PlainStore& store = PlainStore::Instance();
    // Clears what the previous round stored, so a damaged value cannot carry over.
    ASSERT_TRUE(store.DeleteAll());
    // The good values go in first and the damage then overwrites one of them; the other way round
    // the good value would repair it.
    for (const Entry& entry : Entries()) entry.store(store);
    corruption.damage(store);
    // Opened just before the launch, so the warnings it holds come from loading.
    test::LogCapture log(LogType::Warning);

    const GameSettings& settings = Launch();

    for (const Entry& entry : Entries()) {
      // Converted to std::string because comparing two const char pointers would compare
      // addresses, not the names.
      const bool damaged = std::string(entry.key) == corruption.key;
      // One round checks both halves of the rule: the damaged key shows its default, and the
      // others show their stored values, including those after it in the table.
      EXPECT_TRUE(damaged ? entry.hasDefault(settings) : entry.hasStored(settings)) << entry.key;
    }
    // The quotes are part of the search, so a longer key that contains this name does not count.
    EXPECT_TRUE(log.Contains(std::string("\"") + corruption.key + "\"")) << "the damaged entry is named in the log";
  }
}

TEST_F(GameSettingsTest, AStoredVolumeIsTheListenersAndWithoutOneTheListenerKeepsItsOwn) {
  // No volume is stored yet. The field loads its default of 1.0, but that default must not be
  // pushed to the listener, which stays at 0.7.
  AudioListener::SetVolume(0.7f);
  Launch();
  EXPECT_EQ(AudioListener::Volume(), 0.7f);
  // Written straight to the store, so the listener can only learn of 0.4 through the launch that
  // follows.
  PlainStore::Instance().SetFloat("Volume", 0.4f);
  Launch();
  EXPECT_EQ(AudioListener::Volume(), 0.4f);
  // Changes the listener and the field together but not the store, which still holds 0.4 until the
  // settings are saved.
  GameSettings::SetVolume(0.9f);
  EXPECT_EQ(AudioListener::Volume(), 0.9f);
  EXPECT_EQ(GameSettings::Instance()->m_volume, 0.9f);
  EXPECT_EQ(PlainStore::Instance().GetFloat("Volume"), 0.4f) << "stored by the next SaveSettings only";
}

TEST_F(GameSettingsTest, ASensitivityOfZeroOrLessLoadsAsTheDefault) {
  // Both are readable floats, so the check for damaged entries does not catch them; the loader has
  // to reject them by value. Zero is included because it is the edge of the rule.
  for (float stored : {0.0f, -2.0f}) {
    PlainStore::Instance().SetFloat("TouchSensitivity", stored);
    PlainStore::Instance().SetFloat("MouseSensitivity", stored);
    const GameSettings& settings = Launch();
    EXPECT_EQ(settings.m_touchSensitivity, 0.15f) << stored;
    EXPECT_EQ(settings.m_mouseSensitivity, 1.0f) << stored;
  }
}

TEST_F(GameSettingsTest, SensitivityFollowsTheInputMode) {
  GameSettings& settings = Launch();
  settings.m_touchSensitivity = 0.2f;
  settings.m_mouseSensitivity = 1.7f;
  settings.m_gyroSensitivity = 2.5f;
  // Pointers to members let one loop check reading and writing for each mode. Gyro and Blaster
  // share a field, so the value written under Gyro is the one Blaster reads.
  const std::pair<e_inputMode, float GameSettings::*> cases[] = {
      {e_inputMode::Touch, &GameSettings::m_touchSensitivity},
      {e_inputMode::Mouse, &GameSettings::m_mouseSensitivity},
      {e_inputMode::Gyro, &GameSettings::m_gyroSensitivity},
      {e_inputMode::Blaster, &GameSettings::m_gyroSensitivity},
  };
  for (const auto& [mode, field] : cases) {
    settings.m_inputMode = mode;
    // Compared with the field as it is now, not with the starting value: by the time Blaster is
    // tried, the shared field already holds the 9 written under Gyro.
    EXPECT_EQ(GameSettings::Sensitivity(), settings.*field) << static_cast<int>(mode);
    // The form with an argument is the setter, and it must write the field of the current mode.
    GameSettings::Sensitivity(9.0f);
    EXPECT_EQ(settings.*field, 9.0f) << static_cast<int>(mode);
  }
}

TEST_F(GameSettingsTest, TheUserNameIsItsOwnEntry) {
  EXPECT_EQ(GameSettings::LoadUserName(), "");
  // Stored at once by its own call, without SaveSettings, whose list of keys does not include the
  // name.
  ASSERT_TRUE(GameSettings::SaveUserName("Pilot Officer Prune"));
  EXPECT_EQ(GameSettings::LoadUserName(), "Pilot Officer Prune");
}

TEST_F(GameSettingsTest, ModeFlagsFollowTheGameModeAndTheTournamentEditionIsAlwaysCompetitive) {
  // The flags are filled in by position in the table below, so a new one must be added at the same
  // place in each row.
  struct Case {
    e_GameMode mode;
    bool arcade, campaign, competitive, blitz, practice, tutorial, showWave;
  };
  // In each row one mode flag is true, while showWave is independent of it: waves are shown in
  // Arcade, Campaign and Tutorial and hidden in the other three.
  const Case cases[] = {
      {e_GameMode::Arcade, true, false, false, false, false, false, true},
      {e_GameMode::Campaign, false, true, false, false, false, false, true},
      {e_GameMode::Competitive, false, false, true, false, false, false, false},
      {e_GameMode::Tutorial, false, false, false, false, false, true, true},
      {e_GameMode::Blitz, false, false, false, true, false, false, false},
      {e_GameMode::Practice, false, false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    GameSettings::GameMode = c.mode;
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(GameSettings::ArcadeMode(), c.arcade);
    EXPECT_EQ(GameSettings::CampaignMode(), c.campaign);
    EXPECT_EQ(GameSettings::CompetitiveMode(), c.competitive);
    EXPECT_EQ(GameSettings::BlitzMode(), c.blitz);
    EXPECT_EQ(GameSettings::PracticeMode(), c.practice);
    EXPECT_EQ(GameSettings::TutorialMode(), c.tutorial);
    // Expected value derived from the two single flags, so the combined getter cannot drift away
    // from them.
    EXPECT_EQ(GameSettings::CompetitiveOrBlitzMode(), c.competitive || c.blitz);
    EXPECT_EQ(GameSettings::ShowWaveMode(), c.showWave);
  }

  // The loop ended in Practice, so finding Blitz afterwards proves that the setter changed the
  // mode.
  GameSettings::BlitzMode(true);
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Blitz) << "writing a flag selects its mode";

  // From here on the edition outweighs the mode: the same six modes are tried again, and each must
  // report competitive play and hide the wave.
  BuildInfo::SetSKU(BuildInfo::e_SKU::Vazuva);
  for (const Case& c : cases) {
    GameSettings::GameMode = c.mode;
    EXPECT_TRUE(GameSettings::CompetitiveMode()) << static_cast<int>(c.mode);
    EXPECT_FALSE(GameSettings::ShowWaveMode()) << static_cast<int>(c.mode);
  }
  // Arcade would normally score from the settings' own field; the 100 shows that the edition
  // switches scoring as well as the flags.
  GameSettings::GameMode = e_GameMode::Arcade;
  EXPECT_EQ(GameSettings::PointsPerCritHit(), 100) << "the tournament edition scores by the match rules";
}

TEST_F(GameSettingsTest, PerWaveRulesAreArcadeConstantsInArcadeAndCampaignValuesInEveryOtherMode) {
  // Integer and float getters are both read as double, so one table can hold them.
  struct Getter {
    const char* name;
    std::function<double()> read;
    double arcade;
    double campaign;
  };
  // The two columns differ in all rows but MaxPowerupSlots, which is 6 in both, so that row cannot
  // show which source was used; the others can.
  const Getter getters[] = {
      {"WaveMaxDifficulty", [] { return GameSettings::WaveMaxDifficulty(); }, 25.0, 50.0},
      {"MaxPowerupSlots", [] { return GameSettings::MaxPowerupSlots(); }, 6, 6},
      {"AddPowerupEvery", [] { return GameSettings::AddPowerupEvery(); }, 2, 4},
      {"WavesAddPlaneEveryWave", [] { return GameSettings::WavesAddPlaneEveryWave(); }, 8, 6},
      {"AddDronesPerWave", [] { return GameSettings::AddDronesPerWave(); }, 5, 3},
      {"AddBombersPerWave", [] { return GameSettings::AddBombersPerWave(); }, 3, 2},
      {"HealthIncreasePerWave", [] { return GameSettings::HealthIncreasePerWave(); }, 0.25, 0.05},
  };
  for (e_GameMode mode : {e_GameMode::Arcade, e_GameMode::Campaign, e_GameMode::Competitive, e_GameMode::Tutorial,
                          e_GameMode::Blitz, e_GameMode::Practice}) {
    GameSettings::GameMode = mode;
    for (const Getter& getter : getters) {
      // Arcade is the exception and everything else reads the campaign column, including the
      // competitive, blitz and practice modes.
      const double expected = mode == e_GameMode::Arcade ? getter.arcade : getter.campaign;
      // A tolerance is needed because a float such as 0.05 widened to double differs from the
      // double 0.05 by a little under 1e-9.
      EXPECT_NEAR(getter.read(), expected, 1e-6) << getter.name << " in mode " << static_cast<int>(mode);
    }
  }
}

TEST_F(GameSettingsTest, ScoringUsesTheMatchValuesInCompetitiveAndBlitzGamesOnly) {
  GameSettings& settings = Launch();
  // Chosen apart from the match values 1 and 100, so the result tells whether the field or the
  // match rule was read.
  settings.m_pointsPerHit = 3;
  settings.m_pointsPerCritHit = 7;
  // Each mode is paired with its points for a normal and a critical hit, in that order.
  const std::pair<e_GameMode, std::pair<int, int>> cases[] = {
      {e_GameMode::Arcade, {3, 7}},        {e_GameMode::Campaign, {3, 7}}, {e_GameMode::Practice, {3, 7}},
      {e_GameMode::Competitive, {1, 100}}, {e_GameMode::Blitz, {1, 100}},
  };
  for (const auto& [mode, points] : cases) {
    GameSettings::GameMode = mode;
    EXPECT_EQ(GameSettings::PointsPerHit(), points.first) << static_cast<int>(mode);
    EXPECT_EQ(GameSettings::PointsPerCritHit(), points.second) << static_cast<int>(mode);
  }
}

TEST_F(GameSettingsTest, ASecondCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  GameSettings* first = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
  // Kept as an object and not as a component, because the object is what has to be removed when
  // the second copy finds the first one in place.
  GameObject* secondObject = GameObject::Create("GameSettings");
  secondObject->AddComponent<GameSettings>();
  EXPECT_EQ(GameSettings::Instance(), first);
  // Only the request is checked: the removal itself is deferred, so the object can still be asked
  // about it here.
  EXPECT_TRUE(secondObject->IsDestroyRequested());
  // Being in this scene is what carries the first copy through scene loads, so the test checks the
  // place instead of loading a scene.
  EXPECT_EQ(first->GetGameObject().GetScene(), &SceneManager::Current().DontDestroyOnLoadScene());
  EXPECT_TRUE(GameSettings::EncryptedSaveSettings.encrypt);
  EXPECT_FALSE(GameSettings::PlainSaveSettings.encrypt);
}

}  // namespace
