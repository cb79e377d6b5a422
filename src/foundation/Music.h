// Music: the menu music on the scene object "IntroMusic" — played in the menus, faded out when
// a game starts and played again after it, when the settings allow music.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

class Music : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "IntroMusic";

  // The cached component; else the one on the scene object "IntroMusic"; else a new object of
  // that name with one (which then has no source and stays silent).
  static Music* Instance();

  // Stops a running fade-out; then, when PlayMusic is on and there is a source, volume 1 and
  // play (music already playing carries on rather than starting over).
  static void Play();
  // Plays or stops the music to follow PlayMusic (after the settings screen flips it).
  static void Toggle();
  // Fades the music out over m_fadeTime seconds of game time, then stops it at volume 1.
  static void FadeOut();
  static bool FadingOut();

  engine::AudioSource* Source() const { return m_audioSource.Get(); }

  void Awake() override;
  void Start() override;
  static void RegisterType();

  float m_fadeTime = 3.0f;  // seconds

 private:
  engine::Routine iFadeOut();
  // Ends the fade-out without its last step.
  void StopFade();

  engine::Ref<engine::AudioSource> m_audioSource;
  engine::RoutineHandle m_fade;
  static inline engine::Ref<Music> s_instance;
};
