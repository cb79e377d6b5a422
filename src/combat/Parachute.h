// Parachute: the pooled effect of one crew member bailing out of a dying enemy plane. The canopy
// pops open over an eighth of a second, brakes from a fast drop to a slow descent while it swings
// from side to side, drifts back with the scenery at half the player's speed, and shrinks with
// distance until it goes back to the pool at 9900 units from the origin. Three damage from the
// player's rounds collapse it into a flapping streamer and the airman drops fast. It scores
// nothing.
//
// The open canopy and the streamer's flapping frames are meshes built here, once a copy.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Mesh;
}  // namespace engine

class Parachute : public engine::Component {
 public:
  enum class e_State { Closed = 0, Open = 1, Failed = 2 };

  // A parachute from the effect pool at `position`.
  static void Create(const engine::Vector3& position);
  // Collapses the canopy; nothing when it has already failed.
  void Fail();
  // Uniform scale of `value` times the distance factor; back to the pool when that factor is
  // 0.01 or less.
  void SetScale(float value);

  e_State State() const { return m_state; }

  std::vector<std::shared_ptr<engine::Mesh>> m_failedMeshes;  // the streamer's flapping frames
  engine::Ref<engine::Collider> m_collision;                  // hittable only while Open
  engine::Ref<engine::GameObject> m_openObj;
  engine::Ref<engine::GameObject> m_failedObj;
  int m_health = 3;
  float m_descendRate = 50.0f;     // units per second, Closed or Open
  float m_fallRate = 250.0f;       // units per second once Failed
  float m_playerSpeedMult = 0.5f;  // drift along z as a share of the player's speed
  float m_swingRate = 1.5f;        // radians per second
  e_State m_state = e_State::Closed;
  engine::Quaternion qStart;
  engine::Quaternion qEnd;
  float m_age = 0.0f;  // seconds, with a random start

  // The distance from the origin at which the scale factor reaches 0.
  static constexpr float c_ScaleDistance = 10000.0f;

  void Awake() override;
  void OnSpawned() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void RegisterType();

 private:
  engine::Routine iOpen();
  engine::Routine iBrake();
  engine::Routine iFail();
  void BuildMeshes();
};
