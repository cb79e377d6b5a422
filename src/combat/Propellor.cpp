/*
 * Cross-fades a propeller between a flickering disc and visible blades. Everything hangs on
 * m_spinValue: the iChangeState routine moves it between 1 and 0 and sets the blades' alpha and
 * turning rate from it, while Update reads it each frame to turn and draw the disc. A change
 * starts either from m_powered, which Update compares with the last state applied, or from a
 * direct Spinning call such as Destroy. BindMaterials has to find the materials before any fade
 * can show.
 */
#include "combat/Propellor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/Numbers.h"

using namespace engine;

namespace {
const Vector3 c_Down(0, -1, 0);
constexpr float c_DiscDegreesPerSecond = 120.0f;
}  // namespace

void Propellor::Awake() {
  BindMaterials();
  Spinning(true, true);
}

void Propellor::Start() {
  // The blades are a child, whose renderer loads its material only after this Awake ran.
  BindMaterials();
  // Repeats the alpha that Awake could not set if the blades' material was not there yet; at full
  // spin this is 0, so the blades start hidden.
  SetAlpha(m_bladesRenderer ? m_materialStopped : nullptr, Mathf::Clamp01(1.0f - m_spinValue));
}

void Propellor::BindMaterials() {
  // Each half is skipped once its material is found, so a second call only fills in what is
  // missing and keeps the disc colour first read.
  if (!m_material) {
    if (auto* renderer = GetComponent<Renderer>()) {
      m_discRenderer = renderer;
      m_material = renderer->GetMaterial();
      if (m_material) m_matColor = m_material->MainColor();
    }
  }
  if (!m_materialStopped && HasBlades()) {
    if (auto* renderer = m_blades->GetGameObject().GetComponent<Renderer>()) {
      m_bladesRenderer = renderer;
      m_materialStopped = renderer->GetMaterial();
    }
  }
}

void Propellor::OnSpawned() {
  m_spinValue = 1.0f;
  Spinning(true, true);
}

void Propellor::Update() {
  if (m_powered != m_oldState) {
    Spinning(m_powered);
    m_oldState = m_powered;
  }
  const float dt = Time::DeltaTime();
  if (m_spinValue > 0.0f) {
    GetTransform().Rotate(c_Down, c_DiscDegreesPerSecond * dt);
    // Full and half opacity on alternate frames reads as a blurred, flickering disc.
    m_flickerState = !m_flickerState;
    // At a spin value of 0.6 the alpha alternates between 0.6 and 0.3, so the disc fades as the
    // propeller slows.
    SetDiscAlpha(m_flickerState ? m_spinValue : m_spinValue * 0.5f);
  }
  // Hidden blades at full spin are not turned. After a stop they go on turning at
  // m_minRotationRate, and rest only if that is 0.
  if (m_spinValue < 1.0f && HasBlades()) m_blades->Rotate(c_Down, m_rotationRate * dt);
}

void Propellor::Spinning(bool state, bool instant) {
  if (!HasBlades()) return;
  if (instant) {
    SetAlpha(m_bladesRenderer ? m_materialStopped : nullptr, state ? 0.0f : 1.0f);
    return;
  }
  // A new change replaces one still under way.
  if (m_change) StopRoutine(m_change);
  // The old routine must be stopped first, or two routines would write m_spinValue and the alpha
  // in the same frames.
  m_change = StartRoutine(iChangeState(state));
}

// Leaves m_powered and m_oldState alone, so Update sees no difference and does not spin the
// propeller up again.
void Propellor::Destroy() { Spinning(false); }

Routine Propellor::iChangeState(bool spinning) {
  float elapsed = 0.0f;
  // A zero or negative time skips the loop, and the lines after it apply the end state at once.
  const float duration = m_transitionTime > 0.0f ? m_transitionTime : 0.0f;
  while (elapsed < duration) {
    const float p = elapsed / duration;
    const float s = Numbers::SmoothStep(spinning ? p : 1.0f - p);
    m_spinValue = s;
    SetAlpha(m_bladesRenderer ? m_materialStopped : nullptr, Mathf::Clamp01(1.0f - s));
    m_rotationRate = m_minRotationRate + (m_maxRotationRate - m_minRotationRate) * s;
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  // The loop ends with its last step short of the target, so the exact end values are set here.
  m_spinValue = spinning ? 1.0f : 0.0f;
  SetAlpha(m_bladesRenderer ? m_materialStopped : nullptr, 1.0f - m_spinValue);
  m_rotationRate = m_minRotationRate + (m_maxRotationRate - m_minRotationRate) * m_spinValue;
  // The disc is no longer drawn by Update once stopped: leave no faint ghost of it.
  if (!spinning) SetDiscAlpha(0.0f);
}

void Propellor::SetDiscAlpha(float alpha) {
  // The material is a raw pointer to a copy its renderer owns, so it is used only while the
  // renderer reference holds; callers of SetAlpha make the same check for the blades.
  if (!m_discRenderer || !m_material) return;
  m_matColor.a = alpha;
  m_material->SetMainColor(m_matColor);
}

void Propellor::SetAlpha(Material* material, float alpha) const {
  if (!material) return;
  Color colour = material->MainColor();
  colour.a = alpha;
  material->SetMainColor(colour);
}

bool Propellor::HasBlades() const { return static_cast<bool>(m_blades); }

void Propellor::RegisterType() {
  TypeRegistry::Register<Propellor>("Propellor")
      .Base<Component>()
      .Field("m_blades", &Propellor::m_blades)
      .Field("m_rotationRate", &Propellor::m_rotationRate)
      .Field("m_maxRotationRate", &Propellor::m_maxRotationRate)
      .Field("m_minRotationRate", &Propellor::m_minRotationRate)
      .Field("m_transitionTime", &Propellor::m_transitionTime)
      .Field("m_powered", &Propellor::m_powered)
      .Method("Destroy", &Propellor::Destroy);
}
