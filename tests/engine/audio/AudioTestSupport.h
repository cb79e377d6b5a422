// Helpers for the audio tests: an engine on a manual clock with its own assets folder, tones
// made in memory, and measurements of what a recording holds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "support/TempFolder.h"

namespace test {

class AudioEngineTest : public ::testing::Test {
 protected:
  static constexpr int c_Rate = 48000;

  // An engine whose audio goes to `output` (recordings land in the temp folder).
  void MakeEngine(engine::AudioOptions::e_Output output, std::string deviceName = "") {
    engine::EngineOptions options;
    options.assetsDir = m_folder.Path();
    options.dataDir = m_folder.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::AudioOptions audio;
    audio.output = output;
    audio.deviceName = std::move(deviceName);
    audio.recordPath = RecordingPath();
    audio.recordFrequency = c_Rate;
    auto system = std::make_unique<engine::AudioSystem>(audio);
    m_audio = system.get();
    m_engine->AddSystem(std::move(system));
  }
  void TearDown() override { m_engine.reset(); }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }
  std::string RecordingPath() const { return m_folder / "heard.wav"; }

  // What has been heard so far, read back from the recording.
  engine::WavFile::Data Heard() {
    EXPECT_TRUE(m_audio->Backend().WriteRecording());
    engine::WavFile::Data data;
    std::string error;
    EXPECT_TRUE(engine::WavFile::Read(RecordingPath(), data, error)) << error;
    return data;
  }
  // Frames recorded so far: where the next measured stretch begins.
  std::size_t HeardFrames() { return Heard().pcm.size() / 2; }

  static std::shared_ptr<engine::AudioClip> Tone(float hertz, float seconds, float amplitude = 0.5f) {
    const int frames = static_cast<int>(seconds * c_Rate);
    auto clip = engine::AudioClip::Create("tone", frames, 1, c_Rate);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      samples[static_cast<std::size_t>(i)] =
          amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / c_Rate);
    }
    clip->SetData(samples.data(), samples.size());
    return clip;
  }

  // Root-mean-square level of one channel (0 left, 1 right) over frames [from, to), 0..1.
  static double Rms(const engine::WavFile::Data& d, int channel, std::size_t from, std::size_t to) {
    double sum = 0.0;
    to = std::min(to, d.pcm.size() / 2);
    if (to <= from) return 0.0;
    for (std::size_t i = from; i < to; ++i) {
      const double v = d.pcm[i * 2 + static_cast<std::size_t>(channel)] / 32767.0;
      sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
  }

  // The frequency of one channel over frames [from, to): rising zero crossings, with the
  // crossing instants interpolated between samples.
  static double Frequency(const engine::WavFile::Data& d, std::size_t from, std::size_t to) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    to = std::min(to, d.pcm.size() / 2);
    for (std::size_t i = from + 1; i < to; ++i) {
      const double a = d.pcm[(i - 1) * 2], b = d.pcm[i * 2];
      if (a < 0.0 && b >= 0.0) {
        const double at = static_cast<double>(i - 1) + (-a) / (b - a);
        if (first < 0.0) first = at;
        last = at;
        ++crossings;
      }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) / ((last - first) / d.frequency);
  }

  TempFolder m_folder;
  std::unique_ptr<engine::Engine> m_engine;
  engine::AudioSystem* m_audio = nullptr;
};

}  // namespace test
