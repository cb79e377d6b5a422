// AudioSystem: joins audio to the engine's frame. After LateUpdate (the render slot) it hands
// every playing source's volume, pitch and direction to the backend; at the end of the frame it
// lets the backend advance by the frame's real time (which is when a recording renders it).
// Audio runs in real time: the time scale does not slow sounds down or pause them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioSource;
class Resources;

struct AudioOptions {
  enum class e_Output {
    Device,  // the sound device; silent (the null backend) when none can be opened
    Silent,  // the null backend
    Record,  // OpenAL rendering into `recordPath` in step with the frames (tests)
  };
  e_Output output = e_Output::Device;
  std::string deviceName;  // empty: the system's default
  std::string recordPath;
  int recordFrequency = 48000;  // Hz, stereo
};

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(const AudioOptions& options = {});
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // The running engine's audio system, or nullptr (sources then stay silent and idle).
  static AudioSystem* Current();

  const char* SystemName() const override { return "Audio"; }
  void Render() override;
  void EndFrame() override;
  void Shutdown() override;

  AudioBackend& Backend() { return *m_backend; }
  int PlayingCount() const { return static_cast<int>(m_playing.size()); }

  // Source bookkeeping.
  void AddPlaying(AudioSource& source);
  void RemovePlaying(AudioSource& source);
  // Where the current listener is (the origin, facing +z, when there is none).
  void ListenerPose(Vector3& position, Quaternion& rotation) const;

 private:
  void Attach();

  std::unique_ptr<AudioBackend> m_backend;
  std::vector<AudioSource*> m_playing;
  bool m_shutDown = false;
  bool m_reportedNoListener = false;
};

// Registers AudioSource and AudioListener (and the roll-off enumeration) for data files.
void RegisterAudioTypes();
// .wav and .ogg files as AudioClip resources. The audio system does this for its engine.
void RegisterAudioLoaders(Resources& resources);

}  // namespace engine
