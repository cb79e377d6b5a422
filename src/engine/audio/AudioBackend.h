// AudioBackend: what plays the sounds. The OpenAL backend plays them on the sound device (or
// renders them into a WAV file for tests); the null backend plays nothing but keeps time, so a
// game without a sound card behaves as one with it. AudioSource drives it through voices: one
// playing clip each.
#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

struct VoiceSettings {
  float gain = 1.0f;   // final linear gain: volume, distance and master volume applied
  float pitch = 1.0f;  // playback speed, 0 and up
  bool loop = false;
  // Where the sound comes from as seen by the listener (x right, y up, z forward), at most unit
  // length; zero plays it centred. Distance is already in `gain`.
  Vector3 direction;
};

class AudioBackend {
 public:
  using VoiceId = int;
  static constexpr VoiceId c_NoVoice = -1;

  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // True when nothing reaches a speaker or a file.
  virtual bool IsSilent() const = 0;

  // Starts `clip` `offsetSeconds` into it. c_NoVoice when no voice is free.
  virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                        const VoiceSettings& settings) = 0;
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // Ends the voice and frees it.
  virtual void Stop(VoiceId voice) = 0;
  // It played to its end (a looping voice never does). The voice stays taken until Stop.
  virtual bool IsFinished(VoiceId voice) const = 0;
  // Seconds into the clip (at pitch 1 a second of clip is a second of time).
  virtual double Time(VoiceId voice) const = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;

  // Once per frame, after the sources pushed their settings: `seconds` of real time passed.
  virtual void Advance(float seconds) = 0;
  // A recording backend writes what it has rendered so far; false for the others.
  virtual bool WriteRecording() { return false; }
  virtual void Shutdown() {}
};

}  // namespace engine
