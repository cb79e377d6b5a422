// AudioSource: a component that plays a clip — flat (2D, as interface sounds are) or from its
// object's place in the world (3D, heard louder near the listener), or a blend of both. Its
// settings may change while it plays; they reach the sound device once per frame.
//
// Play after Pause resumes where it paused (as UnPause does); Play while playing starts over.
// Disabling the component or its object stops it; enabling plays it when playOnAwake is set.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

class AudioSource final : public Component {
 public:
  // How 3D volume falls between minDistance (full) and maxDistance.
  enum class e_RolloffMode : std::uint8_t {
    Logarithmic,  // minDistance / distance, held at its maxDistance value beyond it
    Linear,       // straight down to silence at maxDistance
  };

  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
  // A new clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // --- Playing --------------------------------------------------------------------------
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Playing and not paused. False once a non-looping clip reaches its end.
  bool IsPlaying() const;
  bool IsPaused() const { return m_voice != AudioBackend::c_NoVoice && m_paused; }
  // Seconds into the clip; set before Play to start there.
  float Time() const;
  void SetTime(float seconds);

  // --- Settings -------------------------------------------------------------------------
  float Volume() const { return m_volume; }
  void SetVolume(float volume);  // 0..1
  float Pitch() const { return m_pitch; }
  void SetPitch(float pitch);  // playback speed; 2 is an octave up and twice as fast, 0..
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  bool Mute() const { return m_mute; }
  void SetMute(bool mute) { m_mute = mute; }
  bool PlayOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
  // 0 flat, 1 fully placed in the world.
  float SpatialBlend() const { return m_spatialBlend; }
  void SetSpatialBlend(float blend);
  // World units.
  float MinDistance() const { return m_minDistance; }
  void SetMinDistance(float distance);
  float MaxDistance() const { return m_maxDistance; }
  void SetMaxDistance(float distance);
  e_RolloffMode RolloffMode() const { return m_rolloffMode; }
  void SetRolloffMode(e_RolloffMode mode) { m_rolloffMode = mode; }
  // Degrees 0..360: 0 pans fully toward the source, 180 is heard from everywhere alike, 360
  // pans to the opposite side.
  float Spread() const { return m_spread; }
  void SetSpread(float degrees);
  // Kept for the scene data; there are no effects to bypass.
  bool BypassEffects() const { return m_bypassEffects; }
  void SetBypassEffects(bool bypass) { m_bypassEffects = bypass; }

  // What the source sends to the backend now, with the listener at `listenerPosition` facing
  // `listenerRotation` and the master volume `masterVolume`.
  VoiceSettings ComputeVoice(const Vector3& listenerPosition, const Quaternion& listenerRotation,
                             float masterVolume) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void RegisterType();

  // Audio system bookkeeping.
  AudioBackend::VoiceId Voice() const { return m_voice; }
  void OnVoiceFinished();
  void OnBackendGone();

 private:
  std::shared_ptr<AudioClip> m_clip;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  bool m_loop = false;
  bool m_mute = false;
  bool m_playOnAwake = true;
  float m_spatialBlend = 0.0f;
  float m_minDistance = 1.0f;
  float m_maxDistance = 500.0f;
  e_RolloffMode m_rolloffMode = e_RolloffMode::Logarithmic;
  float m_spread = 0.0f;
  bool m_bypassEffects = false;

  AudioBackend::VoiceId m_voice = AudioBackend::c_NoVoice;
  bool m_paused = false;
  float m_startTime = 0.0f;  // where the next Play starts
};

}  // namespace engine
