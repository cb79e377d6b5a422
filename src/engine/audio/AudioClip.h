// AudioClip: a sound as samples in memory — loaded from a WAV or Ogg Vorbis file, or made in
// code (generated effects, test tones). Shared by every source that plays it; the backends
// upload it to the sound device on first play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `frames` samples per channel of silence. Channels 1 or 2; frequency in Hz.
  static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency);
  // A .wav (PCM 8/16/24/32-bit or 32-bit float) or .ogg (Vorbis) file, mono or stereo.
  // nullptr, after one warning naming the file, when it cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  AudioClip(std::string name, int frames, int channels, int frequency);

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // Samples per channel.
  int Frames() const {
    if (m_released) return m_releasedFrames;
    return m_channels > 0 ? static_cast<int>(m_pcm.size()) / m_channels : 0;
  }
  int Channels() const { return m_channels; }
  int Frequency() const { return m_frequency; }
  // Seconds at pitch 1.
  float Length() const {
    return m_frequency > 0 ? static_cast<float>(Frames()) / static_cast<float>(m_frequency) : 0.0f;
  }

  // Interleaved samples −1..1 from frame `offsetFrames` on; what runs past the end is dropped.
  // False when the offset lies outside the clip.
  bool SetData(const float* samples, std::size_t count, int offsetFrames = 0);
  bool GetData(float* out, std::size_t count, int offsetFrames = 0) const;

  // The samples as stored: interleaved signed 16-bit (made again from the source, if they went).
  const std::vector<std::int16_t>& Pcm() const {
    if (m_released && m_source) Refill();
    return m_pcm;
  }
  std::vector<std::int16_t>& MutablePcm() {
    ++m_version;
    m_released = false;  // what is written now is the clip (from nothing, if it had gone)
    m_source = nullptr;  // and no longer what the source makes
    return m_pcm;
  }
  // Changes whenever the samples do, so an uploaded copy can tell it is stale.
  std::uint64_t Version() const { return m_version; }

  // For a clip nothing writes again (a file, a sound made once): when a sound device has taken
  // its own copy of the samples, ours goes. Frames, length and every later play stay as they
  // were; the samples then read as none (GetData as silence) and SetData takes no more. Files
  // are loaded this way. Backends without a device (the null one) never take them.
  void ReleaseSamplesOnUpload() { m_releaseOnUpload = true; }
  bool HasSamples() const { return !m_released; }
  // Backend hook, once the device holds the current samples.
  void UploadedToDevice() const;

  // For a clip whose samples can be made again (the sound bank's cache file): ours need not
  // stay in memory at all. A silent run never reads them, and a sound device reads them once to
  // take its copy; every read makes them again from the source.
  using SampleSource = std::function<std::vector<std::int16_t>()>;
  void SetSampleSource(SampleSource source) { m_source = std::move(source); }
  // With a source: lets the samples go now, keeping frames and length. False without one.
  bool ReleaseSamples();

 private:
  std::string m_name;
  int m_channels;
  int m_frequency;
  mutable std::vector<std::int16_t> m_pcm;
  std::uint64_t m_version = 0;
  bool m_releaseOnUpload = false;
  mutable bool m_released = false;
  mutable int m_releasedFrames = 0;
  mutable SampleSource m_source;

  // The samples back from the source; a source that no longer gives this clip's frames leaves
  // it silent (said once).
  void Refill() const;
};

}  // namespace engine
