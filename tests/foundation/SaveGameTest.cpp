// SaveGame: a saved game read back whole; merging with the tags others keep in the file (the
// war bonds, the high-score mark); files of older builds without "PowerupsUsed" and
// "PowerupLevels"; a damaged or incomplete file that changes nothing; the next wave to play;
// the campaign's power-up stock for practice games; deleting that keeps the war bonds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ScratchDataFolder.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/SaveGame.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Eight entries, the same length as the power-up lists in PlayAGame. It stands for an empty stock,
// for levels not raised and for power-ups not used.
const std::vector<int> c_Zeros(8, 0);

// The save settings, the game mode and the player and score values are static state, so the
// fixture sets the first two up for each test and puts them back. The tests fill the rest through
// PlayAGame and PlayAnotherGame.
class SaveGameTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    // Both values are read before Instance() can wake the settings object and replace them, so
    // TearDown restores what was there before the test.
    m_savedSettings = GameSettings::EncryptedSaveSettings;
    m_savedMode = GameSettings::GameMode;
    // The settings object builds its storage settings when it wakes; the test's come after.
    GameSettings::Instance();
    GameSettings::EncryptedSaveSettings = StorageSettings::Encrypted("0123456789abcdef");
  }
  // Several tests change the password or the mode halfway through. Restoring here covers those
  // that stop at a failed assertion as well.
  void TearDown() override {
    GameSettings::EncryptedSaveSettings = m_savedSettings;
    GameSettings::GameMode = m_savedMode;
  }

  // A game in progress with a distinct value in every saved field.
  static void PlayAGame() {
    // Each value differs from the one PlayAnotherGame sets, so a field that a load leaves out
    // shows. The float 321.5 has an exact binary form, which lets the tests compare it with plain
    // equality.
    Player::LastCompletedWave(6);
    Scorecard::GameTime(321.5f);
    Player::PowerupLevels({0, 1, 2, 3, 4, 5, 6, 7});
    Player::Health(3);
    Scorecard::TotalScore(12345);
    Scorecard::TotalHits(456);
    Scorecard::TotalCritHits(78);
    Scorecard::TotalKills(90);
    Scorecard::TotalSpecialKills(2);
    Scorecard::PowerupsUsed({0, 2, 0, 1, 0, 0, 3, 0});
    GameSettings::Difficulty(3);
    Player::FailedAttempts(1);
    Player::PowerupCounts({0, 5, 4, 3, 2, 1, 0, 9});
  }

  // Another game, so that a load can be seen to change every field (or none).
  static void PlayAnotherGame() {
    Player::LastCompletedWave(1);
    Scorecard::GameTime(1.0f);
    Player::PowerupLevels(c_Zeros);
    Player::Health(5);
    Scorecard::TotalScore(1);
    Scorecard::TotalHits(1);
    Scorecard::TotalCritHits(1);
    Scorecard::TotalKills(1);
    Scorecard::TotalSpecialKills(1);
    Scorecard::PowerupsUsed(c_Zeros);
    GameSettings::Difficulty(1);
    Player::FailedAttempts(0);
    Player::PowerupCounts(c_Zeros);
  }

  // Called after a refused load. Any value from the file that slipped into memory before the
  // refusal would differ from what PlayAnotherGame set.
  static void ExpectAnotherGame() {
    EXPECT_EQ(Player::LastCompletedWave(), 1);
    EXPECT_EQ(Scorecard::GameTime(), 1.0f);
    EXPECT_EQ(Player::PowerupLevels(), c_Zeros);
    EXPECT_EQ(Player::Health(), 5);
    EXPECT_EQ(Scorecard::TotalScore(), 1);
    EXPECT_EQ(Scorecard::TotalKills(), 1);
    EXPECT_EQ(Scorecard::PowerupsUsed(), c_Zeros);
    EXPECT_EQ(GameSettings::Difficulty(), 1);
    EXPECT_EQ(Player::FailedAttempts(), 0);
    EXPECT_EQ(Player::PowerupCounts(), c_Zeros);
  }

  // The campaign file of PlayAGame, written whole but for one tag.
  static void WriteCampaignFileWithout(const std::string& skipped) {
    // The mode is named outright, so this writes the campaign file whatever GameMode says.
    TaggedFileWriter writer(SaveGame::GetFilename(e_GameMode::Campaign), GameSettings::EncryptedSaveSettings);
    const std::vector<std::pair<std::string, TagValue>> tags = {
        {"WaveNumber", 6},
        {"GameTime", 321.5f},
        {"PowerupLevels", std::vector<int>(8, 1)},
        {"Health", 3},
        {"AdsWatched", 0},
        {"TotalScore", 12345},
        {"TotalHits", 456},
        {"TotalCritHits", 78},
        {"TotalKills", 90},
        {"TotalSpecialKills", 2},
        {"PowerupsUsed", c_Zeros},
        {"Difficulty", 3},
        {"FailedAttempts", 1},
        {"Powerups", std::vector<int>(8, 2)},
    };
    for (const auto& [tag, value] : tags) {
      // An exact match on the tag name leaves out that one entry. A name that is not in the list
      // would give a complete file.
      if (tag != skipped) writer.Write(tag, value);
    }
    // Replace matters here: the caller has just saved a complete game, and merging would keep the
    // skipped tag from that file. A failed assertion in this helper ends only the helper, not the
    // calling test.
    ASSERT_TRUE(writer.Save(TaggedFileWriter::e_SaveMode::Replace));
  }

  // The path is worked out with the save settings in force at the time of the call, so tests that
  // swap the settings ask for it beforehand.
  static std::string FilePath(e_GameMode mode) {
    return TaggedFile::PathOf(SaveGame::GetFilename(mode), TaggedFile::e_Kind::File,
                              GameSettings::EncryptedSaveSettings);
  }

  // As a member the folder exists before SetUp runs and goes only after TearDown, so no file
  // access of a test falls outside it.
  test::ScratchDataFolder m_data;
  StorageSettings m_savedSettings;
  e_GameMode m_savedMode = e_GameMode::Arcade;
};

TEST_F(SaveGameTest, FileNamesAreTheModeNames) {
  const std::pair<e_GameMode, const char*> cases[] = {
      {e_GameMode::Arcade, "SaveGameArcade"},
      {e_GameMode::Campaign, "SaveGameCampaign"},
      {e_GameMode::Competitive, "SaveGameCompetitive"},
      {e_GameMode::Tutorial, "SaveGameTutorial"},
      {e_GameMode::Blitz, "SaveGameBlitz"},
      {e_GameMode::Practice, "SaveGamePractice"},
  };
  // GetFilename depends on its argument alone, while Filename() follows the current GameMode, as
  // the Blitz check below shows.
  for (const auto& [mode, name] : cases) EXPECT_EQ(SaveGame::GetFilename(mode), name);
  GameSettings::GameMode = e_GameMode::Blitz;
  EXPECT_EQ(SaveGame::Filename(), "SaveGameBlitz");
}

TEST_F(SaveGameTest, ASavedGameLoadsBackWholeByMode) {
  // The stock travels with campaign games only.
  for (e_GameMode mode : {e_GameMode::Arcade, e_GameMode::Campaign}) {
    const bool campaign = mode == e_GameMode::Campaign;
    GameSettings::GameMode = mode;
    // On the second pass the arcade file from the first is still there. The campaign must not take
    // it for its own.
    EXPECT_FALSE(SaveGame::Exists());
    PlayAGame();
    ASSERT_TRUE(SaveGame::Save());
    EXPECT_TRUE(SaveGame::Exists());
    EXPECT_TRUE(SaveGame::Exists(mode));

    // Overwriting the memory first means the values checked below can only have come from the
    // file.
    PlayAnotherGame();
    ASSERT_TRUE(SaveGame::Load()) << SaveGame::Filename();
    EXPECT_EQ(Player::LastCompletedWave(), 6);
    EXPECT_EQ(Scorecard::GameTime(), 321.5f);
    EXPECT_EQ(Player::PowerupLevels(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Player::Health(), 3);
    EXPECT_EQ(Scorecard::TotalScore(), 12345);
    EXPECT_EQ(Scorecard::TotalHits(), 456);
    EXPECT_EQ(Scorecard::TotalCritHits(), 78);
    EXPECT_EQ(Scorecard::TotalKills(), 90);
    EXPECT_EQ(Scorecard::TotalSpecialKills(), 2);
    EXPECT_EQ(Scorecard::PowerupsUsed(), (std::vector<int>{0, 2, 0, 1, 0, 0, 3, 0}));
    EXPECT_EQ(GameSettings::Difficulty(), 3);
    EXPECT_EQ(Player::FailedAttempts(), 1);
    // For an arcade game the zeros are those PlayAnotherGame left in memory. The check for the
    // "Powerups" tag further down shows that the stock was not written either.
    EXPECT_EQ(Player::PowerupCounts(), campaign ? (std::vector<int>{0, 5, 4, 3, 2, 1, 0, 9}) : c_Zeros)
        << SaveGame::Filename();

    TaggedFileReader reader(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
    EXPECT_EQ(reader.HasTag("Powerups"), campaign);
    EXPECT_TRUE(reader.HasTag("AdsWatched"));
    // The file stores the last completed wave, 6, and WaveNumber() answers the next one to play,
    // 7.
    EXPECT_EQ(SaveGame::WaveNumber(), 7);
  }
}

TEST_F(SaveGameTest, SavingKeepsTheTagsOthersKeepInTheFile) {
  GameSettings::GameMode = e_GameMode::Campaign;
  // Stands in for the code that keeps the war bonds: it writes to the campaign file before any
  // game has been saved there.
  TaggedFileWriter bonds(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  bonds.Write("CoinsEarned", 120);
  bonds.Write("CoinsPurchased", 40);
  ASSERT_TRUE(bonds.Save());
  PlayAGame();
  ASSERT_TRUE(SaveGame::Save());
  // The mark is set between two saves, so the second save has to carry over a tag that it does not
  // write itself.
  ASSERT_TRUE(SaveGame::MarkHighScoreLogged());
  Player::LastCompletedWave(7);
  ASSERT_TRUE(SaveGame::Save());

  TaggedFileReader reader(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  EXPECT_EQ(reader.Read<int>("CoinsEarned"), 120);
  EXPECT_EQ(reader.Read<int>("CoinsPurchased"), 40);
  EXPECT_EQ(reader.Read<bool>("HighScore"), true);
  // This reads the raw tag, which is the last completed wave. It is therefore 7, where
  // SaveGame::WaveNumber() would answer 8.
  EXPECT_EQ(reader.Read<int>("WaveNumber"), 7);
}

TEST_F(SaveGameTest, TheHighScoreMarkNeedsAnExistingFile) {
  GameSettings::GameMode = e_GameMode::Arcade;
  // With no file to mark, the call still reports success and writes nothing.
  ASSERT_TRUE(SaveGame::MarkHighScoreLogged());
  EXPECT_FALSE(SaveGame::Exists()) << "marking must not make a save out of nothing";
}

TEST_F(SaveGameTest, AFileOfAnOlderBuildLoadsWithZerosForTheNewerTags) {
  GameSettings::GameMode = e_GameMode::Arcade;
  TaggedFileWriter old(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  // These are the game's tags without the two power-up lists. Every other tag a load requires has
  // to be here, or the load would be refused.
  old.Write("WaveNumber", 4);
  old.Write("GameTime", 99.0f);
  old.Write("Health", 2);
  old.Write("AdsWatched", 1);
  old.Write("TotalScore", 500);
  old.Write("TotalHits", 50);
  old.Write("TotalCritHits", 5);
  old.Write("TotalKills", 10);
  old.Write("TotalSpecialKills", 0);
  old.Write("Difficulty", 2);
  old.Write("FailedAttempts", 0);
  ASSERT_TRUE(old.Save());

  // Leaves non-zero power-up lists in memory, so the zeros expected below must be set by the load
  // and cannot be leftovers.
  PlayAGame();
  ASSERT_TRUE(SaveGame::Load());
  EXPECT_EQ(Player::LastCompletedWave(), 4);
  EXPECT_EQ(Player::Health(), 2);
  EXPECT_EQ(GameSettings::Difficulty(), 2);
  EXPECT_EQ(Scorecard::PowerupsUsed(), c_Zeros);
  EXPECT_EQ(Player::PowerupLevels(), c_Zeros);
}

TEST_F(SaveGameTest, AFileThatCannotBeReadWholeChangesNothing) {
  GameSettings::GameMode = e_GameMode::Campaign;
  struct Case {
    const char* what;
    // 1 when nothing can be read from the file. With only "Difficulty" missing the stored wave 6
    // is still readable, so the answer is 7 although Load() refuses the game.
    int nextWave;  // what WaveNumber still reads
    void (*spoil)();
  };
  const Case cases[] = {
      {"damaged bytes", 1,
       [] {
         // Opening for both reading and writing keeps the existing content, so the two bytes are
         // changed in place and the length stays the same. The stream closes at the end of the
         // lambda, before the load.
         std::fstream file(FilePath(e_GameMode::Campaign), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(40);
         file.put('\x5a');
         file.put('\xa5');
       }},
      {"another password", 1,
       [] { GameSettings::EncryptedSaveSettings = StorageSettings::Encrypted("fedcba9876543210"); }},
      {"a required tag missing", 7, [] { WriteCampaignFileWithout("Difficulty"); }},
  };
  for (const Case& c : cases) {
    // The password case leaves other settings behind, so every round starts from the usual ones.
    GameSettings::EncryptedSaveSettings = StorageSettings::Encrypted("0123456789abcdef");
    PlayAGame();
    ASSERT_TRUE(SaveGame::Save());
    // The file is spoiled after a good save, and the memory is changed only after that. What
    // Load() meets is then a bad file beside a game that must stay as it is.
    c.spoil();
    PlayAnotherGame();
    test::LogCapture log(LogType::Error);
    EXPECT_FALSE(SaveGame::Load()) << c.what;
    EXPECT_TRUE(log.Contains("Failed to load saved Campaign game: ")) << c.what;
    ExpectAnotherGame();
    // Asked while the spoiled settings still apply; the proper password comes back only on the
    // next line, for the delete.
    EXPECT_EQ(SaveGame::WaveNumber(), c.nextWave) << c.what;
    GameSettings::EncryptedSaveSettings = StorageSettings::Encrypted("0123456789abcdef");
    // Save() merges with the file it finds, so the next case must not start on top of this one's
    // spoiled file.
    ASSERT_TRUE(TaggedFile::Delete(SaveGame::Filename(), GameSettings::EncryptedSaveSettings));
  }
}

// Before GameSettings wakes and after quitting the encrypting settings are the plain default.
TEST_F(SaveGameTest, NothingIsWrittenWithoutTheEncryptedSettings) {
  GameSettings::GameMode = e_GameMode::Campaign;
  PlayAGame();
  ASSERT_TRUE(SaveGame::Save());
  // Taken while the encrypted settings are in force, because FilePath uses the current ones.
  const std::string path = FilePath(e_GameMode::Campaign);
  // Reads the raw bytes from disk without the storage classes, so even a rewrite with equal
  // content but other encryption would be noticed.
  const auto bytes = [&] {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string before = bytes();

  GameSettings::EncryptedSaveSettings = StorageSettings{};
  // These four share one signature, which lets the loop put each of them through the same checks.
  const std::pair<const char*, StorageResult (*)()> writes[] = {
      {"Save", &SaveGame::Save},
      {"SavePowerups", &SaveGame::SavePowerups},
      {"MarkHighScoreLogged", &SaveGame::MarkHighScoreLogged},
      {"Delete", &SaveGame::Delete},
  };
  // No call may change the file, so the single copy in "before" serves all four rounds. Delete is
  // among them: it must refuse as well and leave the file in place.
  for (const auto& [name, write] : writes) {
    test::LogCapture errors(LogType::Error);
    const StorageResult result = write();
    EXPECT_FALSE(result.ok) << name;
    EXPECT_NE(result.message.find("encryption is not set up"), std::string::npos) << name << ": " << result.message;
    EXPECT_TRUE(errors.Contains("encryption is not set up")) << name;
    EXPECT_EQ(bytes(), before) << name << " touched the file";
  }
  // Nor does a first save of another mode make a plain file.
  GameSettings::GameMode = e_GameMode::Arcade;
  // The campaign file already existed, so this covers the other case, where there is no file to
  // begin with.
  EXPECT_FALSE(SaveGame::Save());
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Arcade));

  GameSettings::EncryptedSaveSettings = StorageSettings::Encrypted("0123456789abcdef");
  GameSettings::GameMode = e_GameMode::Campaign;
  // Memory now holds wave 1, so the 6 read below shows that the encrypted file came through all
  // the refused writes.
  PlayAnotherGame();
  ASSERT_TRUE(SaveGame::Load());
  EXPECT_EQ(Player::LastCompletedWave(), 6);
}

// The next wave is one more than the stored one; a stored wave with no next wave, or below
// zero, is a damaged file: the game neither continues from it nor offers it.
TEST_F(SaveGameTest, AnOutOfRangeWaveIsRefused) {
  GameSettings::GameMode = e_GameMode::Arcade;
  struct Case {
    int stored;
    int nextWave;
    bool loads;
  };
  // The largest stored wave that still loads is c_Max - 1, whose next wave is c_Max. For c_Max
  // itself, adding one would overflow an int. A stored 0 is valid and means that wave 1 comes
  // next.
  constexpr int c_Max = std::numeric_limits<int>::max();
  for (const Case& c : {Case{0, 1, true}, Case{6, 7, true}, Case{c_Max - 1, c_Max, true}, Case{c_Max, 1, false},
                        Case{-5, 1, false}, Case{std::numeric_limits<int>::min(), 1, false}}) {
    PlayAGame();
    Player::LastCompletedWave(c.stored);
    // Saving accepts any number; the range is checked on reading. WaveNumber() then answers 1 for
    // a refused value, the same as with no save at all.
    ASSERT_TRUE(SaveGame::Save());
    EXPECT_EQ(SaveGame::WaveNumber(), c.nextWave) << c.stored;
    PlayAnotherGame();
    test::LogCapture errors(LogType::Error);
    EXPECT_EQ(SaveGame::Load(), c.loads) << c.stored;
    if (c.loads) {
      EXPECT_EQ(Player::LastCompletedWave(), c.stored);
    } else {
      // A refused wave must hold back the other fields too, although they are all valid in this
      // file.
      ExpectAnotherGame();
      EXPECT_TRUE(errors.Contains("Failed to load saved Arcade game: the stored WaveNumber " +
                                  std::to_string(c.stored) + " is out of range"))
          << c.stored;
    }
  }
}

// "Game Saved" is the outcome of the write, not the intention.
TEST_F(SaveGameTest, GameSavedIsLoggedOnlyOnceTheFileIsWritten) {
  // The setting is on only while the component is added and then returns to its old value, so
  // later tests do not inherit it.
  const bool debugSetting = BuildInfo::DebugBuildSetting();
  BuildInfo::SetDebugBuildSetting(true);  // the debug log is on for this build info
  GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  BuildInfo::SetDebugBuildSetting(debugSetting);
  GameSettings::GameMode = e_GameMode::Arcade;
  PlayAGame();
  const std::string path = FilePath(e_GameMode::Arcade);
  int saved = 0;
  bool fileThere = false;
  // Removes the listener however the test ends. The callback refers to saved, fileThere and path;
  // this object is declared after them and so is destroyed first, before those references could
  // dangle.
  struct Listening {
    int id;
    ~Listening() { Log::RemoveListener(id); }
  } listening{Log::AddListener([&](LogType, std::string_view message) {
    if (message.find("Arcade Game Saved. Last Wave: 6") == std::string_view::npos) return;
    ++saved;
    // Looks at the disk at the moment the message arrives, which is what tells a message logged
    // after the write from one logged before it.
    fileThere = std::filesystem::is_regular_file(path);
  })};
  ASSERT_TRUE(SaveGame::Save());
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(fileThere) << "logged before the file was written";

  // A folder in the file's place: the write fails, and says so instead.
  ASSERT_TRUE(TaggedFile::Delete(SaveGame::Filename(), GameSettings::EncryptedSaveSettings));
  // The saved file had to go first, since a directory cannot be created over a regular file. The
  // inner folder keeps the outer one from being empty, so it cannot simply be replaced by a file.
  std::filesystem::create_directories(std::filesystem::path(path) / "blocked");
  {
    test::LogCapture errors(LogType::Error);
    EXPECT_FALSE(SaveGame::Save());
    EXPECT_TRUE(errors.Contains("Failed to save Arcade game: "));
  }
  // Still 1 from the first save: the failed write must not announce a saved game.
  EXPECT_EQ(saved, 1);
}

TEST_F(SaveGameTest, NoFileLoadsNothingAndPlaysFromWaveOne) {
  GameSettings::GameMode = e_GameMode::Arcade;
  PlayAnotherGame();
  // A missing file counts as a failed load, and the game in memory stays as it was.
  EXPECT_FALSE(SaveGame::Load());
  ExpectAnotherGame();
  EXPECT_EQ(SaveGame::WaveNumber(), 1);
}

TEST_F(SaveGameTest, PracticeTakesThePowerupStockOfTheSavedCampaign) {
  // The practice mode stays set throughout, so each access to the campaign file below happens from
  // another mode.
  GameSettings::GameMode = e_GameMode::Practice;
  Player::PowerupCounts(c_Zeros);
  SaveGame::LoadPowerups();
  EXPECT_EQ(Player::PowerupCounts(), c_Zeros) << "no campaign file: the stock stays empty";

  Player::PowerupCounts({0, 1, 1, 2, 3, 5, 8, 13});
  ASSERT_TRUE(SaveGame::SavePowerups());
  EXPECT_TRUE(SaveGame::Exists(e_GameMode::Campaign)) << "the stock goes into the campaign file in any mode";
  EXPECT_FALSE(SaveGame::Exists(e_GameMode::Practice));
  // Clears the stock in memory, so the eight numbers expected below must come from the file.
  Player::PowerupCounts(c_Zeros);
  SaveGame::LoadPowerups();
  EXPECT_EQ(Player::PowerupCounts(), (std::vector<int>{0, 1, 1, 2, 3, 5, 8, 13}));
}

TEST_F(SaveGameTest, DeletingTheCampaignKeepsTheWarBondsAndClearsTheGameInMemory) {
  GameSettings::GameMode = e_GameMode::Campaign;
  TaggedFileWriter bonds(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  bonds.Write("CoinsEarned", 75);
  bonds.Write("CoinsPurchased", 300);
  ASSERT_TRUE(bonds.Save());
  PlayAGame();
  ASSERT_TRUE(SaveGame::Save());
  // Adds a "HighScore" tag, which belongs to the saved game and must go with it; the list of tag
  // names below would show it.
  ASSERT_TRUE(SaveGame::MarkHighScoreLogged());

  ASSERT_TRUE(SaveGame::Delete());
  // Delete also resets the game in memory, so that a later save does not bring back the old
  // progress.
  EXPECT_EQ(Player::LastCompletedWave(), 0);
  EXPECT_EQ(Player::PowerupCounts(), c_Zeros);
  TaggedFileReader reader(SaveGame::Filename(), GameSettings::EncryptedSaveSettings);
  // The file itself stays, because the two war bond tags still need it.
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.TagNames(), (std::vector<std::string>{"CoinsEarned", "CoinsPurchased"}));
  EXPECT_EQ(reader.Read<int>("CoinsEarned"), 75);
  EXPECT_EQ(reader.Read<int>("CoinsPurchased"), 300);
  // The file exists but has lost its game tags, so it counts as no saved game, and play starts
  // from wave 1.
  EXPECT_FALSE(SaveGame::Load()) << "no game is left to continue";
  EXPECT_EQ(SaveGame::WaveNumber(), 1);

  // An arcade file holds nothing but the game: it goes.
  GameSettings::GameMode = e_GameMode::Arcade;
  // No war bonds are written to this file, so after the delete nothing is left to keep and the
  // file is removed.
  PlayAGame();
  ASSERT_TRUE(SaveGame::Save());
  ASSERT_TRUE(SaveGame::Delete());
  EXPECT_FALSE(SaveGame::Exists());
  EXPECT_TRUE(SaveGame::Delete()) << "deleting a save that is not there succeeds";
}

}  // namespace
