// WavFile: reads and writes RIFF WAVE files — the clips players may drop in, and what the
// recording audio backend writes for tests to listen to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WavFile {
 public:
  struct Data {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> pcm;  // interleaved
  };

  // PCM 8/16/24/32-bit and 32-bit float, plain or WAVE_FORMAT_EXTENSIBLE. False with `error`
  // saying why otherwise.
  static bool Read(const std::string& path, Data& out, std::string& error);
  static bool Parse(const std::uint8_t* bytes, std::size_t size, Data& out, std::string& error);
  // 16-bit PCM. Written beside the target first and renamed over it, so a reader never sees half
  // a file. False (and the target untouched) on failure.
  static bool Write(const std::string& path, const std::int16_t* pcm, std::size_t frames, int channels, int frequency);
};

}  // namespace engine
