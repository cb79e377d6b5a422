/*
 * Animates a pooled interface flash from values recorded once: waking stores each image's colour
 * and each child's place, spawning rewinds the clock, and each update works out the pose from the
 * elapsed time. Because Apply() starts from the stored values and not the current ones, nothing
 * adds up over frames or over reuses of the same copy.
 */
#include "combat/FxUiFlash.h"

#include "combat/FXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void FxUiFlash::Awake() {
  // The layout as the template has it: every image's own colour and each piece's place.
  std::vector<Graphic*> graphics;
  GetGameObject().GetComponentsInChildren<Graphic>(graphics, true);
  for (Graphic* graphic : graphics) m_images.push_back({Ref<Graphic>(graphic), graphic->GetColor()});
  for (Transform* child : GetTransform().Children()) {
    auto* rect = child->GetGameObject().GetComponent<RectTransform>();
    const Vector3 start = rect ? Vector3(rect->AnchoredPosition().x, rect->AnchoredPosition().y, 0.0f) : child->LocalPosition();
    m_pieces.push_back({Ref<Transform>(child), Ref<RectTransform>(rect), start});
  }
}

void FxUiFlash::OnSpawned() {
  m_timer = 0.0f;
  // Without this a reused copy would show the end pose of its last run until the next Update().
  Apply(0.0f);
}

void FxUiFlash::Update() {
  m_timer += Time::DeltaTime();
  // A zero or negative duration counts as a millisecond, which keeps the division below finite.
  const float duration = Mathf::Max(m_duration, 1e-3f);
  Apply(Mathf::Clamp01(m_timer / duration));
  if (m_timer >= duration) FXManager::Despawn(&GetTransform());
}

void FxUiFlash::Apply(float t) {
  // Fast first, slow at the end: t = 0.5 gives 0.75, so a scale going from 0.5 to 2 is already at
  // 1.625.
  const float easeOut = 1.0f - (1.0f - t) * (1.0f - t);
  const float scale = Mathf::Lerp(m_startScale, m_endScale, easeOut);
  Transform& root = GetTransform();
  root.SetLocalScale(Vector3(scale, scale, scale));
  root.SetLocalEulerAngles(Vector3(0.0f, 0.0f, m_spin * t));
  const float alpha = Mathf::Lerp(m_startAlpha, m_endAlpha, t);
  for (const Image& image : m_images) {
    if (Graphic* graphic = image.graphic.Get()) {
      Color color = image.color;
      color.a *= alpha;
      graphic->SetColor(color);
    }
  }
  if (m_spread == 0.0f && m_fall == 0.0f) return;
  for (const Piece& piece : m_pieces) {
    // With m_spread 1 and m_fall 40, a piece starting at (10, 0) is at (17.5, -10) when t is 0.5.
    const Vector3 at = piece.start * (1.0f + m_spread * easeOut) + Vector3(0.0f, -m_fall * t * t, 0.0f);
    if (RectTransform* rect = piece.rect.Get()) {
      rect->SetAnchoredPosition(Vector2(at.x, at.y));
    } else if (Transform* transform = piece.transform.Get()) {
      transform->SetLocalPosition(at);
    }
  }
}

void FxUiFlash::RegisterType() {
  TypeRegistry::Register<FxUiFlash>("FxUiFlash")
      .Base<Component>()
      .Field("m_duration", &FxUiFlash::m_duration)
      .Field("m_startScale", &FxUiFlash::m_startScale)
      .Field("m_endScale", &FxUiFlash::m_endScale)
      .Field("m_startAlpha", &FxUiFlash::m_startAlpha)
      .Field("m_endAlpha", &FxUiFlash::m_endAlpha)
      .Field("m_spin", &FxUiFlash::m_spin)
      .Field("m_spread", &FxUiFlash::m_spread)
      .Field("m_fall", &FxUiFlash::m_fall);
}
