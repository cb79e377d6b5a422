// Small components of the start-up demo scene, until the game's own scenes take over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

// Turns its object about a local axis.
class Spinner : public engine::Component {
 public:
  void Update() override;
  static void RegisterType();

  engine::Vector3 m_axis = engine::Vector3::Forward();
  float m_degreesPerSecond = 90.0f;  // degrees per second of game time
};

// Logs once every `m_intervalSeconds` of game time how far the loop has come.
class Heartbeat : public engine::Component {
 public:
  void Start() override;
  static void RegisterType();

  float m_intervalSeconds = 1.0f;

 private:
  engine::Routine iBeat();
};

void RegisterDemoTypes();
