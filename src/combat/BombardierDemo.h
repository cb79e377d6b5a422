// BombardierDemo: a hands-off run of the bomb-aiming exercise, for looking at it without a
// player (the shipped scene's picture checks): every m_dropEvery seconds it lays the sight over
// the next live target and drops a bomb, as a press of "Fire1" would. Off when m_dropEvery is 0
// or less.
#pragma once

#include "engine/core/Component.h"

class BombardierDemo : public engine::Component {
 public:
  float m_dropEvery = 0.0f;  // seconds between drops
  float m_firstDrop = 0.5f;  // seconds to the first

  void Update() override;
  static void RegisterType();

 private:
  float m_timer = 0.0f;
  bool m_started = false;
  int m_next = 0;
};
