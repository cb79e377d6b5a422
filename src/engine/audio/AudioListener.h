// AudioListener: the ears of the scene, usually on the main camera. 3D sounds are heard from
// the listener's position and facing; the master volume scales everything. With several
// listeners enabled the last one enabled hears; with none, sounds are heard from the origin.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  // The listener that hears, or nullptr.
  static AudioListener* Current();
  // Master volume 0..1 of every sound.
  static float Volume();
  static void SetVolume(float volume);

  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterType();
  // Back to no listeners and full volume (when the audio system goes).
  static void Reset();
};

}  // namespace engine
