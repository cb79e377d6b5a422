// Propellor: the propeller of an aircraft model, on the renderer of its blurred disc. While it
// spins the disc flickers (full and half opacity on alternate frames) and turns; when it slows
// the disc fades out and the blades (`m_blades`) fade in, turning slower and slower. A destroyed
// engine or target part sends it "Destroy", which winds it down over `m_transitionTime`.
//
// Both objects turn about their own -y: the disc object's y is the propeller shaft.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class Renderer;
class Transform;
}  // namespace engine

class Propellor : public engine::Component {
 public:
  // The disc's own material (a copy the disc's renderer owns) and its colour; the alpha is
  // rewritten every frame.
  engine::Material* m_material = nullptr;
  engine::Color m_matColor;
  bool m_flickerState = false;              // alternates every frame
  engine::Ref<engine::Transform> m_blades;  // without blades the propeller never changes state
  float m_rotationRate = 120.0f;            // blade speed, degrees per second
  float m_maxRotationRate = 0.0f;           // blade speed range of a change of state, degrees per second
  float m_minRotationRate = 0.0f;
  engine::Material* m_materialStopped = nullptr;  // the blades' own material: its alpha shows them
  float m_spinValue = 1.0f;                       // 1 spinning at full speed, 0 stopped
  float m_transitionTime = 5.0f;                  // seconds a change of state takes
  bool m_powered = true;                          // the wanted state
  bool m_oldState = true;                         // the last state applied

  // Starts spinning or stopping: at once (`instant`: only the blades' alpha is set) or over
  // `m_transitionTime`. Nothing without blades.
  void Spinning(bool state, bool instant);
  void Spinning(bool state) { Spinning(state, false); }
  // The "Destroy" message of a destroyed part: winds the propeller down.
  virtual void Destroy();

  void Awake() override;
  void Start() override;
  void OnSpawned() override;
  void Update() override;

  static void RegisterType();

 private:
  engine::Routine iChangeState(bool spinning);
  // Finds the disc's and the blades' own materials (each renderer's copy) where not yet found.
  void BindMaterials();
  void SetDiscAlpha(float alpha);  // through m_matColor
  void SetAlpha(engine::Material* material, float alpha) const;
  bool HasBlades() const;

  engine::Ref<engine::Renderer> m_discRenderer;
  engine::Ref<engine::Renderer> m_bladesRenderer;
  engine::RoutineHandle m_change;
};
