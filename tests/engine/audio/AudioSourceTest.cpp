// Sources on the null backend: time, ends, lifecycle and the mixing sums, without a device.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Checks playback state and the gain and direction sums on the silent backend, which still keeps
// voices and moves time along. The tests reach it through Null to count voices and read their
// settings. Play, SetTime and SetActive show in the source at once, while volume, pitch and mute
// are looked up on the voice after a Step. ComputeVoice needs neither a voice nor a frame: it
// takes the listener's pose and the master volume as arguments.
class AudioSourceTest : public test::AudioEngineTest {
 protected:
  void SetUp() override {
    MakeEngine(AudioOptions::e_Output::Silent);
    object = GameObject::Create("Speaker");
    source = object->AddComponent<AudioSource>();
    source->SetClip(Tone(440.0f, 0.5f));
  }
  // The cast holds only for an engine made with the silent output, as in SetUp.
  NullAudio& Null() { return static_cast<NullAudio&>(m_audio->Backend()); }

  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, SilentPlaybackKeepsTimeAndEnds) {
  struct Case {
    float pitch;
    bool loop;
    int frames;  // of 0.02 s
    bool playing;
    float time;
  };
  // The clip lasts 0.5 s. 30 frames are 0.6 s, which ends a plain source and rewinds it to 0 but
  // leaves a looping one at 0.6 - 0.5 = 0.1. At pitch 2, 15 frames already use up 0.6 s of clip.
  const Case cases[] = {
      {1.0f, false, 10, true, 0.2f},  {1.0f, false, 30, false, 0.0f}, {2.0f, false, 10, true, 0.4f},
      {2.0f, false, 15, false, 0.0f}, {1.0f, true, 30, true, 0.1f},
  };
  for (const Case& c : cases) {
    source->SetPitch(c.pitch);
    source->SetLoop(c.loop);
    source->Play();
    Step(c.frames);
    EXPECT_EQ(source->IsPlaying(), c.playing) << c.pitch << " " << c.loop << " " << c.frames;
    EXPECT_NEAR(source->Time(), c.time, 1e-4f) << c.pitch << " " << c.loop << " " << c.frames;
    source->Stop();
  }
  // A source that ended gives its voice back.
  source->SetLoop(false);
  source->Play();
  Step(30);
  EXPECT_EQ(m_audio->PlayingCount(), 0);
  EXPECT_EQ(Null().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsWherePlayStarts) {
  source->SetTime(0.3f);
  EXPECT_EQ(source->Time(), 0.3f);
  source->Play();
  Step(5);
  EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
  source->SetTime(9.0f);  // clamped to the clip
  EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, DisablingStopsEnablingPlaysOnAwakeDestroyingLetsGo) {
  source->Play();
  Step();
  object->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(m_audio->PlayingCount(), 0);

  {
    test::LogCapture log;
    source->Play();  // on an inactive object: refused, and said so
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("disabled audio source"));
  }

  source->SetPlayOnAwake(true);
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  source->SetPlayOnAwake(false);
  // Disabling stops what the activation started; with play-on-awake off, enabling does not start
  // it again.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->IsPlaying());

  source->Play();
  Object::Destroy(object);
  Step();
  EXPECT_EQ(m_audio->PlayingCount(), 0);
  EXPECT_EQ(Null().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
  source->Play();
  source->SetClip(Tone(220.0f, 1.0f));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Null().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterVolumeReachTheVoice) {
  source->SetVolume(0.5f);
  source->Play();
  Step();
  EXPECT_NEAR(Null().Settings(source->Voice())->gain, 0.5f, 1e-6f);
  AudioListener::SetVolume(0.5f);
  source->SetPitch(1.5f);
  // The gain is the product of the source's volume and the master volume: 0.5 * 0.5 = 0.25.
  Step();
  EXPECT_NEAR(Null().Settings(source->Voice())->gain, 0.25f, 1e-6f);
  EXPECT_EQ(Null().Settings(source->Voice())->pitch, 1.5f);
  source->SetMute(true);
  Step();
  EXPECT_EQ(Null().Settings(source->Voice())->gain, 0.0f);
}

TEST_F(AudioSourceTest, DistanceAndBlendGiveTheGainAndDirection) {
  struct Case {
    const char* what;
    float blend;
    AudioSource::e_RolloffMode rolloff;
    float minDistance, maxDistance, spread;
    Vector3 position;
    float gain;
    float sideways;  // direction.x
  };
  using R = AudioSource::e_RolloffMode;
  // Linear rolloff is (max - d) / (max - min), so (12 - 7) / 10 = 0.5; the logarithmic one is min
  // / d with d held at max, so 2 / 8 = 0.25. Blend mixes that with the flat gain of 1, so half
  // blend past max gives 0.5. The sideways part is scaled by blend and by 1 - spread / 180: 0.5 at
  // 90 and -1 at 360.
  const Case cases[] = {
      {"flat ignores distance", 0.0f, R::Linear, 1, 11, 0, {0, 0, 100}, 1.0f, 0.0f},
      {"linear, inside min", 1.0f, R::Linear, 2, 12, 0, {0, 0, 1}, 1.0f, 0.0f},
      {"linear, half way", 1.0f, R::Linear, 2, 12, 0, {0, 0, 7}, 0.5f, 0.0f},
      {"linear, past max", 1.0f, R::Linear, 2, 12, 0, {0, 0, 50}, 0.0f, 0.0f},
      {"log, twice min", 1.0f, R::Logarithmic, 2, 100, 0, {0, 0, 4}, 0.5f, 0.0f},
      {"log, held at max", 1.0f, R::Logarithmic, 2, 8, 0, {0, 0, 80}, 0.25f, 0.0f},
      {"half blend, past max", 0.5f, R::Linear, 2, 12, 0, {0, 0, 50}, 0.5f, 0.0f},
      {"right of the listener", 1.0f, R::Linear, 20, 30, 0, {10, 0, 0}, 1.0f, 1.0f},
      {"right, half blend", 0.5f, R::Linear, 20, 30, 0, {10, 0, 0}, 1.0f, 0.5f},
      {"right, spread 90", 1.0f, R::Linear, 20, 30, 90, {10, 0, 0}, 1.0f, 0.5f},
      {"right, spread 360", 1.0f, R::Linear, 20, 30, 360, {10, 0, 0}, 1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    source->SetSpatialBlend(c.blend);
    source->SetRolloffMode(c.rolloff);
    source->SetMinDistance(c.minDistance);
    source->SetMaxDistance(c.maxDistance);
    source->SetSpread(c.spread);
    object->GetTransform().SetPosition(c.position);
    const VoiceSettings voice = source->ComputeVoice(Vector3::Zero(), Quaternion::Identity(), 1.0f);
    EXPECT_NEAR(voice.gain, c.gain, 1e-5f) << c.what;
    EXPECT_NEAR(voice.direction.x, c.sideways, 1e-5f) << c.what;
    EXPECT_LE(voice.direction.Magnitude(), 1.0f + 1e-5f) << c.what;
  }
  // Seen from a listener that moved and turned: the source straight ahead is centred.
  source->SetSpatialBlend(1.0f);
  source->SetSpread(0);
  object->GetTransform().SetPosition(Vector3(5, 0, 10));
  // The listener at z 20 faces back along -z, so the source at z 10 is straight ahead and z comes
  // out as 1 in the listener's own space.
  const VoiceSettings ahead = source->ComputeVoice(Vector3(5, 0, 20), Quaternion::Euler(0, 180, 0), 1.0f);
  EXPECT_NEAR(ahead.direction.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.direction.z, 1.0f, 1e-5f);
}

TEST_F(AudioSourceTest, ANonexistentDeviceMeansSilenceNotFailure) {
  // MakeEngine builds the new engine before it lets go of the one it replaces, so the old one is
  // dropped first. The pointers from SetUp belong to the old engine and must not be used after
  // this.
  m_engine.reset();
  test::LogCapture log;
  MakeEngine(AudioOptions::e_Output::Device, "Brackwing test: no such device");
  EXPECT_TRUE(m_audio->Backend().IsSilent());
  EXPECT_TRUE(log.Contains("silently"));
  auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  speaker->SetClip(Tone(440.0f, 1.0f));
  speaker->Play();
  Step(5);
  EXPECT_TRUE(speaker->IsPlaying());
  EXPECT_NEAR(speaker->Time(), 0.1f, 1e-4f);
}

class AudioWithoutSystemTest : public test::HeadlessEngineTest {};

TEST_F(AudioWithoutSystemTest, SourcesStayIdle) {
  auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  speaker->SetClip(AudioClip::Create("blank", 100, 1, 8000));
  speaker->Play();
  // No Step has run, so this cannot be the 12.5 ms clip (100 frames at 8000 Hz) having run out:
  // Play did not start it.
  EXPECT_FALSE(speaker->IsPlaying());
}

}  // namespace
