#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A resource type of the test's own, to show the loader registry: ".num" files hold a number,
// ".numrecipe" recipes make its negative, and paths under "Code/" are made from nothing.
struct Number {
  int value = 0;
};

class ResourcesTest : public test::HeadlessEngineTest {
 protected:
  Resources& Res() { return GetEngine().GetResources(); }

  static std::shared_ptr<Number> ReadNumber(const std::string& fullPath, int sign) {
    std::string text;
    if (!Resources::ReadTextFile(fullPath, text)) return nullptr;
    return std::make_shared<Number>(Number{sign * std::stoi(text)});
  }

  void RegisterNumbers() {
    Res().RegisterLoader<Number>({".num"},
                                 [](const std::string& full, const std::string&) { return ReadNumber(full, 1); });
    Res().RegisterGenerator<Number>({".numrecipe"}, [this](const std::string& full, const std::string&) {
      ++recipesRun;
      return ReadNumber(full, -1);
    });
    Res().RegisterGenerator<Number>({},
                                    [](const std::string& full, const std::string& path) -> std::shared_ptr<Number> {
                                      EXPECT_TRUE(full.empty());
                                      if (path.rfind("Code/", 0) != 0) return nullptr;
                                      return std::make_shared<Number>(Number{1000});
                                    });
  }

  int recipesRun = 0;
};

// A text file is read whole and byte for byte: NULs, CRs and a last line without its newline,
// files of no bytes, and files that report no size (the kernel's); nothing is read from a
// missing path or a folder.
TEST(ResourcesReadTextFileTest, ReadsTheWholeFileAsItIs) {
  test::TempFolder folder;
  std::string big(70000, 'x');  // past any first buffer
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>(i % 251);
  const std::string contents[] = {std::string("a\0b\r\nlast", 10), std::string(), big};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.size());
    const std::string path = folder / "file.txt";
    {
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    std::string read = "left over";
    ASSERT_TRUE(Resources::ReadTextFile(path, read));
    EXPECT_EQ(read, content);
  }
  std::string status;
  ASSERT_TRUE(Resources::ReadTextFile("/proc/self/status", status));
  EXPECT_NE(status.find("Name:"), std::string::npos);
  std::string untouched = "kept";
  EXPECT_FALSE(Resources::ReadTextFile(folder / "missing.txt", untouched));
  EXPECT_FALSE(Resources::ReadTextFile(folder.Path(), untouched));
  EXPECT_EQ(untouched, "kept");
}

TEST_F(ResourcesTest, TextAssetIsFoundByItsPathWithoutExtension) {
  auto table = Resources::Load<TextAsset>("Data/ResourcesTest/Table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Name(), "Table");
  EXPECT_EQ(table->Text(), "Name,Speed\nZero,320\n");
  // With its extension, or written with a leading slash, it is the same resource.
  EXPECT_EQ(Resources::Load<TextAsset>("Data/ResourcesTest/Table.csv"), table);
  EXPECT_EQ(Resources::Load<TextAsset>("/Data/ResourcesTest/Table"), table);
}

TEST_F(ResourcesTest, LoadsAreSharedUntilUnloadUnusedAssetsDropsWhatNoOneHolds) {
  auto table = Resources::Load<TextAsset>("Data/ResourcesTest/Table");
  std::weak_ptr<Template> ring = Resources::Load<Template>("Templates/LoadTest/Ring");
  ASSERT_FALSE(ring.expired());  // the cache holds it
  // The same path as another type is another resource.
  auto ringText = Resources::Load<TextAsset>("Templates/LoadTest/Ring");
  ASSERT_NE(ringText, nullptr);
  EXPECT_EQ(Res().CachedCount(), 3u);
  ringText.reset();

  EXPECT_EQ(Res().UnloadUnusedAssets(), 2u);
  EXPECT_TRUE(ring.expired());
  EXPECT_TRUE(Res().IsCached<TextAsset>("Data/ResourcesTest/Table"));
  EXPECT_FALSE(Res().IsCached<TextAsset>("Templates/LoadTest/Ring"));
  EXPECT_EQ(Resources::Load<TextAsset>("Data/ResourcesTest/Table"), table);
  // Loaded again after the drop: a new copy.
  EXPECT_NE(Resources::Load<Template>("Templates/LoadTest/Ring"), nullptr);
}

TEST_F(ResourcesTest, MissingResourceWarnsOnceAndGivesNull) {
  test::LogCapture log(LogType::Warning);
  EXPECT_EQ(Resources::Load<TextAsset>("Data/ResourcesTest/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("Data/ResourcesTest/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<Number>("Data/ResourcesTest/Seven"), nullptr);  // no loader for the type yet
  ASSERT_EQ(log.Messages().size(), 2u);
  EXPECT_TRUE(log.Contains("Data/ResourcesTest/Nothing"));
}

TEST_F(ResourcesTest, RealFilesWinOverRecipesAndGeneratorsFillTheGaps) {
  RegisterNumbers();
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Data/ResourcesTest/Seven", 7},        // a .num file
      {"Data/ResourcesTest/Both", 1},         // a .num file next to a recipe: the file
      {"Data/ResourcesTest/OnlyRecipe", -5},  // a recipe only
      {"Code/Anything", 1000},                // made in code
      {"Data/ResourcesTest/Nothing", std::nullopt},
  };
  for (const auto& [path, expected] : cases) {
    auto number = Resources::Load<Number>(path);
    if (expected) {
      ASSERT_NE(number, nullptr) << path;
      EXPECT_EQ(number->value, *expected) << path;
    } else {
      EXPECT_EQ(number, nullptr) << path;
    }
  }
  EXPECT_EQ(recipesRun, 1);  // only OnlyRecipe's
}

TEST_F(ResourcesTest, ResourceRefLoadsOnFirstUseAndHoldsTheResource) {
  ResourceRef<TextAsset> notes("Data/ResourcesTest/Table");
  EXPECT_FALSE(Res().IsCached<TextAsset>("Data/ResourcesTest/Table"));
  ASSERT_NE(notes.Get(), nullptr);
  EXPECT_EQ(notes->Name(), "Table");
  EXPECT_EQ(Res().UnloadUnusedAssets(), 0u);
  EXPECT_EQ(notes.Get(), Resources::Load<TextAsset>("Data/ResourcesTest/Table").get());

  ResourceRef<TextAsset> nothing;
  EXPECT_FALSE(nothing);
}

}  // namespace
