/*
 * Keeps a graphic's mesh and tint fade current with little repeated work. Setters mark the mesh
 * dirty, and GetMesh rebuilds it when next asked, stamping it from a counter shared by all
 * graphics. Fades leave the mesh alone: CrossFadeColor puts the graphic in a shared list, and
 * AdvanceFades steps the listed ones and drops those that have ended. Changes to what the pointer
 * can hit go to hit_targets.
 */
#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTargets.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::uint64_t s_meshVersions = 0;
// Graphics whose tint fade may be under way. Never freed: graphics torn down at exit may leave
// after this file's statics would be gone.
std::vector<Graphic*>& s_fading = *new std::vector<Graphic*>();
}  // namespace

Graphic::~Graphic() {
  // The list holds raw pointers, so a graphic must leave it before its memory goes.
  if (m_fadeListed) std::erase(s_fading, this);
}

void Graphic::RegisterType() {
  TypeRegistry::Register<Graphic>("Graphic")
      .Base<Component>()
      .Field("color", &Graphic::m_color)
      .Field("raycastTarget", &Graphic::m_raycastTarget)
      .Method("SetAlpha", &Graphic::SetAlpha);
}

void Graphic::Awake() {
  // A graphic needs a rectangle to draw in.
  if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
  // Only the moves of what the pointer can hit tell the event system to look again.
  if (m_raycastTarget) GetTransform().MarkHitPose();
}

void Graphic::OnEnable() {
  m_dirty = true;
  hit_targets::Changed();
}

void Graphic::OnDisable() { hit_targets::Changed(); }

void Graphic::SetRaycastTarget(bool target) {
  if (m_raycastTarget == target) return;
  m_raycastTarget = target;
  // Its moves stop counting once nothing on the object can be hit (a mask clips what is hit).
  bool hit = target;
  // When this graphic stops being a target, another target graphic or a mask on the same object
  // still keeps the mark. m_raycastTarget is stored already, so this graphic no longer counts
  // itself.
  for (const auto& component : GetGameObject().Components()) {
    if (hit) break;
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    hit = (graphic && graphic->RaycastTarget()) || dynamic_cast<const RectMask2D*>(component.get()) != nullptr;
  }
  GetTransform().MarkHitPose(hit);
  hit_targets::Changed();
}

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const {
  for (const GameObject* o = &GetGameObject(); o; o = o->ParentObject()) {
    if (Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

void Graphic::SetColor(const Color& color) {
  if (color.ExactlyEquals(m_color)) return;
  m_color = color;
  m_dirty = true;
}

void Graphic::SetAlpha(float alpha) {
  Color c = m_color;
  c.a = alpha;
  SetColor(c);
}

void Graphic::CrossFadeColor(const Color& target, float durationSeconds) {
  if (durationSeconds <= 0.0f) {
    m_tint = m_tintFrom = m_tintTo = target;
    m_fadeDuration = 0.0f;
    return;
  }
  // Repeating the request lets the running fade go on; restarting would set the elapsed time back
  // to 0 on every call.
  if (target.ExactlyEquals(m_tintTo) && m_fadeDuration > 0.0f) return;
  m_tintFrom = m_tint;
  m_tintTo = target;
  m_fadeElapsed = 0.0f;
  m_fadeDuration = durationSeconds;
  if (!m_fadeListed) {
    s_fading.push_back(this);
    m_fadeListed = true;
  }
}

void Graphic::AdvanceFades(float unscaledDeltaTime, bool (*drawn)(const Graphic&)) {
  for (Graphic* graphic : s_fading) {
    if (graphic->m_fadeDuration > 0.0f && drawn(*graphic)) graphic->AdvanceFade(unscaledDeltaTime);
  }
  // Removal waits until the walk is over, as erasing inside it would invalidate the loop's
  // iterators. Fades that were not drawn keep their duration and stay listed.
  std::erase_if(s_fading, [](Graphic* graphic) {
    if (graphic->m_fadeDuration > 0.0f) return false;
    graphic->m_fadeListed = false;
    return true;
  });
}

void Graphic::CrossFadeAlpha(float alpha, float durationSeconds) {
  // Starts from where a running fade is heading, so its colour change is kept: an alpha of 0.5
  // asked for during a fade to red ends at red with alpha 0.5.
  Color target = m_fadeDuration > 0.0f ? m_tintTo : m_tint;
  target.a = alpha;
  CrossFadeColor(target, durationSeconds);
}

void Graphic::AdvanceFade(float unscaledDeltaTime) {
  if (m_fadeDuration <= 0.0f) return;
  m_fadeElapsed += unscaledDeltaTime;
  // A 0.2 s fade that has run 0.05 s gives 0.25; a long frame is clamped to 1, so the tint lands
  // exactly on its target.
  const float t = Mathf::Clamp01(m_fadeElapsed / m_fadeDuration);
  m_tint = Color::Lerp(m_tintFrom, m_tintTo, t);
  if (t >= 1.0f) m_fadeDuration = 0.0f;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
  const RectTransform* rect = GetRectTransform();
  return rect && rect->ContainsScreenPoint(screenPoint);
}

const UiMesh& Graphic::GetMesh() {
  const RectTransform* rectTransform = GetRectTransform();
  const Rect rect = rectTransform ? rectTransform->GetRect() : Rect();
  if (m_dirty || !(rect == m_meshRect)) {
    m_mesh.Clear();
    OnPopulateMesh(m_mesh, rect);
    m_meshRect = rect;
    // Incremented before use, so 0 remains the version of a mesh that was never built.
    m_meshVersion = ++s_meshVersions;
    m_dirty = false;
  }
  return m_mesh;
}

}  // namespace engine
