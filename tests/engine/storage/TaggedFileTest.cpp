/*
 * Checks tagged save files from end to end: a TaggedFileWriter collects named values and saves
 * them, a TaggedFileReader opens the same name with the same settings, and TaggedFileCodec is
 * called directly where a test needs bytes the writer would not produce. The TaggedFileTest cases
 * run twice, plain and encrypted; the others deal with keys, salts, names and the stored format.
 * The data folder override, the fail point, the codec's key cache and PlainStore::Instance() are
 * shared by the whole process, so tests set the state they need and put it back. Key derivations
 * are counted as differences from an earlier reading or after the cache is cleared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlainStore.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileCodec.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

const StorageSettings c_Encrypted = StorageSettings::Encrypted("0123456789abcdef");
const StorageSettings c_Plain = StorageSettings::Plain();

// A file that cannot be read gives the same empty string as an empty file.
std::string ReadAll(const std::string& path) { return AtomicFile::Read(path).value_or(""); }

// Writes straight to the path without AtomicFile, so damaged bytes can be put in place of a good
// file. The stream is a temporary that closes at the end of the statement, so the bytes can be
// read as soon as this returns. Parent folders are not created.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TaggedFileTest : public ::testing::TestWithParam<bool> {
 protected:
  // Members are built before the constructor body runs and destroyed after the destructor body, so
  // the folder exists for as long as the override points to it.
  TaggedFileTest() { DataFolder::SetOverride(m_folder.Path()); }
  ~TaggedFileTest() override {
    DataFolder::SetOverride(std::nullopt);
    AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::None);
  }
  // The test parameter picks the settings: true means encrypted. The reference is to a constant at
  // namespace scope, so it stays valid after the call.
  const StorageSettings& Settings() const { return GetParam() ? c_Encrypted : c_Plain; }

  test::TempFolder m_folder;
};

// Bool() supplies false and true. The lambda turns them into readable name suffixes, which can
// also be used in a test filter.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, TaggedFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Encrypted" : "Plain"; });

TEST_P(TaggedFileTest, EveryTypeReadsBack) {
  // This comes to -9223372036854775808 + 636000000000000000 = -8587372036854775808, far outside a
  // 32-bit int, so the tag has to keep a 64-bit type of its own.
  const std::int64_t localTicks = std::numeric_limits<std::int64_t>::min() + 636'000'000'000'000'000;
  TaggedFileWriter writer("SaveGameCampaign", Settings());
  writer.Write("WaveNumber", 6);
  writer.Write("LastLoginAwardTime", localTicks);
  writer.Write("GameTime", 123.456f);
  writer.Write("HighScore", true);
  // A string literal converts to bool in preference to std::string, so reading this tag back as a
  // string also shows that it was not stored as a bool.
  writer.Write("DeviceID", "0A1B2C3D");
  writer.Write("PowerupLevels", std::vector<int>{0, 1, 2, 3, 4, 5, 6, -7});
  writer.Write("Names", std::vector<std::string>{"Ju87", "", "Zero"});
  ASSERT_TRUE(writer.Save());

  TaggedFileReader reader("SaveGameCampaign", Settings());
  ASSERT_TRUE(reader.IsOpen()) << reader.Error();
  EXPECT_EQ(reader.Read<int>("WaveNumber"), 6);
  EXPECT_EQ(reader.Read<std::int64_t>("LastLoginAwardTime"), localTicks);
  EXPECT_EQ(reader.Read<float>("GameTime"), 123.456f);
  EXPECT_EQ(reader.Read<bool>("HighScore"), true);
  EXPECT_EQ(reader.Read<std::string>("DeviceID"), "0A1B2C3D");
  EXPECT_EQ(reader.ReadIntArray("PowerupLevels"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -7}));
  EXPECT_EQ(reader.ReadStringArray("Names"), (std::vector<std::string>{"Ju87", "", "Zero"}));
  // Tags keep the order in which they were written.
  EXPECT_EQ(reader.TagNames().front(), "WaveNumber");
}

TEST_P(TaggedFileTest, SavingMergesWithTheTagsAlreadyInTheFile) {
  TaggedFileWriter bonds("SaveGameCampaign", Settings());
  bonds.Write("CoinsEarned", 80);
  bonds.Write("CoinsPurchased", 5);
  ASSERT_TRUE(bonds.Save());

  // This writer knows nothing of CoinsEarned. The default Save takes over the tags already in the
  // file and lays its own on top, so the file ends with 80, 6 and 3.
  TaggedFileWriter game("SaveGameCampaign", Settings());
  game.Write("WaveNumber", 3);
  game.Write("CoinsPurchased", 6);
  ASSERT_TRUE(game.Save());

  TaggedFileReader reader("SaveGameCampaign", Settings());
  EXPECT_EQ(reader.Read<int>("CoinsEarned"), 80);
  EXPECT_EQ(reader.Read<int>("CoinsPurchased"), 6);
  EXPECT_EQ(reader.Read<int>("WaveNumber"), 3);

  TaggedFileWriter whole("SaveGameCampaign", Settings());
  whole.Write("WaveNumber", 4);
  // Replace skips the merge, so the tags this writer does not hold are gone afterwards.
  ASSERT_TRUE(whole.Save(TaggedFileWriter::e_SaveMode::Replace));
  TaggedFileReader replaced("SaveGameCampaign", Settings());
  EXPECT_FALSE(replaced.HasTag("CoinsEarned"));
  EXPECT_EQ(replaced.Read<int>("WaveNumber"), 4);
}

TEST_P(TaggedFileTest, MissingTagsAndOtherTypesAnswerNothingWithAReason) {
  TaggedFileWriter writer("SaveGameArcade", Settings());
  writer.Write("Health", 5);
  ASSERT_TRUE(writer.Save());

  TaggedFileReader reader("SaveGameArcade", Settings());
  EXPECT_FALSE(reader.HasTag("PowerupsUsed"));
  EXPECT_EQ(reader.ReadIntArray("PowerupsUsed"), std::nullopt);
  EXPECT_NE(reader.Error().find("has no tag 'PowerupsUsed'"), std::string::npos) << reader.Error();
  EXPECT_EQ(reader.Read<float>("Health"), std::nullopt);
  EXPECT_NE(reader.Error().find("holds a int, not a float"), std::string::npos) << reader.Error();
  // The tag exists with the right type, so its 5 wins over the fallback 0.
  EXPECT_EQ(reader.Read<int>("Health", 0), 5);

  // Opening a missing file does not throw. The reader stays closed and its reads answer nothing.
  TaggedFileReader missing("SaveGameBlitz", Settings());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Read<int>("Health"), std::nullopt);
  EXPECT_FALSE(TaggedFile::Exists("SaveGameBlitz", Settings()));
}

TEST_P(TaggedFileTest, ADamagedByteAnywhereIsACleanFailure) {
  TaggedFileWriter writer("BestScores/Arcade_2", Settings());
  writer.Write("score", 12345);
  writer.Write("version", "0.1.0");
  ASSERT_TRUE(writer.Save());
  const std::string path = TaggedFile::PathOf("BestScores/Arcade_2", TaggedFile::e_Kind::File, Settings());
  const std::string good = ReadAll(path);
  // Keeps the fixed offsets below, up to 44, inside the file in both formats, and makes the last
  // byte a position of its own.
  ASSERT_GT(good.size(), 48u);

  // Magic, version, flags, checksum or key-derivation fields, salt, nonce, the payload and the last byte.
  for (std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{5}, std::size_t{9}, std::size_t{20},
                         std::size_t{30}, std::size_t{44}, good.size() - 1}) {
    // Starts from the good bytes each round, so exactly one byte differs. XOR with 1 flips the
    // lowest bit, which changes the byte whatever its value was.
    std::string damaged = good;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    WriteAll(path, damaged);
    TaggedFileReader reader("BestScores/Arcade_2", Settings());
    EXPECT_FALSE(reader.IsOpen()) << "byte " << at;
    EXPECT_NE(reader.Error().find("BestScores/Arcade_2"), std::string::npos) << reader.Error();
    EXPECT_EQ(reader.Read<int>("score"), std::nullopt);
  }
  // A file cut to half its length must fail in the same way as one with a changed byte.
  WriteAll(path, good.substr(0, good.size() / 2));
  EXPECT_FALSE(TaggedFileReader("BestScores/Arcade_2", Settings()).IsOpen());
}

TEST_P(TaggedFileTest, AWriteStoppedBeforeTheRenameLeavesTheOldFileReadable) {
  TaggedFileWriter first("SaveGameArcade", Settings());
  first.Write("WaveNumber", 2);
  ASSERT_TRUE(first.Save());

  // Set after the first save, so a complete old file exists when the second save is stopped. It is
  // cleared again before the checks.
  AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::BeforeRename);
  TaggedFileWriter second("SaveGameArcade", Settings());
  second.Write("WaveNumber", 3);
  StorageResult result = second.Save();
  AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::None);

  EXPECT_FALSE(result);
  EXPECT_NE(result.message.find("SaveGameArcade"), std::string::npos) << result.message;
  EXPECT_EQ(TaggedFileReader("SaveGameArcade", Settings()).Read<int>("WaveNumber"), 2);
  // No temporary file is left behind.
  std::size_t files = 0;
  // The iterator does not descend into subfolders. The save itself is the one regular file
  // expected here; a leftover temporary file would make it two.
  for (auto& entry : std::filesystem::directory_iterator(m_folder.Path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST_P(TaggedFileTest, SingleEntriesByKey) {
  EXPECT_FALSE(TaggedFile::EntryExists("DeviceID", Settings()));
  // The explicit std::string settles the stored type, which LoadEntry below has to name exactly:
  // asking for an int fails and gives a reason.
  ASSERT_TRUE(TaggedFile::SaveEntry("DeviceID", std::string("00FF10AB"), Settings()));
  EXPECT_TRUE(TaggedFile::EntryExists("DeviceID", Settings()));
  EXPECT_FALSE(TaggedFile::Exists("DeviceID", Settings()));  // entries and files are apart
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", Settings()), "00FF10AB");

  std::string error;
  EXPECT_EQ(TaggedFile::LoadEntry<int>("DeviceID", Settings(), &error), std::nullopt);
  EXPECT_NE(error.find("holds a string, not a int"), std::string::npos) << error;

  ASSERT_TRUE(TaggedFile::DeleteEntry("DeviceID", Settings()));
  EXPECT_FALSE(TaggedFile::EntryExists("DeviceID", Settings()));
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", Settings(), &error), std::nullopt);
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

TEST_P(TaggedFileTest, WithoutADataFolderFilesLastTheRunAndEverySaveSaysItIsNotKept) {
  // A folder that cannot be made: its parent is a file.
  WriteAll(m_folder / "blocker", "x");
  // No folder can be created below a regular file, so the storage code has to fall back to memory.
  DataFolder::SetOverride(m_folder / "blocker/data");

  // The memory-only preference store holds them until the game ends; a save that reported
  // success there was lost at exit while the log said "Game Saved".
  TaggedFileWriter writer("SaveGameArcade", Settings());
  writer.Write("WaveNumber", 9);
  // The save reports failure although the value is held: the reads below still find 9. Callers
  // must not take a false result to mean that the data is gone already.
  const StorageResult saved = writer.Save();
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.message.find("kept only until the game ends"), std::string::npos) << saved.message;
  EXPECT_FALSE(TaggedFile::SaveEntry("DeviceID", std::string("ABCD"), Settings()));

  EXPECT_TRUE(TaggedFile::Exists("SaveGameArcade", Settings()));
  EXPECT_EQ(TaggedFileReader("SaveGameArcade", Settings()).Read<int>("WaveNumber"), 9);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", Settings()), "ABCD");
  EXPECT_TRUE(PlainStore::Instance().FilePath().empty());
  // In memory a file is kept as a preference whose key is 'TaggedFile/' followed by the file's
  // name.
  EXPECT_TRUE(PlainStore::Instance().Has("TaggedFile/SaveGameArcade"));

  ASSERT_TRUE(TaggedFile::Delete("SaveGameArcade", Settings()));
  EXPECT_FALSE(TaggedFile::Exists("SaveGameArcade", Settings()));
  // The shared store outlives this test, and the DeviceID entry saved above is still in it.
  // Without this, the entry could show up in a later test.
  ASSERT_TRUE(PlainStore::Instance().DeleteAll());
}

TEST_P(TaggedFileTest, AnInfiniteOrNaNFloatFailsTheSaveAndTheFileStaysReadable) {
  TaggedFileWriter good("SaveGameArcade", Settings());
  good.Write("WaveNumber", 4);
  good.Write("GameTime", 61.5f);
  ASSERT_TRUE(good.Save());

  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    TaggedFileWriter writer("SaveGameArcade", Settings());
    // A valid change beside the bad one. The file must still say 4 afterwards, which shows that
    // the save is refused as a whole and not tag by tag.
    writer.Write("WaveNumber", 5);
    writer.Write("GameTime", bad);
    const StorageResult saved = writer.Save();
    EXPECT_FALSE(saved) << bad;
    EXPECT_NE(saved.message.find("'GameTime'"), std::string::npos) << saved.message;
    EXPECT_NE(saved.message.find("not a finite number"), std::string::npos) << saved.message;
    // Single entries go through the same check as whole files.
    EXPECT_FALSE(TaggedFile::SaveEntry("Sensitivity", bad, Settings()));
  }
  TaggedFileReader reader("SaveGameArcade", Settings());
  ASSERT_TRUE(reader.IsOpen()) << reader.Error();
  EXPECT_EQ(reader.Read<int>("WaveNumber"), 4);
  EXPECT_EQ(reader.Read<float>("GameTime"), 61.5f);
}

// Files that pass the checksum (or the authentication) but carry what the writer never writes.
TEST_P(TaggedFileTest, HostileContentsAreRefusedWithAReason) {
  struct Case {
    std::string payload;
    const char* reason;
  };
  // The brackets are never closed, yet the expected reason is the nesting. The depth limit
  // therefore has to stop the parser before it reaches the end of the text.
  const std::string deep = std::string(R"({"tags":{"A":{"ints":)") + std::string(100'000, '[');
  const Case cases[] = {
      {deep, "nest deeper than"},
      {R"({"tags":{"GameTime":{"float":1e39}}})", "tag 'GameTime' is malformed"},
      {R"({"tags":{"GameTime":{"float":null}}})", "tag 'GameTime' is malformed"},
      {R"({"tags":{"GameTime":{"float":1e400}}})", "number overflow"},
      {R"({"tags":{"Health":{"int":4294967296}}})", "tag 'Health' is malformed"},
      {R"({"tags":{"Levels":{"ints":[1,-3000000000]}}})", "tag 'Levels' is malformed"},
  };
  // 1e39 fits a double but not a float, so the tag check refuses it, while 1e400 is too large even
  // for a double and fails in the parser. 4294967296 is 2^32, which would turn into 0 if it were
  // cut to 32 bits, and -3000000000 lies below the smallest int, -2147483648.
  for (const Case& c : cases) {
    std::string error;
    // Wraps the raw JSON in a valid header with a matching checksum or authentication, so that
    // Decode gets as far as the contents. A writer could not be used, since it refuses such values
    // itself.
    auto bytes = TaggedFileCodec::EncodePayload(c.payload, Settings(), std::nullopt, &error);
    ASSERT_TRUE(bytes) << error;
    WriteAll(TaggedFile::PathOf("SaveGameArcade", TaggedFile::e_Kind::File, Settings()), *bytes);
    TaggedFileReader reader("SaveGameArcade", Settings());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_NE(reader.Error().find(c.reason), std::string::npos) << reader.Error();
    EXPECT_NE(reader.Error().find("SaveGameArcade"), std::string::npos) << reader.Error();

    // An entry the same (a deep plain .entry once crashed every start-up).
    WriteAll(TaggedFile::PathOf("DeviceID", TaggedFile::e_Kind::Entry, Settings()), *bytes);
    EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", Settings(), &error), std::nullopt);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }

  // A repeated tag keeps its first place and its last value.
  std::string error;
  auto repeated = TaggedFileCodec::EncodePayload(R"({"tags":{"A":{"int":1},"B":{"int":2},"A":{"int":3}}})", Settings(),
                                                 std::nullopt, &error);
  ASSERT_TRUE(repeated) << error;
  auto decoded = TaggedFileCodec::Decode(*repeated, Settings(), "Repeated", &error);
  ASSERT_TRUE(decoded) << error;
  // Asserted rather than expected, because the lines below index into the entries.
  ASSERT_EQ(decoded->tags.Size(), 2u);
  EXPECT_EQ(decoded->tags.Entries()[0].first, "A");
  EXPECT_EQ(std::get<int>(decoded->tags.Entries()[0].second), 3);
}

TEST_P(TaggedFileTest, DeletingRemovesTheFile) {
  TaggedFileWriter writer("SaveGameTutorial", Settings());
  writer.Write("WaveNumber", 1);
  ASSERT_TRUE(writer.Save());
  ASSERT_TRUE(TaggedFile::Exists("SaveGameTutorial", Settings()));
  ASSERT_TRUE(TaggedFile::Delete("SaveGameTutorial", Settings()));
  EXPECT_FALSE(TaggedFile::Exists("SaveGameTutorial", Settings()));
  // Deleting a file that is already gone succeeds, so callers need not check for it first.
  EXPECT_TRUE(TaggedFile::Delete("SaveGameTutorial", Settings()));
}

TEST(TaggedFileEncryptionTest, AWrongPasswordIsACleanFailureAndHidesTheContents) {
  test::TempFolder folder;
  DataFolder::SetOverride(folder.Path());
  TaggedFileWriter writer("CampaignInfo", c_Encrypted);
  writer.Write("UncollectedAwardBonds", 12);
  ASSERT_TRUE(writer.Save());
  const std::string bytes = ReadAll(TaggedFile::PathOf("CampaignInfo"));
  // Tag names are encrypted along with the values, so the name must not be found in the raw bytes.
  EXPECT_EQ(bytes.find("UncollectedAwardBonds"), std::string::npos);

  TaggedFileReader wrong("CampaignInfo", StorageSettings::Encrypted("fedcba9876543210"));
  EXPECT_FALSE(wrong.IsOpen());
  // A failed authentication looks the same for a wrong password and for changed bytes, so the
  // message names both.
  EXPECT_NE(wrong.Error().find("wrong password or damaged file"), std::string::npos) << wrong.Error();
  // Reading with plain settings has to refuse the encrypted file instead of taking its bytes for
  // contents.
  TaggedFileReader unencrypted("CampaignInfo", c_Plain);
  EXPECT_FALSE(unencrypted.IsOpen());

  std::string error;
  ASSERT_TRUE(TaggedFile::SaveEntry("DeviceID", std::string("ABCD"), c_Encrypted));
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", StorageSettings::Encrypted("another"), &error),
            std::nullopt);
  EXPECT_NE(error.find("wrong password"), std::string::npos) << error;

  // Saving over a file that cannot be read replaces it rather than failing for ever.
  TaggedFileWriter other("CampaignInfo", StorageSettings::Encrypted("fedcba9876543210"));
  other.Write("DeviceID", "NEW");
  // Save normally merges with the tags in the file. Here the old ones cannot be decrypted with the
  // new password, so there is nothing to merge and the file is written anew.
  ASSERT_TRUE(other.Save());
  EXPECT_EQ(
      TaggedFileReader("CampaignInfo", StorageSettings::Encrypted("fedcba9876543210")).Read<std::string>("DeviceID"),
      "NEW");
  DataFolder::SetOverride(std::nullopt);
}

TEST(TaggedFileEncryptionTest, OnlyTheKeyDerivationCountWeWriteIsAccepted) {
  // The count comes from the file; up to ten million were once derived (seconds per damaged file)
  // before the authentication could fail.
  TaggedFileCodec::ClearKeyCache();
  TagList tags;
  tags.Set("WaveNumber", 3);
  std::string error;
  // Works on bytes in memory, so this test needs no data folder. The one derivation expected at
  // the end is made here.
  const std::string good = *TaggedFileCodec::Encode(tags, c_Encrypted, std::nullopt, &error);
  for (std::uint32_t count : {10'000'000u, 20'000u, 1u, 0u}) {
    std::string bytes = good;
    // The count sits in bytes 8 to 11, lowest byte first. For 20,000, which is 0x4E20, they become
    // 0x20, 0x4E, 0 and 0.
    for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    EXPECT_FALSE(TaggedFileCodec::Decode(bytes, c_Encrypted, "Counted", &error)) << count;
    // The reason must be the header and not the password, which shows that the count is refused
    // before a key is derived from it.
    EXPECT_NE(error.find("damaged header"), std::string::npos) << error;
  }
  EXPECT_EQ(TaggedFileCodec::CachedKeyCount(), 1u) << "only the writer's derivation was made";
  EXPECT_TRUE(TaggedFileCodec::Decode(good, c_Encrypted, "Counted", &error)) << error;
}

TEST(TaggedFileEncryptionTest, RewritingAFileKeepsItsSaltSoTheKeyIsDerivedOnce) {
  test::TempFolder folder;
  DataFolder::SetOverride(folder.Path());
  // Starts from an empty cache, so the count at the end covers just this test's keys.
  TaggedFileCodec::ClearKeyCache();
  for (int wave = 1; wave <= 3; ++wave) {
    TaggedFileWriter writer("SaveGameArcade", c_Encrypted);
    writer.Write("WaveNumber", wave);
    ASSERT_TRUE(writer.Save());
    EXPECT_EQ(TaggedFileReader("SaveGameArcade", c_Encrypted).Read<int>("WaveNumber"), wave);
  }
  // Three saves and three reads share one key because each rewrite takes over the salt already in
  // the file. A new salt per save would leave three keys here.
  EXPECT_EQ(TaggedFileCodec::CachedKeyCount(), 1u);

  // Each write still uses a new nonce: the same tags never give the same bytes.
  const std::string before = ReadAll(TaggedFile::PathOf("SaveGameArcade"));
  // Nothing is written to this writer, so the merge saves the file's own tags again. Key and
  // contents are unchanged, and the difference in the bytes comes from the nonce.
  TaggedFileWriter same("SaveGameArcade", c_Encrypted);
  ASSERT_TRUE(same.Save());
  EXPECT_NE(ReadAll(TaggedFile::PathOf("SaveGameArcade")), before);
  DataFolder::SetOverride(std::nullopt);
}

// Each start reads several encrypted files; a salt of their own each cost one slow derivation
// per file per start. Files written by a run share the salt of the first one it read, so a
// folder that has been written once needs one derivation per start, and older files with
// salts of their own move over as they are rewritten.
TEST(TaggedFileEncryptionTest, FilesWrittenInARunShareOneSaltSoAStartDerivesOnce) {
  test::TempFolder folder;
  DataFolder::SetOverride(folder.Path());
  // Two files as an earlier build left them, each under a random salt of its own.
  for (const char* name : {"DeviceID", "SaveGameCampaign"}) {
    // Clearing here makes the codec forget the salt of the previous round. Otherwise the second
    // file could share it and the two would not differ.
    TaggedFileCodec::ClearKeyCache();
    TagList tags;
    tags.Set("Name", std::string(name));
    std::string error;
    const auto bytes = TaggedFileCodec::Encode(tags, c_Encrypted, std::nullopt, &error);
    ASSERT_TRUE(bytes) << error;
    // Stores finished bytes as they are. A TaggedFileWriter would encode the tags itself and
    // choose the salt.
    ASSERT_TRUE(TaggedFile::WriteBytes(name, TaggedFile::e_Kind::File, c_Encrypted, *bytes));
  }
  // The salt is the 16 bytes from offset 12, directly after the derivation count in bytes 8 to 11.
  const auto saltOf = [](const char* name) { return ReadAll(TaggedFile::PathOf(name)).substr(12, 16); };
  // If the salts were equal, the first start would need one derivation instead of two and the
  // counts below would prove nothing.
  ASSERT_NE(saltOf("DeviceID"), saltOf("SaveGameCampaign"));

  // A start that reads both (a new process: nothing held) derives twice, and rewrites one.
  const auto start = [] {
    TaggedFileCodec::ClearKeyCache();
    // Read after the cache is cleared and subtracted at the end, so the lambda returns the
    // derivations of this start alone.
    const std::size_t before = TaggedFileCodec::DerivationCount();
    // The order of the reads matters: DeviceID comes first, so its salt is the one the later
    // writes adopt.
    EXPECT_EQ(TaggedFileReader("DeviceID", c_Encrypted).Read<std::string>("Name"), "DeviceID");
    EXPECT_EQ(TaggedFileReader("SaveGameCampaign", c_Encrypted).Read<std::string>("Name"), "SaveGameCampaign");
    TaggedFileWriter writer("SaveGameCampaign", c_Encrypted);
    writer.Write("Coins", 7);
    EXPECT_TRUE(writer.Save());
    TaggedFileWriter added("CampaignInfo", c_Encrypted);
    added.Write("Bonds", 3);
    EXPECT_TRUE(added.Save());
    return TaggedFileCodec::DerivationCount() - before;
  };
  // One derivation for each of the two salts read. The two writes add none, since they use the key
  // already derived for DeviceID.
  EXPECT_EQ(start(), 2u);
  EXPECT_EQ(saltOf("SaveGameCampaign"), saltOf("DeviceID"));
  EXPECT_EQ(saltOf("CampaignInfo"), saltOf("DeviceID"));
  // SaveGameCampaign was moved to DeviceID's salt by the first start, so both reads now need the
  // same key. The repeat shows that the count stays at one.
  EXPECT_EQ(start(), 1u);
  EXPECT_EQ(start(), 1u);

  // Moved files read back whole under the one key.
  TaggedFileReader campaign("SaveGameCampaign", c_Encrypted);
  EXPECT_EQ(campaign.Read<std::string>("Name"), "SaveGameCampaign");
  EXPECT_EQ(campaign.Read<int>("Coins"), 7);
  EXPECT_EQ(TaggedFileReader("CampaignInfo", c_Encrypted).Read<int>("Bonds"), 3);

  // A file that fails its authentication lends no salt to the next write.
  TaggedFileCodec::ClearKeyCache();
  std::string damaged = ReadAll(TaggedFile::PathOf("DeviceID"));
  // Changes the last byte and leaves the header whole, so the salt in it is still DeviceID's and
  // the failure comes from the authentication.
  damaged.back() = static_cast<char>(damaged.back() ^ 1);
  WriteAll(TaggedFile::PathOf("Damaged"), damaged);
  // This is the first file read since the cache was cleared, so its salt would be the one to share
  // if it were accepted before authentication.
  EXPECT_FALSE(TaggedFileReader("Damaged", c_Encrypted).IsOpen());
  TaggedFileWriter fresh("Fresh", c_Encrypted);
  fresh.Write("Bonds", 1);
  ASSERT_TRUE(fresh.Save());
  // The damaged copy carries DeviceID's salt. An equal salt here would mean that it had been taken
  // from a file that failed its check.
  EXPECT_NE(saltOf("Fresh"), saltOf("DeviceID"));
  TaggedFileCodec::ClearKeyCache();
  DataFolder::SetOverride(std::nullopt);
}

// A start can ask for the keys of the files it will read while it loads other things: each is
// derived once, on a worker, and the reads that follow use it. Files that are missing, plain,
// of another password or damaged in their header start nothing.
TEST(TaggedFileEncryptionTest, KeysPreparedAheadAreDerivedOnceAndServeTheReads) {
  test::TempFolder folder;
  DataFolder::SetOverride(folder.Path());
  // A second password, so that the two files need two separate keys whatever their salts are.
  const StorageSettings device = StorageSettings::Encrypted("device password");
  TaggedFileCodec::ClearKeyCache();
  TaggedFileWriter saves("CampaignInfo", c_Encrypted);
  saves.Write("Bonds", 3);
  ASSERT_TRUE(saves.Save());
  ASSERT_TRUE(TaggedFile::SaveEntry("DeviceID", std::string("ABCD"), device));
  ASSERT_TRUE(TaggedFile::SaveEntry("Plain", 5, c_Plain));
  WriteAll(TaggedFile::PathOf("Damaged"), "BWTF\x01\x01\0\0 not a header");

  TaggedFileCodec::ClearKeyCache();  // as a new process
  // The saves above derived keys of their own, so the baseline is taken after them.
  const std::size_t before = TaggedFileCodec::DerivationCount();
  EXPECT_TRUE(TaggedFile::PrepareKey("CampaignInfo", TaggedFile::e_Kind::File, c_Encrypted));
  EXPECT_TRUE(TaggedFile::PrepareKey("DeviceID", TaggedFile::e_Kind::Entry, device));
  EXPECT_TRUE(TaggedFile::PrepareKey("CampaignInfo", TaggedFile::e_Kind::File, c_Encrypted)) << "already under way";
  EXPECT_FALSE(TaggedFile::PrepareKey("Missing", TaggedFile::e_Kind::File, c_Encrypted));
  EXPECT_FALSE(TaggedFile::PrepareKey("Plain", TaggedFile::e_Kind::Entry, c_Plain));
  EXPECT_FALSE(TaggedFile::PrepareKey("Damaged", TaggedFile::e_Kind::File, c_Encrypted));
  // One key for CampaignInfo and one for DeviceID. The repeated request and the three refused ones
  // add nothing.
  EXPECT_EQ(TaggedFileCodec::DerivationCount() - before, 2u);

  EXPECT_EQ(TaggedFileReader("CampaignInfo", c_Encrypted).Read<int>("Bonds"), 3);
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", device), "ABCD");
  std::string error;
  EXPECT_EQ(TaggedFile::LoadEntry<std::string>("DeviceID", StorageSettings::Encrypted("wrong"), &error), std::nullopt);
  // The two prepared keys plus one for the password "wrong": a key belongs to a password and a
  // salt together, so the prepared key for DeviceID cannot serve here. The two correct reads
  // before it derived nothing.
  EXPECT_EQ(TaggedFileCodec::DerivationCount() - before, 3u) << "the wrong password's own derivation only";
  // True means that the key is held or on its way, not that this call started a derivation.
  EXPECT_TRUE(TaggedFile::PrepareKey("DeviceID", TaggedFile::e_Kind::Entry, device)) << "held already";
  EXPECT_EQ(TaggedFileCodec::DerivationCount() - before, 3u);

  // Dropped while a derivation may still run: waited for, nothing left behind.
  EXPECT_TRUE(TaggedFile::PrepareKey("CampaignInfo", TaggedFile::e_Kind::File, StorageSettings::Encrypted("x")));
  TaggedFileCodec::ClearKeyCache();
  // Zero also rules out a worker that finishes late and puts its key into the cache after it was
  // cleared.
  EXPECT_EQ(TaggedFileCodec::CachedKeyCount(), 0u);
  DataFolder::SetOverride(std::nullopt);
}

TEST(TaggedFileNameTest, NamesMayHoldFoldersButNeverLeaveTheDataFolder) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {{"SaveGameArcade", true}, {"BestScores/Arcade_2", true},
                        {"../Escape", false},     {"/etc/passwd", false},
                        {"a//b", false},          {"", false},
                        {"Folder/", false},       {"semi;colon", false}};
  // A slash may separate parts of a name, but no part may be empty: a leading, trailing or doubled
  // slash is refused, as are '..' and ';'.
  for (const Case& c : cases) EXPECT_EQ(TaggedFile::IsValidName(c.name), c.valid) << c.name;

  test::TempFolder folder;
  DataFolder::SetOverride(folder.Path());
  // The constructor and Write accept the bad name without complaint. The refusal comes from Save,
  // so its result has to be checked.
  TaggedFileWriter writer("../Escape");
  writer.Write("x", 1);
  StorageResult result = writer.Save();
  EXPECT_FALSE(result);
  EXPECT_NE(result.message.find("not a valid save name"), std::string::npos) << result.message;
  DataFolder::SetOverride(std::nullopt);
}

// Files written by earlier builds stay readable: these were written by format version 1.
TEST(TaggedFileFormatTest, ReadsFilesOfFormatVersionOne) {
  // The folder given in the settings takes the place of the data folder, which is why this test
  // sets no override. The password has to stay the one these stored files were written with.
  const StorageSettings encrypted{true, "0123456789abcdef", std::string(BRACKWING_TEST_ASSETS) + "/Storage"};
  TaggedFileReader reader("Format1", encrypted);
  ASSERT_TRUE(reader.IsOpen()) << reader.Error();
  EXPECT_EQ(reader.Read<int>("WaveNumber"), 7);
  EXPECT_EQ(reader.Read<float>("GameTime"), 81.25f);
  EXPECT_EQ(reader.ReadIntArray("PowerupLevels"), (std::vector<int>{0, 1, 0, 2, 0, 0, 3, 0}));
  // Doubles of this size are 1024 apart and this number is not a multiple of 1024, so equality
  // shows that it was not rounded through a double.
  EXPECT_EQ(reader.Read<std::int64_t>("LastLoginAwardTime"), std::int64_t{-8585763411243825808});

  const StorageSettings plain{false, "", encrypted.folder};
  TaggedFileReader plainReader("Format1Plain", plain);
  ASSERT_TRUE(plainReader.IsOpen()) << plainReader.Error();
  EXPECT_EQ(plainReader.Read<std::string>("version"), "0.1.0");
  EXPECT_EQ(plainReader.Read<bool>("HighScore"), true);

  // Opened for reading alone. A setter called on this store would write its change into the test
  // assets.
  PlainStore preferences(std::string(BRACKWING_TEST_ASSETS) + "/Storage/Preferences.json");
  EXPECT_EQ(preferences.GetFloat("Volume"), 0.75f);
  EXPECT_EQ(preferences.GetInt("InputMode"), 2);
  EXPECT_EQ(preferences.GetStringList("PracticeSkipPlanes"), (PlainStore::StringList{"Bf109", "Ju87"}));
}

}  // namespace
