// The sound bank: a clip read back from the disk cache or made by a worker thread has exactly the
// samples its recipe makes; a damaged or outdated cache file is ignored and replaced; and the
// clips the level loads are whole by the time anything plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchDataFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "foundation/GameTypes.h"
#include "foundation/SoundBank.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundRecipes.h"
#include "support/CacheFiles.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

std::vector<std::int16_t> Recipe(const std::string& name) { return SoundRecipes::Generate(name)->Pcm(); }

using test::Flipped;
using test::Inode;
using test::ReadBytes;
using test::WriteBytes;

// Short and long, one-shots and a loop, noise and tones.
const char* const c_Some[] = {"click", "GunFire", "EngineLoop", "RankUp"};

TEST(SoundBankTest, ACachedClipReadsBackSampleForSampleAndIsNotMadeAgain) {
  test::TempFolder data;
  for (const char* name : c_Some) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> made = Recipe(name);
    const std::string path = SoundBank::CachePath(data.Path(), name);
    EXPECT_EQ(SoundBank::Samples(name, data.Path()), made);  // made, and kept
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    const ino_t kept = Inode(path);
    EXPECT_EQ(SoundBank::Samples(name, data.Path()), made);  // read back
    EXPECT_EQ(Inode(path), kept) << "a good cache file was written again";
  }
  EXPECT_TRUE(SoundBank::Samples("NoSuchSound", data.Path()).empty());
  EXPECT_FALSE(std::filesystem::exists(SoundBank::CachePath(data.Path(), "NoSuchSound")));
  // No data folder: made all the same, kept nowhere.
  EXPECT_EQ(SoundBank::Samples("click", ""), Recipe("click"));
  // Every recipe has a hash of its own.
  std::vector<std::uint64_t> hashes;
  for (const std::string& name : SoundRecipes::Names()) hashes.push_back(SoundRecipes::RecipeHash(name));
  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(std::adjacent_find(hashes.begin(), hashes.end()), hashes.end());
  EXPECT_EQ(SoundRecipes::RecipeHash("NoSuchSound"), 0u);
}

TEST(SoundBankTest, ADamagedOrOutdatedCacheFileIsIgnoredAndReplaced) {
  test::TempFolder data;
  const std::string name = "GunFire";
  const std::vector<std::int16_t> made = Recipe(name);
  const std::string path = SoundBank::CachePath(data.Path(), name);
  ASSERT_EQ(SoundBank::Samples(name, data.Path()), made);
  const std::string good = ReadBytes(path);
  ASSERT_GT(good.size(), 100u);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"shorter than its header", good.substr(0, 20)},
      {"cut off in the samples", good.substr(0, good.size() - 1)},
      {"longer than it says", good + "xx"},
      {"a sample changed", Flipped(good, good.size() - 7)},
      {"not a cache file", std::string(good.size(), 'A')},
      {"another layout", Flipped(good, 7)},
      {"another recipe's hash", Flipped(good, 8)},
      {"another sample rate", Flipped(good, 16)},
      {"a sample count beyond the file", Flipped(good, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    test::LogCapture log(LogType::Log);
    EXPECT_EQ(SoundBank::Samples(name, data.Path()), made);
    EXPECT_EQ(ReadBytes(path), good) << "the file was not replaced";
    // Damage is reported each time; another version of the recipes once a run.
    if (std::string_view(c.what).rfind("another", 0) != 0) {
      EXPECT_TRUE(log.Contains("Sound cache")) << "nothing said why the clip was made again";
    }
  }
}

TEST(SoundBankTest, WorkersMakeEveryClipAsTheRecipeDoesWhicheverIsAskedFirst) {
  test::ScratchDataFolder data;
  // Twice: the first start synthesises and keeps the clips, the second reads them back.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "made" : "read back");
    SoundBank::Start();
    SoundBank::Start();  // a second start changes nothing
    EXPECT_TRUE(SoundBank::Started());
    // Asked for in table order while the workers go longest first: some are done, some in the
    // making and some not yet begun (those the asking thread makes itself).
    for (const std::string& name : SoundRecipes::Names()) {
      SCOPED_TRACE(name);
      const std::shared_ptr<AudioClip> clip = SoundBank::Clip(name);
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->Name(), name);
      EXPECT_EQ(clip->Frequency(), SoundRecipes::c_SampleRate);
      EXPECT_EQ(clip->Pcm(), Recipe(name));
      EXPECT_EQ(SoundBank::Clip(name), clip);  // one clip, shared
    }
    EXPECT_EQ(SoundBank::Clip("NoSuchSound"), nullptr);
    SoundBank::Stop();
    EXPECT_FALSE(SoundBank::Started());
  }
  for (const std::string& name : SoundRecipes::Names()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(SoundBank::CachePath(data.Path(), name))) << name;
  }
  // Stopped while the workers are busy: they finish the clip in hand and are joined.
  std::filesystem::remove_all(data.Path() + "/" + std::string(SoundBank::c_CacheFolder));
  SoundBank::Start();
  SoundBank::Stop();
  EXPECT_FALSE(SoundBank::Started());
  // Not started: a clip is made on the spot.
  EXPECT_EQ(SoundBank::Clip("click")->Pcm(), Recipe("click"));
}

// A clip whose samples sit in the cache holds none in memory until something reads them (a silent
// run never does; a sound device once, for its copy); without a cache file it keeps them.
TEST(SoundBankTest, AClipKeptInTheCacheHoldsNoSamplesUntilReadAndThenReadsAsMade) {
  test::ScratchDataFolder data;
  SoundBank::Start();
  for (const char* name : c_Some) {
    SCOPED_TRACE(name);
    const std::shared_ptr<AudioClip> clip = SoundBank::Clip(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<std::int16_t> made = Recipe(name);
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_EQ(clip->Frames(), static_cast<int>(made.size()));
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(made.size()) / SoundRecipes::c_SampleRate);
    std::vector<float> head(64);
    ASSERT_TRUE(clip->GetData(head.data(), head.size()));
    EXPECT_EQ(clip->Pcm(), made);
    EXPECT_FLOAT_EQ(head[10], static_cast<float>(made[10]) / 32767.0f);
  }
  // A damaged cache file: the read makes the samples again from the recipe.
  const std::shared_ptr<AudioClip> gun = SoundBank::Clip("GunFire");
  gun->UploadedToDevice();  // as OpenAL does once it has its copy
  EXPECT_FALSE(gun->HasSamples());
  WriteBytes(SoundBank::CachePath(data.Path(), "GunFire"), "not a sound");
  EXPECT_EQ(gun->Pcm(), Recipe("GunFire"));
  SoundBank::Stop();

  // No data folder: nothing to read them back from, so they stay.
  DataFolder::SetOverride(std::string());
  const std::shared_ptr<AudioClip> click = SoundBank::Clip("click");
  ASSERT_NE(click, nullptr);
  EXPECT_TRUE(click->HasSamples());
  EXPECT_EQ(click->Pcm(), Recipe("click"));
}

// The level's sound manager, loaded while the workers run, as at start-up.
TEST(SoundBankTest, TheLevelsClipsAreWholeWhenTheyFirstPlayAndTheWorkersEndWithTheEngine) {
  test::TempFolder data;
  {
    EngineOptions options;
    options.headless = true;
    options.assetsDir = std::string(BRACKWING_TEST_ASSETS) + "/../../assets";
    options.dataDir = data.Path();
    Engine engine(options, std::make_unique<ManualClock>());
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
    RegisterGameTypes();
    SoundBank::Start();
    GameObject::Create("AudioListener")->AddComponent<AudioListener>();
    const auto manager = Resources::Load<Template>("Sounds/SoundManager");
    ASSERT_NE(manager, nullptr);
    manager->Instantiate();
    engine.StepFrames(1, 0.02);
    for (const char* name : {"click", "KnifeSlashUp", "TypewriterSingleKey01"}) {
      SCOPED_TRACE(name);
      AudioSource* played = SoundManager::PlayClip(name);
      ASSERT_NE(played, nullptr);
      ASSERT_NE(played->Clip(), nullptr);
      EXPECT_EQ(played->Clip()->Pcm(), Recipe(name));
    }
  }
  EXPECT_FALSE(SoundBank::Started());
  EXPECT_TRUE(std::filesystem::is_regular_file(SoundBank::CachePath(data.Path(), "MenuMarch")));
}

}  // namespace
