/*
 * Plays one clip through at most one backend voice, whose id in m_voice is the state most methods
 * turn on. Play computes the voice settings from the listener's pose, starts the voice and reports
 * the source to the audio system as playing. Stop, disabling and destruction give the voice back,
 * while the system's callbacks clear it when the clip ends or the backend goes. With no voice, a
 * position set by SetTime waits in m_startTime for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioReflection.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSource::~AudioSource() {
  // Destroyed without OnDestroy (the engine tearing down): the voice must not outlive us.
  if (m_voice != AudioBackend::c_NoVoice) Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == m_clip) return;
  // The old clip's voice must end before the clip is swapped. This also drops a waiting start
  // time, so call SetTime after SetClip; setting the same clip again changes nothing.
  Stop();
  m_clip = std::move(clip);
}

// --- Playing -------------------------------------------------------------------------------

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Current();
  if (!system || !m_clip) return;
  if (!IsActiveAndEnabled()) {
    Log::Warningf("Cannot play the disabled audio source on '{}'", GetGameObject().Name());
    return;
  }
  // A paused source resumes where it was, while a playing one gives up its voice and starts again
  // from the beginning.
  if (m_voice != AudioBackend::c_NoVoice) {
    if (m_paused) {
      UnPause();
      return;
    }
    system->Backend().Stop(m_voice);
    m_voice = AudioBackend::c_NoVoice;
  }
  Vector3 position;
  Quaternion rotation;
  system->ListenerPose(position, rotation);
  m_voice = system->Backend().Start(m_clip, m_startTime, ComputeVoice(position, rotation, AudioListener::Volume()));
  // The start time serves one Play only; the next starts at 0 unless SetTime is called again.
  m_startTime = 0.0f;
  m_paused = false;
  if (m_voice != AudioBackend::c_NoVoice) system->AddPlaying(*this);
}

void AudioSource::Pause() {
  // Without a voice there is nothing to pause, so a Pause before Play does not hold that Play
  // back.
  if (m_voice == AudioBackend::c_NoVoice || m_paused) return;
  m_paused = true;
  if (AudioSystem* system = AudioSystem::Current()) system->Backend().SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
  if (m_voice == AudioBackend::c_NoVoice || !m_paused) return;
  m_paused = false;
  if (AudioSystem* system = AudioSystem::Current()) system->Backend().SetPaused(m_voice, false);
}

void AudioSource::Stop() {
  // Cleared even when nothing plays, so Stop also cancels a position set in advance.
  m_startTime = 0.0f;
  m_paused = false;
  if (m_voice == AudioBackend::c_NoVoice) return;
  if (AudioSystem* system = AudioSystem::Current()) {
    system->Backend().Stop(m_voice);
    system->RemovePlaying(*this);
  }
  m_voice = AudioBackend::c_NoVoice;
}

bool AudioSource::IsPlaying() const {
  if (m_voice == AudioBackend::c_NoVoice || m_paused) return false;
  AudioSystem* system = AudioSystem::Current();
  // The backend keeps a finished voice taken until it is stopped, so holding a voice does not yet
  // mean that sound is playing.
  return system && !system->Backend().IsFinished(m_voice);
}

float AudioSource::Time() const {
  if (m_voice == AudioBackend::c_NoVoice) return m_startTime;
  AudioSystem* system = AudioSystem::Current();
  return system ? static_cast<float>(system->Backend().Time(m_voice)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  const float length = m_clip ? m_clip->Length() : 0.0f;
  // Without a clip the length is 0 and every position becomes 0, so the clip has to be set first.
  const float t = std::clamp(seconds, 0.0f, length);
  if (m_voice == AudioBackend::c_NoVoice) {
    m_startTime = t;
  } else if (AudioSystem* system = AudioSystem::Current()) {
    system->Backend().Seek(m_voice, t);
  }
}

// Gives the finished voice back to the backend, which frees it for other sources. Unlike Stop, it
// does not call RemovePlaying.
void AudioSource::OnVoiceFinished() {
  if (AudioSystem* system = AudioSystem::Current()) system->Backend().Stop(m_voice);
  m_voice = AudioBackend::c_NoVoice;
  m_paused = false;
}

// Only forgets the voice: the backend that issued the id is gone, so there is nothing left to
// stop.
void AudioSource::OnBackendGone() {
  m_voice = AudioBackend::c_NoVoice;
  m_paused = false;
}

// --- Settings ------------------------------------------------------------------------------

void AudioSource::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { m_pitch = std::max(0.0f, pitch); }
void AudioSource::SetSpatialBlend(float blend) { m_spatialBlend = std::clamp(blend, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float distance) { m_minDistance = std::max(0.0f, distance); }
void AudioSource::SetMaxDistance(float distance) { m_maxDistance = std::max(0.0f, distance); }
void AudioSource::SetSpread(float degrees) { m_spread = std::clamp(degrees, 0.0f, 360.0f); }

VoiceSettings AudioSource::ComputeVoice(const Vector3& listenerPosition, const Quaternion& listenerRotation,
                                        float masterVolume) const {
  VoiceSettings voice;
  voice.pitch = m_pitch;
  voice.loop = m_loop;
  const float blend = m_spatialBlend;
  float attenuation = 1.0f;
  // A fully 2D source skips all of this, keeping full attenuation gain and the default direction
  // wherever the listener is.
  if (blend > 0.0f) {
    // The source as the listener sees it: x right, y up, z ahead.
    const Vector3 relative = Quaternion::Inverse(listenerRotation) * (GetTransform().Position() - listenerPosition);
    const float distance = relative.Magnitude();
    const float nearest = m_minDistance;
    // The setters do not compare the two distances, so a maximum below the minimum is raised here.
    // The clamps below need their bounds in order.
    const float farthest = std::max(m_maxDistance, nearest);
    if (m_rolloffMode == e_RolloffMode::Linear) {
      // From 1 to 11, a source at distance 6 is halfway and gets 0.5. When both distances are
      // equal there is no slope to divide by, so the sound cuts off sharply just past them.
      attenuation = farthest > nearest ? 1.0f - std::clamp((distance - nearest) / (farthest - nearest), 0.0f, 1.0f)
                                       : (distance <= nearest ? 1.0f : 0.0f);
    } else {
      // Gain falls as nearest over distance: with a minimum of 1, distance 4 gives 0.25. Past the
      // maximum it stays at its last value instead of reaching zero. The tiny lower bounds prevent
      // a division by zero when the minimum distance is 0.
      attenuation = nearest / std::clamp(distance, std::max(nearest, 1e-6f), std::max(farthest, 1e-6f));
      attenuation = std::min(attenuation, 1.0f);
    }
    // At the listener's own position there is no direction to normalise, so the default one is
    // kept.
    if (distance > 1e-6f) {
      // Panning: the sideways part of the direction shrinks with less blend and more spread
      // (180 degrees: none at all; beyond that it turns to the other side).
      const Vector3 n = relative / distance;
      const float side = blend * (1.0f - m_spread / 180.0f);
      const float x = n.x * side;
      const float y = n.y * side;
      // Depth makes up whatever length the narrowed sides lost, so the direction stays a unit
      // vector. A source straight to the right with blend 1 and spread 90 gets x 0.5 and z about
      // 0.87. The sign of n.z keeps a source behind the listener behind.
      const float z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
      voice.direction = Vector3(x, y, n.z < 0.0f ? -z : z);
    }
  }
  // Blends between unattenuated and fully attenuated sound: blend 0.5 with attenuation 0.2 gives
  // 0.5 + 0.1 = 0.6.
  const float heard = (1.0f - blend) + blend * attenuation;
  // Muting only zeroes the gain; the voice is not stopped by it.
  voice.gain = m_mute ? 0.0f : m_volume * heard * masterVolume;
  return voice;
}

// --- Lifecycle -----------------------------------------------------------------------------

void AudioSource::OnEnable() {
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::RegisterType() {
  TypeRegistry::RegisterEnum<e_RolloffMode>("AudioRolloffMode", {{"Logarithmic", 0}, {"Linear", 1}});
  // The strings are the names data files use, so renaming one breaks existing files. The clip
  // field is read by the codec in AudioReflection.h, which turns a resource path into a loaded
  // clip.
  TypeRegistry::Register<AudioSource>("AudioSource")
      .Base<Component>()
      .Field("clip", &AudioSource::m_clip)
      .Field("volume", &AudioSource::m_volume)
      .Field("pitch", &AudioSource::m_pitch)
      .Field("loop", &AudioSource::m_loop)
      .Field("mute", &AudioSource::m_mute)
      .Field("playOnAwake", &AudioSource::m_playOnAwake)
      .Field("spatialBlend", &AudioSource::m_spatialBlend)
      .Field("minDistance", &AudioSource::m_minDistance)
      .Field("maxDistance", &AudioSource::m_maxDistance)
      .Field("rolloffMode", &AudioSource::m_rolloffMode)
      .Field("spread", &AudioSource::m_spread)
      .Field("bypassEffects", &AudioSource::m_bypassEffects)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
