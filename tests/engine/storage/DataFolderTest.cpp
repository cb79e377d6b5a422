#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

void Touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "x";
}

TEST(DataFolderTest, StartUpRemovesTheTemporaryFilesOfCutShortWritesAndNothingElse) {
  // What kill -9 in the middle of a save leaves: the temporary file beside the real one.
  test::TempFolder data;
  test::TempFolder outside;
  const std::vector<std::string> ours = {"Preferences.json.tmp.Ab12Cd", "SaveGameArcade.sav.tmp.000000",
                                         "BestScores/Arcade_2.sav.tmp.x9Y8z7"};
  const std::vector<std::string> kept = {"Preferences.json", "SaveGameArcade.sav",     "notes.tmp.txt",
                                         "a.tmp.abc",        "b.tmp.abcdef.bak",       ".tmp.abcdef",
                                         "c.tmp.ab-def",     "BestScores/Arcade_2.sav"};
  for (const auto& name : ours) Touch(data / name);
  for (const auto& name : kept) Touch(data / name);
  // A link into another folder is not followed, and a file of that name elsewhere is not ours.
  Touch(outside / "Elsewhere.sav.tmp.QWERTY");
  std::filesystem::create_directory_symlink(outside.Path(), data / "Linked");

  test::LogCapture log(LogType::Log);
  std::string problem;
  EXPECT_TRUE(DataFolder::PrepareAtStartUp(data.Path(), &problem));
  EXPECT_TRUE(problem.empty()) << problem;
  for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(data / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(data / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(outside / "Elsewhere.sav.tmp.QWERTY"));
  EXPECT_TRUE(log.Contains("Removed 3 unfinished save files"));
  EXPECT_EQ(DataFolder::RemoveStaleTempFiles(data.Path()), 0);

  // Write's own temporary names are recognised, whatever mkostemp chose.
  ASSERT_TRUE(AtomicFile::Write(data / "Probe.json", "{}"));
  EXPECT_TRUE(AtomicFile::IsTempFileName("Probe.json.tmp.zZ09aA"));
  EXPECT_FALSE(AtomicFile::IsTempFileName("Probe.json"));
}

// Reading is whole-file and bounded: exactly the bytes, whatever the size; nothing past the
// limit, also from files that report no size; a clear error for what cannot be read.
TEST(AtomicFileReadTest, ReadsWholeFilesWithinTheLimitAndRefusesTheRest) {
  test::TempFolder folder;
  std::string big(3 * 4096 + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t maxBytes;
    bool read;
  };
  const Case cases[] = {
      {"empty", "", 10, true},          {"one byte", "x", 1, true},
      {"at the limit", big, big.size(), true}, {"one past the limit", big, big.size() - 1, false},
      {"binary, no limit", big, static_cast<std::size_t>(-1), true}, {"nothing allowed", "x", 0, false},
  };
  for (const Case& c : cases) {
    const std::string path = folder / c.name;
    ASSERT_TRUE(AtomicFile::Write(path, c.bytes)) << c.name;
    std::string error;
    const std::optional<std::string> got = AtomicFile::Read(path, &error, c.maxBytes);
    EXPECT_EQ(got.has_value(), c.read) << c.name << ": " << error;
    if (got) {
      EXPECT_EQ(*got, c.bytes) << c.name;
    } else {
      EXPECT_NE(error.find("too large"), std::string::npos) << c.name << ": " << error;
    }
  }

  // A file that reports no size still reads to its end, and still within the limit.
  std::string error;
  const std::optional<std::string> status = AtomicFile::Read("/proc/self/status", &error);
  ASSERT_TRUE(status) << error;
  EXPECT_NE(status->find("Name:"), std::string::npos);
  EXPECT_FALSE(AtomicFile::Read("/proc/self/status", &error, 8));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;

  EXPECT_FALSE(AtomicFile::Read(folder / "missing", &error));
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
  EXPECT_FALSE(AtomicFile::Read(folder.Path(), &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST(DataFolderTest, AFolderThatCannotBeMadeIsReportedInWordsForThePlayer) {
  test::TempFolder root;
  Touch(root / "file");  // --data-dir naming a file, or a folder below one
  for (const std::string& folder : {root / "file", root / "file/below"}) {
    std::string problem;
    EXPECT_FALSE(DataFolder::PrepareAtStartUp(folder, &problem));
    EXPECT_NE(problem.find(folder), std::string::npos) << problem;
    EXPECT_NE(problem.find("nothing you save now is kept after the game ends"), std::string::npos) << problem;
  }
  EXPECT_TRUE(DataFolder::PrepareAtStartUp(root / "new/folder"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "new/folder"));
}

}  // namespace
