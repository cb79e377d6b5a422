/*
 * Converts between RIFF WAVE bytes and interleaved 16-bit samples. Read loads the whole file and
 * hands it to Parse, which first walks the chunks, then checks the format, and only then converts,
 * so a rejected file leaves the output untouched. Write builds a 44-byte header and the samples in
 * memory before it touches the disk. Integers are read and written byte by byte, low byte first,
 * whatever the host's own order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr std::uint16_t c_FormatPcm = 1;
constexpr std::uint16_t c_FormatFloat = 3;
constexpr std::uint16_t c_FormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int16_t FromFloat(float v) {
  const float clamped = std::clamp(v, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// The tag needs at least four characters; its terminator is not copied.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WavFile::Read(const std::string& path, Data& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the file";
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Parse(bytes.data(), bytes.size(), out, error);
}

bool WavFile::Parse(const std::uint8_t* bytes, std::size_t size, Data& out, std::string& error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t frequency = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks follow each other, each padded to an even length.
  for (std::size_t at = 12; at + 8 <= size;) {
    const std::uint8_t* chunk = bytes + at;
    const std::size_t chunkSize = U32(chunk + 4);
    // The loop condition keeps this subtraction from wrapping. The claimed size is cut to the
    // bytes really present, so later reads stay inside the buffer.
    const std::size_t available = std::min(chunkSize, size - at - 8);
    // The fields read below end 24 bytes into the chunk: 8 of header and 16 of body.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      frequency = U32(chunk + 12);
      bits = U16(chunk + 22);
      // The extensible form holds the real format code in the first two bytes of its sub-format,
      // 24 bytes into the body, hence the 26.
      if (format == c_FormatExtensible && available >= 26) format = U16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = available;  // a truncated file keeps what it has
    }
    // Steps by the claimed size plus padding: a 5-byte body advances 8 + 5 + 1 = 14. A truncated
    // chunk carries the position past the end, which stops the loop.
    at += 8 + chunkSize + (chunkSize & 1);
  }
  // Checked after the walk, so the format chunk may also follow the data chunk.
  if (!channels || !frequency || !bits) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  if (channels > 2) {
    error = std::to_string(channels) + " channels (only mono and stereo are played)";
    return false;
  }
  const bool pcm = format == c_FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floats = format == c_FormatFloat && bits == 32;
  if (!pcm && !floats) {
    error = "sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits is not supported";
    return false;
  }
  const std::size_t bytesPerSample = bits / 8;
  // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  const std::size_t count = dataSize / bytesPerSample / channels * channels;
  out.channels = channels;
  out.frequency = static_cast<int>(frequency);
  out.pcm.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = data + i * bytesPerSample;
    std::int16_t v = 0;
    if (floats) {
      float f;
      // Copied rather than cast, since the sample may not be aligned for a float.
      std::memcpy(&f, s, 4);
      v = FromFloat(f);
    } else if (bits == 8) {
      // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      v = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) << 8);  // 8-bit is unsigned
    } else {
      // The top two bytes of a little-endian sample are its 16-bit value.
      v = static_cast<std::int16_t>(U16(s + bytesPerSample - 2));
    }
    out.pcm[i] = v;
  }
  return true;
}

bool WavFile::Write(const std::string& path, const std::int16_t* pcm, std::size_t frames, int channels, int frequency) {
  const std::size_t dataBytes = frames * static_cast<std::size_t>(channels) * 2;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 100 stereo frames make 400 data bytes, a field
  // of 436 and a file of 444.
  PutU32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, 16);
  PutU16(bytes, c_FormatPcm);
  PutU16(bytes, static_cast<std::uint16_t>(channels));
  PutU32(bytes, static_cast<std::uint32_t>(frequency));
  // Bytes per second, then bytes per frame: 192000 and 4 for stereo at 48000 Hz.
  PutU32(bytes, static_cast<std::uint32_t>(frequency * channels * 2));
  PutU16(bytes, static_cast<std::uint16_t>(channels * 2));
  PutU16(bytes, 16);
  PutTag(bytes, "data");
  PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
    PutU16(bytes, static_cast<std::uint16_t>(pcm[i]));
  }

  const std::string temporary = path + ".part";
  {
    // The inner scope closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out so that a full disk shows in the check below.
    file.flush();
    if (!file) {
      file.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
