// LensFlare: the star flare of the results, introduction and war-bond screens, on the object that
// carries the flare's animation. Hidden whenever it is enabled; Play runs the animation in real
// time as a routine of GameState, so it plays on while the game is paused and after the screen
// that asked for it closes. A play that is cut off (quitting stops GameState's routines) hides
// the flare rather than leave it on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class Image;
}  // namespace engine

class LensFlare : public engine::Component {
 public:
  // Plays the flare's animation from its start; nothing before its first frame or without one.
  void Play();
  // Makes the flare's image fully transparent, keeping its colour.
  void Hide();

  engine::Ref<engine::Animation> m_anim;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  static void RegisterType();

 private:
  engine::Routine iPlay();
  void SetAlpha(float alpha);

  engine::RoutineHandle m_play;
  // The flare's picture (the object's own image or the one below it) and its alpha as made.
  engine::Ref<engine::Image> m_image;
  float m_shownAlpha = 1.0f;
};
