/*
 * Checks a typed preference store kept in a JSON file: a test sets values through one PlainStore
 * and reads them either from that object, which shows its memory, or from a second one opened on
 * the same path, which shows what reached the disk. Failures are provoked through AtomicFile's
 * fail point, hand-written file contents, non-finite floats and an empty path. The fail point is
 * process-wide, so a test that sets it has to clear it before the next write that should succeed.
 * FileWrites() tells a combined or skipped write from separate ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/PlainStore.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class PlainStoreTest : public ::testing::Test {
 protected:
  // The fail point outlives the fixture. A test that returns early from a failed ASSERT would
  // otherwise leave it set for the tests that run after it in this process.
  ~PlainStoreTest() override { AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::None); }
  std::string FilePath() const { return m_folder / "Preferences.json"; }

  // GoogleTest builds a new fixture object for each test, so no test sees the preferences of
  // another.
  test::TempFolder m_folder;
};

TEST_F(PlainStoreTest, EveryTypeReadsBackAfterReopening) {
  {
    // The block ends this store's life before the second one opens, so the values below have to
    // come from the file.
    PlainStore store(FilePath());
    ASSERT_TRUE(store.SetInt("LaunchCount", -42));
    ASSERT_TRUE(store.SetFloat("Volume", 0.15f));
    ASSERT_TRUE(store.SetBool("PlayMusic", false));
    ASSERT_TRUE(store.SetString("Username", "Hauptmann \"Ace\" Müller"));
    ASSERT_TRUE(store.SetStringList("PracticeSkipPlanes", {"Bf109", "", "Ju87"}));
  }
  PlainStore store(FilePath());
  EXPECT_EQ(store.GetInt("LaunchCount"), -42);
  // 0.15 has no exact binary form, so equality holds only if the text in the file carries enough
  // digits to round back to the same float.
  EXPECT_EQ(store.GetFloat("Volume"), 0.15f);  // exactly the float written
  EXPECT_EQ(store.GetBool("PlayMusic"), false);
  EXPECT_EQ(store.GetString("Username"), "Hauptmann \"Ace\" Müller");
  EXPECT_EQ(store.GetStringList("PracticeSkipPlanes"), (PlainStore::StringList{"Bf109", "", "Ju87"}));
  EXPECT_FALSE(store.Has("TipNumber"));
  EXPECT_EQ(store.GetInt("TipNumber", 7), 7);
}

TEST_F(PlainStoreTest, ReadingAnotherTypeFailsInsteadOfConverting) {
  PlainStore store(FilePath());
  // The three values are ones a lenient getter could convert: "1" to true, 1 to 1.0f and 2.0f to
  // 2.
  ASSERT_TRUE(store.SetString("PlayMusic", "1"));
  ASSERT_TRUE(store.SetInt("Volume", 1));
  ASSERT_TRUE(store.SetFloat("InputMode", 2.0f));
  test::LogCapture log;

  EXPECT_EQ(store.GetBool("PlayMusic"), std::nullopt);
  EXPECT_EQ(store.GetFloat("Volume"), std::nullopt);
  EXPECT_EQ(store.GetInt("InputMode"), std::nullopt);
  EXPECT_EQ(store.GetStringList("PlayMusic"), std::nullopt);
  // The fallback answers for an entry of another type as well as for a missing key.
  EXPECT_TRUE(store.GetBool("PlayMusic", true));
  EXPECT_TRUE(log.Contains("Preference 'PlayMusic' holds a string, not a bool"));
  // The entry is still there, as it was.
  EXPECT_TRUE(store.Has("PlayMusic"));
  EXPECT_EQ(store.TypeOf("PlayMusic"), PlainStore::e_Type::String);
}

TEST_F(PlainStoreTest, DeletesAreWrittenToo) {
  {
    PlainStore store(FilePath());
    ASSERT_TRUE(store.SetInt("A", 1));
    ASSERT_TRUE(store.SetInt("B", 2));
    ASSERT_TRUE(store.Delete("A"));
    // Deleting a key that does not exist counts as success.
    ASSERT_TRUE(store.Delete("NeverThere"));
  }
  {
    PlainStore store(FilePath());
    EXPECT_FALSE(store.Has("A"));
    EXPECT_EQ(store.GetInt("B"), 2);
    ASSERT_TRUE(store.DeleteAll());
  }
  EXPECT_TRUE(PlainStore(FilePath()).Keys().empty());
}

TEST_F(PlainStoreTest, AFailedWriteKeepsTheOldValueInMemoryAndOnDisk) {
  PlainStore store(FilePath());
  ASSERT_TRUE(store.SetInt("Quality", 1));
  // From here a write stops before the new contents take the real file's place. The result is kept
  // in a variable so that the fail point can be cleared before the checks.
  AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::BeforeRename);
  StorageResult result = store.SetInt("Quality", 2);
  AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::None);

  EXPECT_FALSE(result);
  EXPECT_NE(result.message.find("Preferences.json"), std::string::npos) << result.message;
  EXPECT_EQ(store.GetInt("Quality"), 1);
  // The store above answers from memory, this one from disk. Both must still say 1, or the two
  // would disagree after a failed save.
  EXPECT_EQ(PlainStore(FilePath()).GetInt("Quality"), 1);
}

TEST_F(PlainStoreTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
  // The text breaks off inside the entry for Volume. The half-read 0.5 must not appear as a key,
  // and the later write uses 0.25 so that the two cannot be confused.
  std::ofstream(FilePath()) << "{\"format\":1,\"entries\":{\"Volume\":{\"float\":0.5";
  test::LogCapture log;
  PlainStore store(FilePath());
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(log.Contains("is damaged"));

  ASSERT_TRUE(store.SetFloat("Volume", 0.25f));
  EXPECT_EQ(PlainStore(FilePath()).GetFloat("Volume"), 0.25f);
}

// A batch is all or nothing: nothing shows before Commit, a dropped batch changes nothing, and a
// commit is one write of the whole set over the entries as they are at the time of the commit.
TEST_F(PlainStoreTest, ABatchIsOneWriteOfTheWholeSetAndNothingBeforeItsCommit) {
  PlainStore store(FilePath());
  ASSERT_TRUE(store.SetInt("A", 1));
  ASSERT_TRUE(store.SetInt("Gone", 9));
  const std::size_t writes = store.FileWrites();
  {
    // This batch leaves its scope without a Commit, and its destructor must not write the staged
    // changes.
    PlainStore::Batch dropped = store.Begin();
    dropped.SetInt("A", 100).SetBool("Dropped", true).Delete("Gone");
  }
  EXPECT_EQ(store.GetInt("A"), 1);
  EXPECT_FALSE(store.Has("Dropped"));
  EXPECT_TRUE(store.Has("Gone"));
  EXPECT_EQ(store.FileWrites(), writes);

  PlainStore::Batch batch = store.Begin();
  batch.SetInt("A", 2).SetFloat("Volume", 0.5f).SetString("Name", "Ace").Delete("Gone").SetInt("A", 3);
  EXPECT_EQ(store.GetInt("A"), 1) << "staged, not stored";
  // This key is not part of the batch. If Commit wrote back a copy of the entries taken at Begin,
  // the key would be lost.
  ASSERT_TRUE(store.SetString("Between", "kept"));  // written while the batch is open
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(store.FileWrites(), writes + 2) << "one write for the batch, one for the change between";
  EXPECT_TRUE(batch.Empty());

  PlainStore reopened(FilePath());
  EXPECT_EQ(reopened.GetInt("A"), 3) << "the last change of a key counts";
  EXPECT_EQ(reopened.GetFloat("Volume"), 0.5f);
  EXPECT_EQ(reopened.GetString("Name"), "Ace");
  EXPECT_FALSE(reopened.Has("Gone"));
  EXPECT_EQ(reopened.GetString("Between"), "kept");
}

TEST_F(PlainStoreTest, AFailedBatchKeepsEveryOldValueAndAnUnchangedSetIsNotWritten) {
  PlainStore store(FilePath());
  // The temporary batch lives until the end of the full expression, so the whole chain up to
  // Commit works on the same object.
  ASSERT_TRUE(store.Begin().SetInt("A", 1).SetInt("B", 2).Commit());
  AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::BeforeRename);
  // A and B exist already and C is new, so the check covers both changed values and added keys.
  StorageResult result = store.Begin().SetInt("A", 10).SetInt("B", 20).SetInt("C", 30).Commit();
  AtomicFile::SetFailPointForTests(AtomicFile::FailPoint::None);
  EXPECT_FALSE(result);
  auto expectOld = [](const PlainStore& s) {
    EXPECT_EQ(s.GetInt("A"), 1);
    EXPECT_EQ(s.GetInt("B"), 2);
    EXPECT_FALSE(s.Has("C"));
  };
  expectOld(store);
  expectOld(PlainStore(FilePath()));

  const std::size_t writes = store.FileWrites();
  // Three ways to change nothing: a batch of equal values, a single equal value and the deletion
  // of an absent key.
  ASSERT_TRUE(store.Begin().SetInt("A", 1).SetInt("B", 2).Commit());
  ASSERT_TRUE(store.SetInt("A", 1));
  ASSERT_TRUE(store.Delete("NeverThere"));
  EXPECT_EQ(store.FileWrites(), writes) << "nothing changed, so nothing was written";
}

TEST_F(PlainStoreTest, WithoutAFileChangesLastTheRunAndAreNotReportedAsSaved) {
  // An empty path gives a store that lives in memory. Its setters apply the change and still
  // return failure, so a false result here does not mean that the value was refused.
  PlainStore store("");
  const StorageResult set = store.SetBool("HasRun", true);
  EXPECT_FALSE(set);
  EXPECT_NE(set.message.find("kept only until the game ends"), std::string::npos) << set.message;
  EXPECT_FALSE(store.Begin().SetInt("Launches", 2).Commit());
  EXPECT_EQ(store.GetBool("HasRun"), true);
  EXPECT_EQ(store.GetInt("Launches"), 2);
  EXPECT_TRUE(store.FilePath().empty());
  // Removing loses nothing that would have lasted.
  EXPECT_TRUE(store.Delete("HasRun"));
  EXPECT_FALSE(store.Has("HasRun"));
}

TEST_F(PlainStoreTest, ADamagedFileIsSetAsideAndTheDefaultsAreUsed) {
  // A file nested 100,000 deep once crashed every start-up until the player deleted it.
  const std::string cases[] = {std::string(100'000, '[') + std::string(100'000, ']'),
                               R"({"format":1,"entries":{"Volume":{"float":0.5)", "[1, 2]", ""};
  // The cases are brackets that match but nest too deep, text cut short, valid JSON of the wrong
  // shape and an empty file. Each round overwrites the good file left by the round before, and
  // from the second round on a '.damaged' file is already there and has to be replaced.
  for (const std::string& damaged : cases) {
    std::ofstream(FilePath(), std::ios::trunc) << damaged;
    test::LogCapture log;
    {
      PlainStore store(FilePath());
      EXPECT_TRUE(store.Keys().empty());
      EXPECT_TRUE(log.Contains("set aside as '" + FilePath() + ".damaged'")) << damaged.substr(0, 40);
      EXPECT_FALSE(AtomicFile::Exists(FilePath()));
      EXPECT_EQ(AtomicFile::Read(FilePath() + ".damaged"), damaged);
      ASSERT_TRUE(store.SetFloat("Volume", 0.25f));
    }
    EXPECT_EQ(PlainStore(FilePath()).GetFloat("Volume"), 0.25f);
  }
}

TEST_F(PlainStoreTest, InfiniteAndNaNFloatsAreRefusedAndEntriesOutOfRangeAreSkipped) {
  PlainStore store(FilePath());
  ASSERT_TRUE(store.SetFloat("Volume", 0.75f));
  ASSERT_TRUE(store.SetInt("Launches", 3));
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    const StorageResult result = store.SetFloat("Volume", bad);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("'Volume'"), std::string::npos) << result.message;
    // Launches is valid on its own, but the bad float refuses the whole batch, so it must still
    // read 3 below.
    EXPECT_FALSE(store.Begin().SetInt("Launches", 4).SetFloat("MouseSensitivity", bad).Commit());
  }
  // Nothing of the refused changes reached the store or the file, and the file still reads whole.
  EXPECT_EQ(store.GetFloat("Volume"), 0.75f);
  EXPECT_EQ(store.GetInt("Launches"), 3);
  PlainStore reopened(FilePath());
  EXPECT_EQ(reopened.GetFloat("Volume"), 0.75f);
  EXPECT_EQ(reopened.GetInt("Launches"), 3);

  // A hand-edited file: numbers beyond their type, and a list holding a number, are skipped; the
  // rest is read.
  std::ofstream(FilePath(), std::ios::trunc) << R"({"format":1,"entries":{"Volume":{"float":1e39},
      "Launches":{"int":1e12},"PlayMusic":{"bool":true},"TouchSensitivity":{"float":-3.5e38},
      "PracticeSkipPlanes":{"strings":["Bf109",5]}}})";
  test::LogCapture log;
  PlainStore edited(FilePath());
  // A float ends near 3.4e38, so 1e39 and -3.5e38 are both out of range, and 1e12 is beyond a
  // 32-bit int. One wrong element drops the whole list rather than shortening it to "Bf109".
  EXPECT_EQ(edited.Keys(), (std::vector<std::string>{"PlayMusic"}));
  EXPECT_TRUE(log.Contains("Preference 'Volume'"));
  EXPECT_TRUE(log.Contains("Preference 'Launches'"));
  EXPECT_TRUE(log.Contains("Preference 'PracticeSkipPlanes'"));
}

}  // namespace
