/*
 * Plays clips through OpenAL, either on a sound device or, when recording, on a loopback device
 * whose output is pulled as samples and written to a WAV file. CreateOpenAlAudio opens the device
 * and context and hands both to the backend, which owns them until Shutdown. Start looks up or
 * uploads the clip's buffer, takes a free source and plays it; the returned id is that source's
 * index in m_voices and holds until Stop. Advance belongs once in each frame: it sweeps out
 * buffers of clips that are gone and, when recording, renders that frame's share of sound.
 */
#include "engine/audio/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Frames rendered per call. The render buffer holds two floats for each, left and right, and a
// longer stretch is taken in several passes.
constexpr int c_RenderChunkFrames = 4096;
constexpr int c_SweepEveryFrames = 120;  // how often buffers of clips no one holds are freed

class OpenAlAudio final : public AudioBackend {
 public:
  OpenAlAudio(ALCdevice* device, ALCcontext* context, const OpenAlOptions& options, LPALCRENDERSAMPLESSOFT render)
      : m_device(device), m_context(context), m_options(options), m_render(render) {
    // AL calls act on the current context, so this must come before the distance and Doppler
    // settings below.
    alcMakeContextCurrent(m_context);
    // Distance is applied by the sources themselves (linear or logarithmic roll-off with their
    // own spatial blend), so OpenAL only pans.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    if (m_render) m_renderBuffer.resize(static_cast<std::size_t>(c_RenderChunkFrames) * 2);
  }

  // Does nothing after an explicit Shutdown, which leaves m_context null.
  ~OpenAlAudio() override { Shutdown(); }

  const char* Name() const override { return m_render ? "OpenAL (recording)" : "OpenAL"; }
  bool IsSilent() const override { return false; }

  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                const VoiceSettings& settings) override {
    if (!clip || !MakeCurrent()) return c_NoVoice;
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return c_NoVoice;
    // Slots are reused after Stop and none is removed before Shutdown, so the index of a playing
    // voice never shifts. A new source is generated only when every slot is taken.
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.used; });
    if (it == m_voices.end()) {
      ALuint source = 0;
      // OpenAL keeps an error until it is read. Clearing it here makes the check below speak for
      // alGenSources alone.
      alGetError();
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) {
        if (!m_reportedFull) Log::Warning("Audio: every OpenAL source is playing; further sounds are dropped");
        m_reportedFull = true;
        return c_NoVoice;
      }
      // Positions are then relative to the listener, so the direction in VoiceSettings can be
      // passed on without ever moving OpenAL's own listener.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
      Voice fresh;
      fresh.source = source;
      it = m_voices.insert(m_voices.end(), std::move(fresh));
    }
    it->used = true;
    it->clip = clip;
    it->buffer = buffer;
    alSourcei(it->source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(it->source, settings);
    // The offset refers to the attached buffer, so it is set after AL_BUFFER; set before
    // alSourcePlay, it is where playback begins. It is clamped because OpenAL rejects an offset
    // outside the buffer.
    alSourcef(it->source, AL_SEC_OFFSET,
              static_cast<ALfloat>(std::clamp(offsetSeconds, 0.0, static_cast<double>(clip->Length()))));
    alSourcePlay(it->source);
    return static_cast<VoiceId>(it - m_voices.begin());
  }

  void Update(VoiceId voice, const VoiceSettings& settings) override {
    if (const Voice* v = Find(voice)) Apply(v->source, settings);
  }

  void SetPaused(VoiceId voice, bool paused) override {
    const Voice* v = Find(voice);
    if (!v) return;
    ALint state = 0;
    // alSourcePlay resumes a paused source but restarts a stopped one from the beginning. Checking
    // the state keeps an unpause from replaying a sound that has already ended.
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(v->source);
    if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
  }

  void Stop(VoiceId voice) override {
    Voice* v = Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    // Detaching matters as much as stopping: OpenAL refuses to delete a buffer that is still
    // attached to a source, and SweepBuffers counts an unused voice as holding none.
    alSourcei(v->source, AL_BUFFER, 0);
    v->used = false;
    v->clip.reset();
    v->buffer = 0;
  }

  bool IsFinished(VoiceId voice) const override {
    const Voice* v = Find(voice);
    // An id with no voice behind it counts as finished. A paused voice does not, since its state
    // is AL_PAUSED.
    if (!v) return true;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }

  double Time(VoiceId voice) const override {
    const Voice* v = Find(voice);
    if (!v) return 0.0;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void Seek(VoiceId voice, double seconds) override {
    if (const Voice* v = Find(voice)) {
      const double length = v->clip ? v->clip->Length() : 0.0;
      alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(std::clamp(seconds, 0.0, length)));
    }
  }

  void Advance(float seconds) override {
    if (!MakeCurrent()) return;
    if (++m_framesSinceSweep >= c_SweepEveryFrames) {
      m_framesSinceSweep = 0;
      SweepBuffers();
    }
    if (!m_render) return;
    // Only whole frames can be rendered, so the fraction is carried over to keep the recording
    // from drifting. At 48000 Hz a frame of 0.0167 s owes 801.6: 801 are rendered and 0.6 is added
    // to the next.
    m_owedFrames += static_cast<double>(seconds) * m_options.recordFrequency;
    auto frames = static_cast<std::size_t>(m_owedFrames);
    m_owedFrames -= static_cast<double>(frames);
    while (frames > 0) {
      // 10000 frames go out as 4096, 4096 and 1808.
      const std::size_t chunk = std::min<std::size_t>(frames, c_RenderChunkFrames);
      m_render(m_device, m_renderBuffer.data(), static_cast<ALCsizei>(chunk));
      for (std::size_t i = 0; i < chunk * 2; ++i) {
        // The loopback mix is float with the limiter off, so loud sounds together may pass 1.
        // Clamping keeps them from overflowing 16 bits.
        const float v = std::clamp(m_renderBuffer[i], -1.0f, 1.0f);
        m_recorded.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
      }
      frames -= chunk;
    }
  }

  bool WriteRecording() override {
    if (!m_render || m_options.recordPath.empty()) return false;
    // m_recorded holds left and right in turn, so half its size is the frame count. It is not
    // cleared, and a later call writes the whole recording again from the start.
    const bool ok =
        WavFile::Write(m_options.recordPath, m_recorded.data(), m_recorded.size() / 2, 2, m_options.recordFrequency);
    if (!ok) Log::Errorf("Audio: cannot write the recording '{}'", m_options.recordPath);
    return ok;
  }

  void Shutdown() override {
    if (!m_context) return;
    // Comes first, while m_render and the recorded samples are in place; it does nothing for a
    // normal device.
    if (m_render) WriteRecording();
    alcMakeContextCurrent(m_context);
    // Sources go before buffers, because a buffer still attached to a source cannot be deleted.
    for (auto& v : m_voices) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
    m_voices.clear();
    for (auto& [clip, entry] : m_buffers) alDeleteBuffers(1, &entry.buffer);
    m_buffers.clear();
    for (ALuint buffer : m_retired) alDeleteBuffers(1, &buffer);
    m_retired.clear();
    // A context must not be current when it is destroyed, and it must be destroyed before its
    // device is closed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
  }

 private:
  struct Voice {
    ALuint source = 0;
    bool used = false;
    std::shared_ptr<const AudioClip> clip;  // keeps the clip (and so its buffer) while playing
    ALuint buffer = 0;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
    std::uint64_t version = 0;
  };

  // Gives null for negative ids such as c_NoVoice, for ids past the end and for stopped voices, so
  // the callers need just one check. The pointer is good only until Start adds a slot, which may
  // move the vector.
  Voice* Find(VoiceId voice) {
    if (voice < 0 || voice >= static_cast<VoiceId>(m_voices.size())) return nullptr;
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    return v.used ? &v : nullptr;
  }
  const Voice* Find(VoiceId voice) const { return const_cast<OpenAlAudio*>(this)->Find(voice); }

  bool MakeCurrent() {
    if (!m_context) return false;
    // The current context is shared by the whole process, so it is checked again here in case
    // something else has changed it.
    if (alcGetCurrentContext() != m_context) alcMakeContextCurrent(m_context);
    return true;
  }

  static void Apply(ALuint source, const VoiceSettings& s) {
    // OpenAL rejects a negative gain or pitch and would keep the previous value, so both are held
    // at zero or above.
    alSourcef(source, AL_GAIN, std::max(0.0f, s.gain));
    alSourcef(source, AL_PITCH, std::max(0.0f, s.pitch));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // OpenAL's space is right-handed with −z ahead; ours is left-handed with +z ahead.
    alSource3f(source, AL_POSITION, s.direction.x, s.direction.y, -s.direction.z);
  }

  // The device's copy of the clip, uploaded on first use and again after the samples change.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = m_buffers.find(clip.get());
    if (it != m_buffers.end()) {
      // Same address, but a clip freed and another made in its place is not the same clip.
      if (it->second.clip.lock() == clip && it->second.version == clip->Version()) return it->second.buffer;
      // A voice may still be playing the outdated copy, so it is set aside for SweepBuffers
      // instead of being deleted here.
      m_retired.push_back(it->second.buffer);
      m_buffers.erase(it);
    }
    // Pcm() may make the samples again from the clip's source. If it is still empty there is
    // nothing to upload, and Start reports c_NoVoice.
    if (clip->Pcm().empty()) return 0;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    // The format also decides panning: by default OpenAL places mono buffers in space and plays
    // stereo ones as they are.
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->Pcm().data(), static_cast<ALsizei>(clip->Pcm().size() * sizeof(std::int16_t)),
                 clip->Frequency());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      Log::Warningf("Audio: OpenAL would not take the sound '{}' (error {:#x})", clip->Name(), error);
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    // The map holds the clip weakly, so a cached upload does not keep the clip alive. The version
    // stored here is what later reveals changed samples.
    m_buffers.emplace(clip.get(), Buffer{clip, buffer, clip->Version()});
    // OpenAL copied the samples; a clip that allows it keeps none of its own from now on.
    clip->UploadedToDevice();
    return buffer;
  }

  void SweepBuffers() {
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
      // Expiry means that no voice holds the clip either, since a playing voice keeps a strong
      // reference to it.
      if (it->second.clip.expired()) {
        m_retired.push_back(it->second.buffer);
        it = m_buffers.erase(it);
      } else {
        ++it;
      }
    }
    // A buffer can only go once no source holds it.
    std::erase_if(m_retired, [this](ALuint buffer) {
      const bool inUse = std::any_of(m_voices.begin(), m_voices.end(),
                                     [buffer](const Voice& v) { return v.used && v.buffer == buffer; });
      // Deleting inside the predicate works because std::erase_if calls it once per element. A
      // buffer still in use stays in the list for a later sweep.
      if (!inUse) alDeleteBuffers(1, &buffer);
      return !inUse;
    });
  }

  ALCdevice* m_device;
  ALCcontext* m_context;
  OpenAlOptions m_options;
  LPALCRENDERSAMPLESSOFT m_render;  // non-null: recording through the loopback device
  std::vector<Voice> m_voices;
  std::unordered_map<const AudioClip*, Buffer> m_buffers;
  // Buffers no longer in m_buffers that wait for deletion, because a voice may still hold them.
  std::vector<ALuint> m_retired;
  std::vector<float> m_renderBuffer;
  std::vector<std::int16_t> m_recorded;
  double m_owedFrames = 0.0;
  int m_framesSinceSweep = 0;
  bool m_reportedFull = false;
};

// The loopback functions belong to an extension, so they are looked up at run time after checking
// that it is present. Returns null, with an error logged, when any step fails.
std::unique_ptr<AudioBackend> OpenLoopback(const OpenAlOptions& options) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    Log::Error("Audio: this OpenAL has no loopback device to record with");
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device || !render) {
    Log::Error("Audio: cannot open OpenAL's loopback device");
    return nullptr;
  }
  // Float output, no HRTF and no limiter: what is recorded is the plain mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               options.recordFrequency,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  // The attributes are key and value pairs ended by a zero. They must agree with the rest of the
  // recording path, which expects interleaved stereo floats at recordFrequency.
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    Log::Error("Audio: cannot make an OpenAL context on the loopback device");
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context, options, render);
}

}  // namespace

// With `record` set there is no fallback to a real device. Otherwise null means that no device or
// context could be had, and the caller has to choose another backend.
std::unique_ptr<AudioBackend> CreateOpenAlAudio(const OpenAlOptions& options) {
  if (options.record) return OpenLoopback(options);
  // A null name asks OpenAL for the system's default device.
  ALCdevice* device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
  if (!device) {
    Log::Warningf("Audio: no sound device could be opened{}",
                  options.deviceName.empty() ? "" : " named '" + options.deviceName + "'");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    Log::Warning("Audio: the sound device would not make an OpenAL context");
    // The backend that would own the device does not exist yet, so it has to be closed here.
    alcCloseDevice(device);
    return nullptr;
  }
  const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Infof("Audio: playing on '{}'", name ? name : "?");
  // The null render function is what marks a normal device: Advance then only sweeps, and
  // WriteRecording returns false.
  return std::make_unique<OpenAlAudio>(device, context, options, nullptr);
}

}  // namespace engine
