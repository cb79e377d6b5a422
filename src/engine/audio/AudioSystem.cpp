/*
 * Keeps one backend in step with the sources that are playing. AddPlaying and RemovePlaying
 * maintain a list of raw source pointers; Render walks it, dropping sources whose voice has ended
 * and sending fresh settings for the rest, and EndFrame then moves the backend's clock. The
 * backend is never null, because the null one stands in when OpenAL cannot be opened. A file-wide
 * pointer names the system attached last, until that system shuts down.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

AudioSystem* s_current = nullptr;

std::unique_ptr<AudioBackend> MakeBackend(const AudioOptions& options) {
  switch (options.output) {
    case AudioOptions::e_Output::Silent:
      return std::make_unique<NullAudio>();
    case AudioOptions::e_Output::Record: {
      OpenAlOptions al;
      al.record = true;
      al.recordPath = options.recordPath;
      al.recordFrequency = options.recordFrequency;
      // A null result leaves the switch through the break and reaches the silent fallback shared
      // by both OpenAL cases.
      if (auto backend = CreateOpenAlAudio(al)) return backend;
      break;
    }
    case AudioOptions::e_Output::Device: {
      OpenAlOptions al;
      al.deviceName = options.deviceName;
      if (auto backend = CreateOpenAlAudio(al)) return backend;
      break;
    }
  }
  // No sound card (CI, a server, a broken driver): the game plays on, silently.
  Log::Warning("Audio: playing silently");
  return std::make_unique<NullAudio>();
}

}  // namespace

AudioSystem::AudioSystem(const AudioOptions& options) : m_backend(MakeBackend(options)) { Attach(); }

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<NullAudio>()) {
  Attach();
}

AudioSystem::~AudioSystem() { Shutdown(); }

void AudioSystem::Attach() {
  s_current = this;
  RegisterAudioTypes();
  // Loaders belong to an engine's resources, so a system made with no current engine goes without
  // them.
  if (Engine::HasCurrent()) RegisterAudioLoaders(Engine::Current().GetResources());
}

AudioSystem* AudioSystem::Current() { return s_current; }

void AudioSystem::AddPlaying(AudioSource& source) {
  // A source listed twice would be updated twice a frame and counted twice by PlayingCount.
  if (std::find(m_playing.begin(), m_playing.end(), &source) == m_playing.end()) m_playing.push_back(&source);
}

// The list does not own its sources, so a source has to be removed before it is destroyed.
void AudioSystem::RemovePlaying(AudioSource& source) { std::erase(m_playing, &source); }

void AudioSystem::ListenerPose(Vector3& position, Quaternion& rotation) const {
  if (AudioListener* listener = AudioListener::Current()) {
    position = listener->GetTransform().Position();
    rotation = listener->GetTransform().Rotation();
  } else {
    position = Vector3::Zero();
    rotation = Quaternion::Identity();
  }
}

void AudioSystem::Render() {
  if (m_playing.empty()) return;
  if (!AudioListener::Current() && !m_reportedNoListener) {
    Log::Warning("Audio: sounds are playing but the scene has no audio listener; they are heard from the origin");
    m_reportedNoListener = true;
  }
  Vector3 position;
  Quaternion rotation;
  ListenerPose(position, rotation);
  const float master = AudioListener::Volume();
  // Backwards: a source that finished leaves the list.
  for (std::size_t i = m_playing.size(); i-- > 0;) {
    AudioSource* source = m_playing[i];
    if (m_backend->IsFinished(source->Voice())) {
      // This call must not change m_playing: the erase below relies on index i still meaning this
      // source.
      source->OnVoiceFinished();
      m_playing.erase(m_playing.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    m_backend->Update(source->Voice(), source->ComputeVoice(position, rotation, master));
  }
}

void AudioSystem::EndFrame() { m_backend->Advance(Time::UnscaledDeltaTime()); }

void AudioSystem::Shutdown() {
  // Makes the destructor's call harmless after an explicit Shutdown.
  if (m_shutDown) return;
  m_shutDown = true;
  for (AudioSource* source : m_playing) source->OnBackendGone();
  m_playing.clear();
  m_backend->Shutdown();
  // If a newer system has attached since, the current pointer and the listener's state are left to
  // it.
  if (s_current == this) {
    s_current = nullptr;
    AudioListener::Reset();  // the next run starts at full volume
  }
}

void RegisterAudioTypes() {
  AudioSource::RegisterType();
  AudioListener::RegisterType();
}

void RegisterAudioLoaders(Resources& resources) {
  resources.RegisterLoader<AudioClip>(
      {".wav", ".ogg"}, [](const std::string& fullPath, const std::string&) { return AudioClip::Load(fullPath); });
}

}  // namespace engine
