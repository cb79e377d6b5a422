#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/HitTargets.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::RegisterType() { TypeRegistry::Register<RectMask2D>("RectMask2D").Base<Component>(); }

void RectMask2D::Awake() {
  if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
  // Its rectangle clips pointer input: a move of it can change what is hit.
  GetTransform().MarkHitPose();
}

// A mask switched on or off clips pointer input as well as drawing.
void RectMask2D::OnEnable() { hit_targets::Changed(); }
void RectMask2D::OnDisable() { hit_targets::Changed(); }

Rect RectMask2D::ClipRect() const {
  const RectTransform* rect = RectTransform::Of(GetGameObject());
  return rect ? rect->WorldRect() : Rect();
}

}  // namespace engine
