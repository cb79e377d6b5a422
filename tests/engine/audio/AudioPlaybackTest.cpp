// What the player hears, checked in a recording of OpenAL's own mix.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Fixture whose mix is recorded, so the tests measure samples and not only the source's own
// account of itself. The usual pattern is to note HeardFrames(), change a setting, Step, then
// measure Heard() from the noted frame on. The start must be noted before the Step, because the
// recording only grows and holds everything since SetUp.
class AudioPlaybackTest : public test::AudioEngineTest {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies use both pointers without
  // checking them. MakeEngine comes first because it sets m_audio, which the next line reads.
  void SetUp() override {
    MakeEngine(AudioOptions::e_Output::Record);
    ASSERT_FALSE(m_audio->Backend().IsSilent()) << "OpenAL's loopback device is needed to record";
    listener = GameObject::Create("Listener")->AddComponent<AudioListener>();
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }

  // Frames of 0.02 s are 960 frames at 48 kHz; measurements skip the stretch's first and last
  // frame, where the change of settings falls.
  static constexpr std::size_t c_FrameSamples = 960;

  // Set anew in SetUp for each test and not freed by the fixture. They are not to be used once
  // TearDown has reset the engine.
  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
};

// Ten steps are 0.2 s of game time, so at pitch 2 the 440 Hz tone is heard at 880 Hz and the
// clip's time reaches 0.4 s; at pitch 0.5 it is 220 Hz and 0.1 s. The tolerance grows with the
// pitch, so the relative error allowed stays the same.
TEST_F(AudioPlaybackTest, PitchScalesTheFrequencyHeardAndTheClipsTime) {
  source->SetClip(Tone(440.0f, 2.0f));
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    source->SetPitch(pitch);
    const std::size_t start = HeardFrames();
    source->Play();
    Step(10);
    const auto heard = Heard();
    EXPECT_NEAR(Frequency(heard, start + c_FrameSamples, start + 9 * c_FrameSamples), 440.0 * pitch, 4.0 * pitch)
        << "pitch " << pitch;
    EXPECT_NEAR(source->Time(), 0.2f * pitch, 0.002f) << "pitch " << pitch;
    source->Stop();
    // One more frame after Stop, so the next round's start is noted past the end of this tone.
    Step();
  }
}

// A clip that may give its samples to the device keeps none once OpenAL has them, and still
// plays, again and again, with its length and time as before; one that may not keeps them.
TEST_F(AudioPlaybackTest, AClipWhoseSamplesWentToTheDevicePlaysOnAndAgain) {
  auto kept = Tone(300.0f, 1.0f);
  auto given = Tone(440.0f, 1.0f);
  given->ReleaseSamplesOnUpload();
  AudioSource* other = GameObject::Create("Other")->AddComponent<AudioSource>();
  other->SetClip(kept);
  other->Play();
  // The step gives the playing source a frame of audio. This clip never had ReleaseSamplesOnUpload
  // called, so its samples must still be there afterwards.
  Step();
  other->Stop();
  EXPECT_TRUE(kept->HasSamples());
  EXPECT_FALSE(kept->Pcm().empty());

  source->SetClip(given);
  // The second round starts with the samples already gone from the clip, so it can only sound from
  // what the device holds.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t start = HeardFrames();
    source->Play();
    Step(10);
    EXPECT_FALSE(given->HasSamples());
    EXPECT_TRUE(given->Pcm().empty());
    EXPECT_EQ(given->Frames(), c_Rate);
    EXPECT_FLOAT_EQ(given->Length(), 1.0f);
    EXPECT_NEAR(Frequency(Heard(), start + c_FrameSamples, start + 9 * c_FrameSamples), 440.0, 4.0);
    EXPECT_NEAR(source->Time(), 0.2f, 0.002f);
    source->Stop();
    Step();
  }
  const float one = 0.25f;
  EXPECT_FALSE(given->SetData(&one, 1)) << "the samples live on the device only";
}

// Five steps put the pause at about 0.1 s. The time must then stand exactly still for five more,
// and reach about 0.2 s after the five that follow UnPause. A sine of amplitude 0.5 has an RMS
// near 0.35, so 0.1 separates sound from silence with room to spare.
TEST_F(AudioPlaybackTest, PauseSilencesAndUnpauseGoesOnWhereItStopped) {
  source->SetClip(Tone(300.0f, 2.0f));
  source->Play();
  Step(5);
  source->Pause();
  const float pausedAt = source->Time();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  const std::size_t quietFrom = HeardFrames();
  Step(5);
  EXPECT_EQ(source->Time(), pausedAt);
  const std::size_t quietTo = HeardFrames();

  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  Step(5);
  const auto heard = Heard();
  EXPECT_LT(Rms(heard, 0, quietFrom + c_FrameSamples, quietTo - c_FrameSamples), 1e-4);
  EXPECT_GT(Rms(heard, 0, quietTo + c_FrameSamples, quietTo + 4 * c_FrameSamples), 0.1);
  EXPECT_NEAR(source->Time(), pausedAt + 0.1f, 0.002f);

  // Play on a paused source resumes as well; on a playing one it starts over.
  source->Pause();
  source->Play();
  // No frame is stepped between these calls, so the time shows what Play itself did: unchanged
  // after resuming, back to zero after starting over.
  EXPECT_NEAR(source->Time(), pausedAt + 0.1f, 0.002f);
  source->Play();
  EXPECT_NEAR(source->Time(), 0.0f, 0.002f);
}

TEST_F(AudioPlaybackTest, WorldPlacedSoundFallsWithDistance) {
  source->SetClip(Tone(500.0f, 3.0f));
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  source->SetRolloffMode(AudioSource::e_RolloffMode::Linear);
  source->SetMinDistance(1.0f);
  source->SetMaxDistance(101.0f);
  source->Play();
  struct Case {
    float distance;
    double level;  // relative to the sound at the minimum distance
  };
  // Linear roll-off from 1 to 101 gives 1 - (distance - 1) / 100, so 26 gives 0.75 and 51 gives
  // 0.5. The last case comes back from silence to full level.
  const Case cases[] = {{1.0f, 1.0}, {26.0f, 0.75}, {51.0f, 0.5}, {101.0f, 0.0}, {1.0f, 1.0}};
  double reference = 0.0;
  for (const Case& c : cases) {
    source->GetTransform().SetPosition(Vector3(0, 0, c.distance));
    const std::size_t start = HeardFrames();
    Step(5);
    const double rms = Rms(Heard(), 0, start + c_FrameSamples, start + 4 * c_FrameSamples);
    // The first case sets the reference, so it has to be the one at the minimum distance. Dividing
    // by it leaves out the mix's absolute gain.
    if (reference == 0.0) reference = rms;
    EXPECT_NEAR(rms / reference, c.level, 0.01) << "at " << c.distance;
  }
  // The same source flat (2D) is heard alike at any distance.
  source->SetSpatialBlend(0.0f);
  // At 51 the placed sound was at half level, so a ratio near 1 shows that distance no longer
  // counts.
  source->GetTransform().SetPosition(Vector3(0, 0, 51));
  const std::size_t start = HeardFrames();
  Step(5);
  EXPECT_NEAR(Rms(Heard(), 0, start + c_FrameSamples, start + 4 * c_FrameSamples) / reference, 1.0, 0.05);
}

TEST_F(AudioPlaybackTest, SoundsToTheListenersRightComeFromTheRightSpeaker) {
  source->SetClip(Tone(500.0f, 3.0f));
  source->SetLoop(true);
  source->SetSpatialBlend(1.0f);
  source->SetMinDistance(100.0f);  // no fall-off here: only the direction matters
  source->GetTransform().SetPosition(Vector3(10, 0, 0));
  source->Play();
  struct Case {
    float listenerYaw;  // degrees
    float spread;
    int louder;  // 0 left, 1 right, -1 neither
  };
  // A yaw of 180 turns the listener round, which puts the source at +x on the left. A spread of
  // 180 evens out the two channels, and 360 swaps the sides. Each case sets both values, so none
  // carries over from the one before.
  const Case cases[] = {{0.0f, 0.0f, 1}, {180.0f, 0.0f, 0}, {0.0f, 180.0f, -1}, {0.0f, 360.0f, 0}};
  for (const Case& c : cases) {
    listener->GetTransform().SetRotation(Quaternion::Euler(0, c.listenerYaw, 0));
    source->SetSpread(c.spread);
    const std::size_t start = HeardFrames();
    Step(5);
    const auto heard = Heard();
    const double left = Rms(heard, 0, start + c_FrameSamples, start + 4 * c_FrameSamples);
    const double right = Rms(heard, 1, start + c_FrameSamples, start + 4 * c_FrameSamples);
    const std::string what = "yaw " + std::to_string(c.listenerYaw) + ", spread " + std::to_string(c.spread);
    if (c.louder == 1) {
      // Louder means at least twice the RMS of the other channel; the case with no louder side
      // allows 5 per cent between them.
      EXPECT_GT(right, left * 2) << what;
    } else if (c.louder == 0) {
      EXPECT_GT(left, right * 2) << what;
    } else {
      EXPECT_NEAR(left, right, left * 0.05) << what;
    }
  }
}

TEST_F(AudioPlaybackTest, MasterVolumeScalesEverything) {
  source->SetClip(Tone(400.0f, 3.0f));
  source->Play();
  std::size_t start = HeardFrames();
  Step(5);
  const double full = Rms(Heard(), 0, start + c_FrameSamples, start + 4 * c_FrameSamples);
  // Set on the listener class, not on the source, while the tone plays on. Only the ratio to the
  // earlier stretch is checked, so the tone's own level does not matter.
  AudioListener::SetVolume(0.25f);
  start = HeardFrames();
  Step(5);
  EXPECT_NEAR(Rms(Heard(), 0, start + c_FrameSamples, start + 4 * c_FrameSamples) / full, 0.25, 0.01);
}

}  // namespace
