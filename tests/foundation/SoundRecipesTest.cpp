// The generated sounds: every clip the game plays by name has a recipe that gives a clip of the
// right length, audible and below full scale, the same on every run; loops join without a
// seam; low sounds are low and hissing sounds high; a real file wins over a recipe; and the
// shipped sound manager and music templates name only clips that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "foundation/GameTypes.h"
#include "foundation/Music.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundRecipes.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

std::vector<float> Samples(const AudioClip& clip) {
  std::vector<float> out(static_cast<std::size_t>(clip.Frames()));
  clip.GetData(out.data(), out.size());
  return out;
}
float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}
float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}
// Share of the energy below `hz` (a one-pole split): near 1 for a rumble, near 0 for a hiss.
float LowShare(const std::vector<float>& s, float hz) {
  const float a = 1.0f - std::exp(-6.2831853f * hz / SoundRecipes::c_SampleRate);
  float y = 0.0f;
  double low = 0.0, all = 0.0;
  for (float v : s) {
    y += a * (v - y);
    low += double(y) * y;
    all += double(v) * v;
  }
  return all > 0.0 ? static_cast<float>(low / all) : 0.0f;
}

// Each recipe's samples, made once for the whole file.
const std::vector<float>& Generated(const std::string& name) {
  static std::map<std::string, std::vector<float>> made;
  auto it = made.find(name);
  if (it == made.end()) {
    const auto clip = SoundRecipes::Generate(name);
    it = made.emplace(name, clip ? Samples(*clip) : std::vector<float>{}).first;
  }
  return it->second;
}

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  bool loop;
};
// Every clip the game asks for by name, with how long it may run.
const Expected c_Clips[] = {
    {"click", 0.02f, 0.1f, false},
    {"TypewriterSingleKey01", 0.03f, 0.15f, false},
    {"KnifeSlashUp", 0.15f, 0.5f, false},
    {"KnifeSlashDown", 0.15f, 0.5f, false},
    {"WhooshMedium", 0.3f, 1.0f, false},
    {"GunFire", 0.08f, 0.3f, false},  // fired 10+ times a second: short
    {"BrassShellBounce01", 0.2f, 0.8f, false},
    {"MultipleBulletHits01", 0.3f, 1.0f, false},
    {"Explosion01", 1.5f, 3.5f, false},
    {"Explosion02", 1.5f, 3.5f, false},
    {"Explosion03", 1.5f, 3.5f, false},
    {"RocketLaunch01", 0.8f, 2.5f, false},
    {"HealthUp", 0.3f, 1.0f, false},
    {"NewPowerup01", 0.5f, 1.5f, false},
    {"Purchase01", 0.4f, 1.5f, false},
    {"WaveEndStinger", 1.0f, 3.0f, false},
    {"RankUp", 0.8f, 2.5f, false},
    {"GameEndStinger", 1.5f, 4.0f, false},
    {"HighScoreBugle", 1.5f, 4.0f, false},
    {"CountUpTick", 0.02f, 0.08f, false},  // repeated fast by the count-up numbers
    {"EngineLoop", 1.0f, 4.0f, true},
    {"EngineDamagedLoop", 1.0f, 4.0f, true},
    {"EngineFlyby", 2.0f, 5.0f, false},
    {"PulseJetLoop", 0.5f, 3.0f, true},
    {"SteamLoop", 1.0f, 4.0f, true},
    {"FlakAttackStart", 0.3f, 3.5f, false},
    {"FlakAttackEnd", 0.2f, 1.5f, false},
    {"WaterCoolingStart", 0.3f, 3.5f, false},
    {"WaterCoolingEnd", 0.2f, 1.5f, false},
    {"ExplosiveShellsStart", 0.3f, 3.5f, false},
    {"ExplosiveShellsEnd", 0.2f, 1.5f, false},
    {"RocketsStart", 0.3f, 3.5f, false},
    {"RocketsEnd", 0.2f, 1.5f, false},
    {"FighterSupportStart", 0.3f, 3.5f, false},
    {"FighterSupportEnd", 0.2f, 1.5f, false},
    {"RapidFireStart", 0.3f, 3.5f, false},
    {"RapidFireEnd", 0.2f, 1.5f, false},
    {"ShieldBoostStart", 0.3f, 3.5f, false},
    {"ShieldBoostEnd", 0.2f, 1.5f, false},
    {"MenuMarch", 12.0f, 40.0f, true},  // long enough not to tire in a minute of menus
};

TEST(SoundRecipesTest, EveryNamedClipIsAudibleBelowFullScaleAndOfItsLength) {
  for (const Expected& e : c_Clips) {
    SCOPED_TRACE(e.name);
    const auto clip = SoundRecipes::Generate(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), e.name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), SoundRecipes::c_SampleRate);
    EXPECT_GE(clip->Length(), e.minSeconds);
    EXPECT_LE(clip->Length(), e.maxSeconds);
    EXPECT_EQ(SoundRecipes::IsLoop(e.name), e.loop);
    const std::vector<float>& s = Generated(e.name);
    EXPECT_LE(Peak(s), SoundRecipes::c_MaxPeak + 1e-4f);
    EXPECT_GT(Peak(s), 0.3f);
    EXPECT_GT(Rms(s), 0.02f);
    if (!e.loop) {
      // One-shots start and end at rest, with no click.
      EXPECT_LT(std::abs(s.front()), 0.01f);
      EXPECT_LT(std::abs(s.back()), 0.01f);
    }
  }
  // No recipe goes untested, and there is none for an unknown name.
  EXPECT_EQ(SoundRecipes::Names().size(), std::size(c_Clips));
  EXPECT_EQ(SoundRecipes::Generate("NoSuchSound"), nullptr);
  EXPECT_FALSE(SoundRecipes::Has("NoSuchSound"));
}

TEST(SoundRecipesTest, LoopsJoinWithoutASeamAndEveryRunSoundsTheSame) {
  for (const Expected& e : c_Clips) {
    SCOPED_TRACE(e.name);
    const std::vector<float>& first = Generated(e.name);
    EXPECT_EQ(first, Samples(*SoundRecipes::Generate(e.name)));
    if (!e.loop) continue;
    // The step from the last sample back to the first is no bigger than the clip's ordinary
    // large steps.
    std::vector<float> steps;
    for (std::size_t i = 1; i < first.size(); ++i) steps.push_back(std::abs(first[i] - first[i - 1]));
    std::sort(steps.begin(), steps.end());
    const float p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(first.front() - first.back()), p99);
  }
}

TEST(SoundRecipesTest, RumblesAreLowAndHissesAreHigh) {
  struct Case {
    const char* name;
    bool low;
  };
  const Case cases[] = {
      {"EngineLoop", true}, {"EngineDamagedLoop", true}, {"Explosion01", true},     {"FlakAttackStart", true},
      {"SteamLoop", false}, {"KnifeSlashUp", false},     {"KnifeSlashDown", false}, {"BrassShellBounce01", false},
      {"click", false},     {"WhooshMedium", false},
  };
  for (const Case& c : cases) {
    const float share = LowShare(Generated(c.name), 500.0f);
    if (c.low) {
      EXPECT_GT(share, 0.5f) << c.name;
    } else {
      EXPECT_LT(share, 0.2f) << c.name;
    }
  }
}

// Resources over a folder of our own, with the recipes registered.
class SoundResourcesTest : public ::testing::Test {
 protected:
  void MakeEngine(const std::string& assets) {
    EngineOptions options;
    options.headless = true;
    options.assetsDir = assets;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
    m_engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
    RegisterGameTypes();
  }
  void TearDown() override { m_engine.reset(); }

  test::TempFolder m_assets, m_data;
  std::unique_ptr<Engine> m_engine;
};

TEST_F(SoundResourcesTest, RecipesAnswerForTheSoundsFolderAndARealFileWins) {
  std::filesystem::create_directories(m_assets / "Sounds");
  const std::vector<std::int16_t> own(800, 1000);
  ASSERT_TRUE(WavFile::Write(m_assets / "Sounds/click.wav", own.data(), own.size(), 1, 8000));
  MakeEngine(m_assets.Path());
  test::LogCapture log;

  const auto click = Resources::Load<AudioClip>("Sounds/click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Frequency(), 8000);  // the file, not the recipe
  const auto gun = Resources::Load<AudioClip>("Sounds/GunFire");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->Frequency(), SoundRecipes::c_SampleRate);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/GunFire"), gun);  // made once, then shared
  EXPECT_EQ(Resources::Load<AudioClip>("Other/GunFire"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/NoSuchSound"), nullptr);
}

TEST_F(SoundResourcesTest, TheShippedManagerAndMusicPlayEveryNameTheGameAsksFor) {
  MakeEngine(std::string(BRACKWING_TEST_ASSETS) + "/../../assets");
  GameObject::Create("AudioListener")->AddComponent<AudioListener>();
  test::LogCapture log;
  const auto managerTemplate = Resources::Load<Template>("Sounds/SoundManager");
  const auto musicTemplate = Resources::Load<Template>("Sounds/IntroMusic");
  ASSERT_TRUE(managerTemplate && musicTemplate);
  managerTemplate->Instantiate();
  GameObject* musicObject = musicTemplate->Instantiate();
  m_engine->StepFrames(1, 0.02);
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

  std::vector<std::string> names;
  for (const Expected& e : c_Clips) {
    const std::string name = e.name;
    if (name.rfind("Explosion0", 0) == 0 || name == "MenuMarch") continue;
    names.push_back(name);
  }
  names.push_back("Explosion");
  for (const std::string& name : names) EXPECT_NE(SoundManager::PlayClip(name), nullptr) << name;
  EXPECT_TRUE(log.Messages().empty());

  // The march plays from the music object's first frame, looping.
  ASSERT_NE(musicObject, nullptr);
  AudioSource* march = musicObject->GetComponent<Music>()->Source();
  ASSERT_NE(march, nullptr);
  EXPECT_EQ(march->Clip()->Name(), "MenuMarch");
  EXPECT_TRUE(march->IsPlaying());
  EXPECT_TRUE(march->Loop());
}

}  // namespace
