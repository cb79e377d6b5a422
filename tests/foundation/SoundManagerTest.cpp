// SoundManager and Music on the silent backend: which template a name picks (clip, group,
// missing, empty group), pooled copies going back when they end but not while paused, the fade
// values (and zero-length fades), and the menu music's fade-out and its cut-short by Play.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/GameTypes.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Music.h"
#include "foundation/SoundManager.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

constexpr int c_Rate = 22050;

// A quiet tone `seconds` long; the silent backend ends it on time.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
  const int frames = static_cast<int>(seconds * c_Rate);
  auto clip = AudioClip::Create(name, frames, 1, c_Rate);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.1f * static_cast<float>(i));
  clip->SetData(samples.data(), samples.size());
  return clip;
}

class SoundManagerTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    GetEngine().AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
    GameSettings::PlayMusic = true;
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    GameSettings::PlayMusic = true;
  }

  // The manager as a scene sets it up: clips "Shot" (0.2 s) and "Hum" (1 s); group "Crash" of
  // three, group "Shot" (shadowed by the clip) and the empty group "Nothing".
  SoundManager* MakeManager() {
    auto* manager = GameObject::Create(SoundManager::c_ObjectName)->AddComponent<SoundManager>();
    manager->m_audioClips = {Clip("Shot", 0.2f), nullptr, Clip("Hum", 1.0f)};
    manager->m_audioGroups = {
        {"Crash", {Clip("Crash1", 0.3f), Clip("Crash2", 0.3f), Clip("Crash3", 0.3f)}},
        {"Shot", {Clip("NotTheShot", 0.3f)}},
        {"Nothing", {}},
    };
    Step();  // first frame: the pool and the templates
    return manager;
  }

  static std::string ClipOf(const AudioSource* source) {
    return source && source->Clip() ? source->Clip()->Name() : std::string("(none)");
  }
};

TEST_F(SoundManagerTest, NamesResolveToClipsThenGroupsAndUnknownOrEmptyNamesPlayNothing) {
  SoundManager* manager = MakeManager();
  // Templates: one per filled clip slot, and every member of every group.
  ASSERT_EQ(manager->m_audioSources.size(), 4u);
  EXPECT_EQ(manager->m_audioSources[0].size(), 2u);
  EXPECT_EQ(manager->m_audioSources[1].size(), 3u);
  EXPECT_EQ(manager->m_audioSources[3].size(), 0u);
  AudioSource* tmpl = SoundManager::GetAudioSource("Hum");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl->GetGameObject().Name(), "Sound: Hum");
  EXPECT_EQ(tmpl->GetTransform().Parent(), &manager->GetTransform());
  EXPECT_FALSE(tmpl->IsPlaying());
  EXPECT_EQ(tmpl->SpatialBlend(), 1.0f);
  EXPECT_EQ(tmpl->Spread(), 180.0f);
  EXPECT_EQ(tmpl->RolloffMode(), AudioSource::e_RolloffMode::Linear);

  struct Case {
    const char* name;
    const char* played;  // clip name, or null for nothing
    const char* logged;
  };
  const Case cases[] = {
      {"Shot", "Shot", nullptr},  // a clip wins over a group of its name
      {"Hum", "Hum", nullptr},
      {"Missing", nullptr, "ERROR: No audio clip named Missing found.\n"},
      {"Nothing", nullptr, "Sound group 'Nothing' has no clips"},
      {"", nullptr, "ERROR: No audio clip named  found."},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    AudioSource* copy = SoundManager::PlayClip(c.name);
    if (c.played) {
      ASSERT_NE(copy, nullptr) << c.name;
      EXPECT_EQ(ClipOf(copy), c.played);
      EXPECT_TRUE(copy->IsPlaying());
      EXPECT_TRUE(log.Messages().empty()) << c.name;
    } else {
      EXPECT_EQ(copy, nullptr) << c.name;
      EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
  }
}

TEST_F(SoundManagerTest, AGroupPlaysEachOfItsClipsOverRepeatedCalls) {
  MakeManager();
  Random::InitState(7);
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) heard.insert(ClipOf(SoundManager::PlayClip("Crash")));
  EXPECT_EQ(heard, (std::set<std::string>{"Crash1", "Crash2", "Crash3"}));
}

TEST_F(SoundManagerTest, CopiesAreSetUpFromTheirCallAndGoBackToThePoolWhenTheyEnd) {
  MakeManager();
  AudioSource* shot = SoundManager::PlayClip("Shot", 0.6f, 1.25f);
  AudioSource* hum = SoundManager::PlayClip("Hum", true);
  ASSERT_TRUE(shot && hum);
  SpawnPool* pool = SoundManager::Pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->PoolName(), "Pool_Sounds");
  EXPECT_TRUE(pool->IsSpawned(shot->GetGameObject()));
  EXPECT_EQ(shot->Volume(), 0.6f);
  EXPECT_EQ(shot->Pitch(), 1.25f);
  EXPECT_FALSE(shot->Loop());
  EXPECT_EQ(shot->SpatialBlend(), 0.0f);  // flat, unlike its template
  EXPECT_TRUE(hum->Loop());

  SoundManager::PlayClipAtPosition(Vector3(10.0f, 0.0f, 300.0f), "Crash", 4000);
  EXPECT_EQ(pool->SpawnedCount(), 3u);

  Step(25);  // 0.5 s: the shot (0.2 s at 1.25x) and the crash (0.3 s) have ended; the hum loops
  EXPECT_FALSE(pool->IsSpawned(shot->GetGameObject()));
  EXPECT_TRUE(pool->IsSpawned(hum->GetGameObject()));
  EXPECT_EQ(pool->SpawnedCount(), 1u);

  // The next play reuses an idle copy; a stopped loop goes back too.
  AudioSource* again = SoundManager::PlayClip("Shot");
  EXPECT_EQ(pool->DespawnedCount(), 1u);
  EXPECT_EQ(again->Volume(), 1.0f);
  SoundManager::StopClip(hum);
  SoundManager::StopClip(nullptr);
  Step();
  EXPECT_FALSE(pool->IsSpawned(hum->GetGameObject()));
}

TEST_F(SoundManagerTest, APlacedCopyKeepsItsTemplatesWorldSettingsAndTakesTheRange) {
  MakeManager();
  SoundManager::PlayClipAtPosition(Vector3(10.0f, 0.0f, 300.0f), "Hum", 6000);
  std::vector<AudioSource*> sources;
  GameObject::FindObjectsOfType<AudioSource>(sources);
  const AudioSource* placed = nullptr;
  for (AudioSource* source : sources) {
    if (source->IsPlaying()) placed = source;
  }
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->MaxDistance(), 6000.0f);
  EXPECT_EQ(placed->SpatialBlend(), 1.0f);
  EXPECT_EQ(placed->GetTransform().Position(), Vector3(10.0f, 0.0f, 300.0f));

  // Under an object: once, unless duplicates are allowed.
  GameObject* plane = GameObject::Create("Plane");
  AudioSource* onPlane = SoundManager::PlayClipOn(*plane, "Hum", 2000, false);
  ASSERT_NE(onPlane, nullptr);
  EXPECT_EQ(onPlane->GetTransform().Parent(), &plane->GetTransform());
  EXPECT_EQ(onPlane->GetGameObject().Name(), "Sound: Hum");
  EXPECT_EQ(onPlane->MaxDistance(), 2000.0f);
  EXPECT_EQ(SoundManager::PlayClipOn(*plane, "Hum", 2000, false), nullptr);
  EXPECT_NE(SoundManager::PlayClipOn(*plane, "Hum", 2000, true), nullptr);
}

TEST_F(SoundManagerTest, PausedSoundsStayOutOfThePoolUntilResumedAndOnlyThoseResume) {
  MakeManager();
  AudioSource* hum = SoundManager::PlayClip("Hum", true);
  AudioSource* shot = SoundManager::PlayClip("Shot");
  AudioSource* gone = SoundManager::PlayClip("Hum", true);
  auto* own = GameObject::Create("Radio")->AddComponent<AudioSource>();  // not a pooled sound
  own->SetClip(Clip("Radio", 5.0f));
  own->Play();
  Step();

  SoundManager::PauseAllSounds();
  SoundManager* manager = SoundManager::Instance();
  EXPECT_EQ(manager->m_pausedSources.size(), 4u);
  EXPECT_TRUE(hum->IsPaused() && shot->IsPaused() && own->IsPaused());
  Time::SetTimeScale(0.0f);
  Step(50);  // a second: long past the shot's end, had it played on
  SpawnPool* pool = SoundManager::Pool();
  EXPECT_TRUE(pool->IsSpawned(shot->GetGameObject()));
  EXPECT_TRUE(pool->IsSpawned(hum->GetGameObject()));

  AudioSource* duringPause = SoundManager::PlayClip("Hum", true);
  Object::Destroy(&gone->GetGameObject());
  Step();
  SoundManager::UnpauseAllSounds();
  Time::SetTimeScale(1.0f);
  EXPECT_TRUE(hum->IsPlaying() && shot->IsPlaying() && own->IsPlaying());
  EXPECT_TRUE(duringPause->IsPlaying());
  EXPECT_TRUE(manager->m_pausedSources.empty());

  Step(15);  // the shot finishes its last 0.18 s and goes back
  EXPECT_FALSE(pool->IsSpawned(shot->GetGameObject()));
  EXPECT_TRUE(pool->IsSpawned(hum->GetGameObject()));
}

TEST_F(SoundManagerTest, PausingThroughGameStateTwicePausesOnceAndOneUnpauseResumesAll) {
  MakeManager();
  AudioSource* hum = SoundManager::PlayClip("Hum", true);
  Step();
  GameState::Pause();
  SoundManager::PlayClip("Shot");  // started while paused: not remembered
  GameState::Pause();
  EXPECT_EQ(SoundManager::Instance()->m_pausedSources.size(), 1u);
  EXPECT_TRUE(hum->IsPaused());
  GameState::Unpause();
  EXPECT_TRUE(hum->IsPlaying());
}

TEST_F(SoundManagerTest, FadesReachTheirValuesOnTimeAndZeroLengthFadesJumpToTheEnd) {
  MakeManager();
  AudioSource* engineSound = SoundManager::PlayClip("Hum", true);
  engineSound->Stop();
  SoundManager::FadeInSound(engineSound, 1.0f, 0.75f);
  EXPECT_TRUE(engineSound->IsPlaying());
  Step(24);
  EXPECT_NEAR(engineSound->Volume(), 0.375f, 1e-4f);
  Step(30);
  EXPECT_FLOAT_EQ(engineSound->Volume(), 0.75f);

  // A pause (time scale 0) holds a fade where it is.
  SoundManager::FadeOutSound(engineSound, 1.0f);
  Step(25);
  EXPECT_NEAR(engineSound->Volume(), 0.375f, 0.02f);
  Time::SetTimeScale(0.0f);
  Step();
  const float held = engineSound->Volume();
  Step(20);
  EXPECT_EQ(engineSound->Volume(), held);
  Time::SetTimeScale(1.0f);
  Step(40);
  EXPECT_EQ(engineSound->Volume(), 0.0f);
  EXPECT_TRUE(engineSound->IsPlaying());  // faded out, not stopped

  for (float zero : {0.0f, -1.0f}) {
    test::LogCapture log;
    SoundManager::FadeInSound(engineSound, zero, 0.5f);
    EXPECT_EQ(engineSound->Volume(), 0.5f);
    SoundManager::FadeOutSound(engineSound, zero);
    EXPECT_EQ(engineSound->Volume(), 0.0f);
    Step(3);
    EXPECT_FALSE(std::isnan(engineSound->Volume()));
    EXPECT_TRUE(log.Contains("fade-in")) << zero;
    EXPECT_TRUE(log.Contains("fade-out")) << zero;
  }
  // A source that goes mid-fade ends the fade quietly.
  SoundManager::FadeInSound(engineSound, 1.0f);
  Object::Destroy(&engineSound->GetGameObject());
  Step(60);
}

TEST_F(SoundManagerTest, AManagerMadeAtRunTimeHasNoClipsAndEveryPlayIsLogged) {
  test::LogCapture log;
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject().Name(), "SoundManager");
  EXPECT_EQ(SoundManager::PlayClip("click"), nullptr);
  EXPECT_TRUE(log.Contains("No audio clip named click found."));
  EXPECT_EQ(SoundManager::Instance(), manager);
}

TEST_F(SoundManagerTest, MasterVolumeFadeRunsLinearlyToItsTarget) {
  MakeManager();
  SoundManager::FadeAllSounds(1.0f, 0.0f);
  Step(25);
  EXPECT_NEAR(AudioListener::Volume(), 0.5f, 0.021f);
  Step(30);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  SoundManager::FadeInAllSounds(0.0f);  // logged, and at the settings' volume at once
  EXPECT_EQ(AudioListener::Volume(), GameSettings::Instance()->m_volume);
}

// --- Music ------------------------------------------------------------------------------------

class MusicTest : public SoundManagerTest {
 protected:
  Music* MakeMusic() {
    GameObject* object = GameObject::Create(Music::c_ObjectName);
    auto* source = object->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    source->SetClip(Clip("March", 2.0f));
    auto* music = object->AddComponent<Music>();
    Step();  // the first frame plays it
    return music;
  }
};

TEST_F(MusicTest, FadeOutTakesThreeSecondsOfGameTimeAndLeavesTheMusicStoppedAtFullVolume) {
  Music* music = MakeMusic();
  ASSERT_TRUE(music->Source()->IsPlaying());
  Music::FadeOut();
  Step(75);  // 1.5 s
  EXPECT_NEAR(music->Source()->Volume(), 0.5f, 0.01f);
  EXPECT_TRUE(Music::FadingOut());
  Step(76);
  EXPECT_FALSE(Music::FadingOut());
  EXPECT_FALSE(music->Source()->IsPlaying());
  EXPECT_EQ(music->Source()->Volume(), 1.0f);
}

TEST_F(MusicTest, PlayAndQuitGameStopARunningFadeOut) {
  Music* music = MakeMusic();
  for (bool quit : {false, true}) {
    Music::FadeOut();
    Step(50);
    if (quit) {
      GameState::QuitGame();
    } else {
      Music::Play();
    }
    EXPECT_FALSE(Music::FadingOut()) << quit;
    Step(200);
    EXPECT_TRUE(music->Source()->IsPlaying()) << quit;
    EXPECT_EQ(music->Source()->Volume(), 1.0f) << quit;
  }
}

TEST_F(MusicTest, TheSettingDecidesWhetherPlayAndTogglePlay) {
  Music* music = MakeMusic();
  GameSettings::PlayMusic = false;
  Music::Toggle();
  EXPECT_FALSE(music->Source()->IsPlaying());
  Music::Play();
  EXPECT_FALSE(music->Source()->IsPlaying());
  GameSettings::PlayMusic = true;
  Music::Toggle();
  EXPECT_TRUE(music->Source()->IsPlaying());

  // Music switched off during a fade: Play ends the fade where it would have ended.
  Music::FadeOut();
  Step(10);
  GameSettings::PlayMusic = false;
  Music::Play();
  EXPECT_FALSE(music->Source()->IsPlaying());
  EXPECT_EQ(music->Source()->Volume(), 1.0f);

  // Music with no source anywhere stays quiet.
  Object::DestroyImmediate(&music->GetGameObject());
  GameSettings::PlayMusic = true;
  Music::Play();
  Music::FadeOut();
  Step(200);
  EXPECT_FALSE(Music::FadingOut());
}

}  // namespace
