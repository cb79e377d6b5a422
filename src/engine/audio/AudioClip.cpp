/*
 * Holds a clip's samples as interleaved 16-bit values, decodes them from Ogg or WAV files, and
 * converts them to and from floats. The samples may leave memory, either once a device has its
 * copy or on request when a source can make them again. m_released marks that state and
 * m_releasedFrames keeps the length meanwhile. Readers and writers therefore try Refill first and
 * must cope with samples that stay gone.
 */
#include "engine/audio/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool EndsWithIgnoreCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Only `text` is lowered, so `suffix` has to be given in lower case. The cast matters because
  // std::tolower is undefined for negative char values.
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool ReadOgg(const std::string& path, WavFile::Data& out, std::string& error) {
  OggVorbis_File vorbis;
  if (ov_fopen(path.c_str(), &vorbis) != 0) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    error = info ? std::to_string(info->channels) + " channels (only mono and stereo are played)" : "no stream";
    ov_clear(&vorbis);
    return false;
  }
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  // The total counts samples per channel, hence the multiplication. It is negative when the length
  // is unknown, and the vector then just grows as it is filled.
  if (total > 0) out.pcm.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(out.channels));
  char buffer[16384];
  int section = 0;
  for (;;) {
    // Little-endian, 16-bit, signed.
    const long got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      if (got == OV_HOLE) continue;  // a gap in the stream: keep going
      error = "damaged stream";
      ov_clear(&vorbis);
      return false;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    // ov_read returns bytes and each sample takes two, so 4096 bytes are 2048 samples, or 1024
    // stereo frames.
    out.pcm.insert(out.pcm.end(), samples, samples + got / 2);
  }
  ov_clear(&vorbis);
  return true;
}

}  // namespace

// m_channels is initialised before m_pcm because it is declared first, so the size uses the
// clamped count: 100 frames with 6 channels asked for give 200 samples.
AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : m_name(std::move(name)),
      m_channels(std::clamp(channels, 1, 2)),
      m_frequency(std::max(frequency, 1)),
      m_pcm(static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(m_channels)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
  return std::make_shared<AudioClip>(std::move(name), frames, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  WavFile::Data data;
  std::string error;
  const bool ok = EndsWithIgnoreCase(path, ".ogg") ? ReadOgg(path, data, error) : WavFile::Read(path, data, error);
  if (!ok) {
    Log::Warningf("Cannot load the sound '{}': {}", path, error);
    return nullptr;
  }
  // Made with no frames, since the decoded vector is moved in whole. The name is the file name
  // without folder or extension: "Sounds/click.ogg" becomes "click".
  auto clip =
      std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), 0, data.channels, data.frequency);
  clip->m_pcm = std::move(data.pcm);
  clip->ReleaseSamplesOnUpload();
  return clip;
}

void AudioClip::UploadedToDevice() const {
  if (!m_releaseOnUpload || m_released) return;
  // Frames() counts m_pcm, so the length has to be noted before the vector is emptied. Swapping
  // with a temporary gives the memory back, which clear() would not.
  m_releasedFrames = Frames();
  std::vector<std::int16_t>().swap(m_pcm);
  m_released = true;
}

bool AudioClip::ReleaseSamples() {
  if (!m_source) return false;
  if (!m_released) {
    m_releasedFrames = Frames();
    std::vector<std::int16_t>().swap(m_pcm);
    m_released = true;
  }
  return true;
}

void AudioClip::Refill() const {
  std::vector<std::int16_t> made = m_source();
  // A different length would contradict the frames already reported for this clip. Dropping the
  // source also prevents another attempt and another warning on each read.
  if (made.size() != static_cast<std::size_t>(m_releasedFrames) * static_cast<std::size_t>(m_channels)) {
    Log::Warningf("Audio clip '{}': its samples could not be made again ({} of {} frames); it plays silent",
                  m_name, m_channels > 0 ? made.size() / static_cast<std::size_t>(m_channels) : 0, m_releasedFrames);
    m_source = nullptr;
    return;
  }
  m_pcm = std::move(made);
  // m_version stays as it is: these are the same samples again, so a copy already uploaded remains
  // current.
  m_released = false;
}

bool AudioClip::SetData(const float* samples, std::size_t count, int offsetFrames) {
  if (m_released && m_source) Refill();
  if (m_released) return false;  // the rest of the clip lives on the device only
  m_source = nullptr;            // written: no longer what the source makes
  // `count` is in samples but the offset is in frames: frame 10 of a stereo clip starts at sample
  // 20. An offset exactly at the end is accepted and writes nothing.
  const std::size_t start = static_cast<std::size_t>(offsetFrames) * static_cast<std::size_t>(m_channels);
  if (offsetFrames < 0 || start > m_pcm.size()) return false;
  const std::size_t n = std::min(count, m_pcm.size() - start);
  for (std::size_t i = 0; i < n; ++i) {
    // Clamped before scaling, since louder input would not fit 16 bits: 1.5 is stored as 32767,
    // and 0.5 gives 16383.5, rounded to 16384.
    m_pcm[start + i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  ++m_version;
  return true;
}

bool AudioClip::GetData(float* out, std::size_t count, int offsetFrames) const {
  if (m_released && m_source) Refill();
  if (m_released) {
    // Samples that cannot come back read as silence, while the result still tells whether the
    // offset lies in the clip.
    std::fill(out, out + count, 0.0f);
    return offsetFrames >= 0 && offsetFrames <= Frames();
  }
  const std::size_t start = static_cast<std::size_t>(offsetFrames) * static_cast<std::size_t>(m_channels);
  if (offsetFrames < 0 || start > m_pcm.size()) return false;
  const std::size_t n = std::min(count, m_pcm.size() - start);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(m_pcm[start + i]) / 32767.0f;
  std::fill(out + n, out + count, 0.0f);
  return true;
}

}  // namespace engine
