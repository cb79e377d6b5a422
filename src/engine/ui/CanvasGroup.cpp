/*
 * Combines the enabled groups on an object and above it into one alpha, interactable or raycast
 * answer, walking the hierarchy anew at each query. Changes that can alter what a pointer hits are
 * reported to hit_targets, while alpha is not.
 */
#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/HitTargets.h"

namespace engine {

void CanvasGroup::RegisterType() {
  TypeRegistry::Register<CanvasGroup>("CanvasGroup")
      .Base<Component>()
      .Field("alpha", &CanvasGroup::m_alpha)
      .Field("interactable", &CanvasGroup::m_interactable)
      .Field("blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups)
      .Method("SetAlpha", &CanvasGroup::SetAlpha)
      .Method("SetInteractable", &CanvasGroup::SetInteractable)
      .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

// Clamping each factor keeps products of alphas set here within 0 to 1.
void CanvasGroup::SetAlpha(float alpha) { m_alpha = Mathf::Clamp01(alpha); }

// A group lets clicks through or stops them: what a pointer hits may change with it.
void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (m_blocksRaycasts == blocks) return;
  m_blocksRaycasts = blocks;
  hit_targets::Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
  if (m_ignoreParentGroups == ignore) return;
  m_ignoreParentGroups = ignore;
  hit_targets::Changed();
}

// Only enabled groups count in the walk, so switching one on or off can change what blocks a
// pointer.
void CanvasGroup::OnEnable() { hit_targets::Changed(); }
void CanvasGroup::OnDisable() { hit_targets::Changed(); }

namespace {
// Walks the enabled groups from `object` up, stopping after one that ignores its parents.
template <typename F>
void ForEachGroupUp(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o; o = o->ParentObject()) {
    bool stop = false;
    for (const auto& component : o->Components()) {
      // The class is final: the exact type settles it without a dynamic_cast per component.
      const Component& candidate = *component;
      if (&typeid(candidate) != &typeid(CanvasGroup)) continue;
      const auto* group = static_cast<const CanvasGroup*>(component.get());
      // A disabled group neither counts nor ends the walk, even when it ignores its parents.
      if (!group->Enabled() || group->IsDestroyRequested()) continue;
      visit(*group);
      stop = stop || group->IgnoreParentGroups();
    }
    // Checked after the whole object, so other groups beside the one that ignores its parents
    // still count.
    if (stop) return;
  }
}
}  // namespace

// Groups of 0.5 on a child and its parent give 0.25, or 0.5 if the child's ignores parents; no
// group gives 1.
float CanvasGroup::AlphaInHierarchy(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

// A single group that is not interactable is enough for false; without groups the answer is true.
bool CanvasGroup::InteractableInHierarchy(const GameObject& object) {
  bool result = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { result = result && g.Interactable(); });
  return result;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const GameObject& object) {
  bool result = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { result = result && g.BlocksRaycasts(); });
  return result;
}

}  // namespace engine
