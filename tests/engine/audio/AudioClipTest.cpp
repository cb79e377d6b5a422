// Clips from files and from data: WAV sample formats, Ogg Vorbis, and clips named in scenes.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Builds sound files in a temporary folder, some byte by byte and some with the Vorbis encoder,
// loads them through AudioClip or the scene loader and compares what arrives with known samples.
// Wav and FloatBytes return bytes that WriteBytes puts on disk, WriteOgg encodes straight to a
// file, and Tone supplies samples whose values can be computed. Loading turns the WAV formats
// accepted here into 16-bit samples, so one type of expected list serves them. Nothing is played,
// so the fixture uses the silent output.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A minimal WAV: a 16-byte fmt chunk with `format` and `bits`, then `data`.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data, bool extraChunk = false) {
  std::vector<std::uint8_t> out;
  // WAV numbers are little-endian whatever the host: 8000 is 0x1F40, so u32 writes 40 1F 00 00.
  auto u16 = [&](std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(0);  // readers must not trust it
  tag("WAVE");
  if (extraChunk) {  // an odd-sized chunk before fmt: padding must be skipped
    tag("LIST");
    // The size counts the three content bytes but not the zero that pads them to an even length; a
    // reader that skips only 3 would look for the next chunk one byte early.
    u32(3);
    out.insert(out.end(), {1, 2, 3, 0});
  }
  tag("fmt ");
  u32(16);
  u16(format);
  u16(channels);
  u32(8000);
  // Bytes per second, then bytes per frame: 16-bit stereo gives 32000 and 4.
  u32(8000u * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  tag("data");
  u32(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

// Encodes mono samples as Ogg Vorbis (quality 0.5).
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, rate, 0.5f) != 0) return false;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  auto writePage = [&](const ogg_page& page) {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
  };
  // A Vorbis stream opens with these three header packets in this order. Flushing them out even
  // when the page is not full makes the audio start on a new page, as the format demands.
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) writePage(page);
  std::size_t at = 0;
  bool ended = false;
  while (!ended) {
    // Feeds at most 1024 samples a round. The 24000 of a half-second tone go in as 23 full rounds
    // and one of 448; the next finds 0 left.
    const std::size_t count = std::min<std::size_t>(1024, samples.size() - at);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                samples.begin() + static_cast<std::ptrdiff_t>(at + count), buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      at += count;
    } else {
      // Zero samples mark the end of the input: the encoder then gives up what it still holds and
      // flags the last packet, which is what lets the loop finish.
      vorbis_analysis_wrote(&dsp, 0);
    }
    // Blocks do not match the writes: the encoder holds samples back, so one write may yield no
    // block or several.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          writePage(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  std::fclose(file);
  // The block goes before the encoder state that it belongs to, and the info last, since that
  // state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

class AudioClipTest : public test::AudioEngineTest {
 protected:
  void SetUp() override { MakeEngine(AudioOptions::e_Output::Silent); }
};

TEST_F(AudioClipTest, WavSampleFormatsReadAsTheSameValues) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::vector<std::int16_t> expected;
  };
  // Each format is brought to 16 bits. 8-bit samples are centred on 0x80, so 0xC0 becomes (192 -
  // 128) * 256 = 16384. The first 24-bit sample, 0x4000FF, loses its low byte and gives 0x4000.
  // Floats scale by 32767: 0.5 gives 16383.5, rounded to 16384, and -2.0 is clipped to -1, hence
  // -32767 and not -32768.
  const Case cases[] = {
      {"8-bit unsigned", Wav(1, 1, 8, {0x80, 0xC0, 0x00}), {0, 16384, -32768}},
      {"16-bit", Wav(1, 1, 16, {0x00, 0x40, 0x00, 0x80}), {16384, -32768}},
      {"24-bit", Wav(1, 1, 24, {0xFF, 0x00, 0x40, 0x12, 0x00, 0xC0}), {16384, -16384}},
      {"32-bit", Wav(1, 1, 32, {0, 0, 0x00, 0x40, 0, 0, 0x00, 0xC0}), {16384, -16384}},
      {"32-bit float, clipped", Wav(3, 1, 32, FloatBytes({0.5f, -2.0f})), {16384, -32767}},
      {"stereo after a padded chunk", Wav(1, 2, 16, {0x01, 0x00, 0xFF, 0xFF}, true), {1, -1}},
  };
  for (const Case& c : cases) {
    // The path is reused with new contents, so Load has to read the file anew on each call.
    const std::string path = m_folder / "case.wav";
    WriteBytes(path, c.file);
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr) << c.what;
    EXPECT_EQ(clip->Frequency(), 8000) << c.what;
    EXPECT_EQ(clip->Name(), "case") << c.what;
    EXPECT_EQ(clip->Pcm(), c.expected) << c.what;
  }
}

TEST_F(AudioClipTest, UnreadableFilesGiveNoClipAndAWarning) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF WAVE"},
      {"ADPCM", Wav(2, 1, 4, {0, 0}), "not supported"},
      {"six channels", Wav(1, 6, 16, {0, 0}), "channels"},
  };
  for (const Case& c : cases) {
    const std::string path = m_folder / "bad.wav";
    WriteBytes(path, c.bytes);
    // A fresh capture for each case, so an earlier case's warning cannot satisfy the checks.
    test::LogCapture log;
    EXPECT_EQ(AudioClip::Load(path), nullptr) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what;
    EXPECT_TRUE(log.Contains("bad.wav")) << c.what;
  }
  test::LogCapture log;
  EXPECT_EQ(AudioClip::Load(m_folder / "missing.ogg"), nullptr);
  EXPECT_TRUE(log.Contains("missing.ogg"));
}

TEST_F(AudioClipTest, WrittenWavReadsBackAndSamplesRoundTrip) {
  auto clip = Tone(1000.0f, 0.01f, 0.25f);
  std::vector<float> samples(static_cast<std::size_t>(clip->Frames()));
  ASSERT_TRUE(clip->GetData(samples.data(), samples.size()));
  // Sample 12 is a quarter of the 48-sample period, so the sine is at its peak and the value is
  // 0.25. The tolerance leaves room for 16-bit rounding, whose step is about 0.00003.
  EXPECT_NEAR(samples[12], 0.25f * std::sin(2.0f * 3.14159265f * 1000.0f * 12 / c_Rate), 1e-4f);
  const std::string path = m_folder / "out.wav";
  ASSERT_TRUE(WavFile::Write(path, clip->Pcm().data(), static_cast<std::size_t>(clip->Frames()), 1, c_Rate));
  auto back = AudioClip::Load(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Pcm(), clip->Pcm());
  EXPECT_FALSE(clip->SetData(samples.data(), 1, clip->Frames() + 1));  // past the end
  // Writing where the folder does not exist fails and leaves nothing behind.
  EXPECT_FALSE(WavFile::Write(m_folder / "no/such/folder/out.wav", clip->Pcm().data(), 10, 1, c_Rate));
}

TEST_F(AudioClipTest, OggVorbisDecodesToTheToneItHolds) {
  auto tone = Tone(440.0f, 0.5f);
  std::vector<float> samples(static_cast<std::size_t>(tone->Frames()));
  tone->GetData(samples.data(), samples.size());
  const std::string path = m_folder / "tone.ogg";
  ASSERT_TRUE(WriteOgg(path, samples, c_Rate));
  auto clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), c_Rate);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
  // Measure it as a recording would: as the left channel of a stereo stream.
  WavFile::Data asHeard;
  asHeard.channels = 2;
  asHeard.frequency = c_Rate;
  // Doubles each mono sample, because Frequency reads the left value of each left-right pair.
  for (auto s : clip->Pcm()) asHeard.pcm.insert(asHeard.pcm.end(), {s, s});
  EXPECT_NEAR(Frequency(asHeard, 2000, 20000), 440.0, 2.0);
}

TEST_F(AudioClipTest, ScenesNameClipsByResourcePath) {
  std::filesystem::create_directories(m_folder / "Sounds");
  std::filesystem::create_directories(m_folder / "Scenes");
  ASSERT_TRUE(WavFile::Write(m_folder / "Sounds/click.wav", Tone(800, 0.1f)->Pcm().data(), 4800, 1, c_Rate));
  std::ofstream(m_folder / "Scenes/Band.json") << R"({ "objects": [
      { "name": "Click", "components": [ { "type": "AudioSource", "clip": "Sounds/click", "volume": 0.5,
        "playOnAwake": false, "spatialBlend": 1, "rolloffMode": "Linear", "maxDistance": 4000 } ] },
      { "name": "Missing", "components": [ { "type": "AudioSource", "clip": "Sounds/none" } ] } ] })";
  // Set up before the load, since the missing clip is reported then; the scene still loads and
  // that source just has no clip.
  test::LogCapture log;
  ASSERT_NE(m_engine->Scenes().LoadScene("Band"), nullptr);
  auto* click = GameObject::Find("Click")->GetComponent<AudioSource>();
  ASSERT_NE(click->Clip(), nullptr);
  EXPECT_EQ(click->Clip()->Frames(), 4800);
  EXPECT_EQ(click->Volume(), 0.5f);
  EXPECT_EQ(click->RolloffMode(), AudioSource::e_RolloffMode::Linear);
  EXPECT_EQ(click->MaxDistance(), 4000.0f);
  EXPECT_FALSE(click->IsPlaying());
  EXPECT_EQ(GameObject::Find("Missing")->GetComponent<AudioSource>()->Clip(), nullptr);
  EXPECT_TRUE(log.Contains("Sounds/none"));
  // The loaded clip is the one resource for that path.
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/click"), click->Clip());
}

}  // namespace
