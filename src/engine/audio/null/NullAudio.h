// NullAudio: the backend that plays nothing — for headless runs, tests of game logic, and a
// machine with no sound device. It still keeps each voice's time and end, so the game cannot
// tell the difference.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudio final : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  bool IsSilent() const override { return true; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                const VoiceSettings& settings) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;
  bool IsFinished(VoiceId voice) const override;
  double Time(VoiceId voice) const override;
  void Seek(VoiceId voice, double seconds) override;
  void Advance(float seconds) override;

  // What the last settings of a voice were (for tests of the mixing logic).
  const VoiceSettings* Settings(VoiceId voice) const;
  int ActiveVoices() const;

 private:
  struct Voice {
    bool used = false;
    bool paused = false;
    bool finished = false;
    double time = 0.0;
    double length = 0.0;
    VoiceSettings settings;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> m_voices;
};

}  // namespace engine
