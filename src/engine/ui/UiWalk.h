// UiWalk: visits the graphics a canvas draws, in drawing order, with what the canvas groups and
// masks above each one say. Drawing and pointer hit tests share it, so what is hit is what is
// seen. Internal to the UI module.
#pragma once

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRoles.h"

namespace engine::ui_walk {

struct State {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  Rect clip;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = Mathf::Max(a.xMin(), b.xMin());
  const float y0 = Mathf::Max(a.yMin(), b.yMin());
  const float x1 = Mathf::Max(x0, Mathf::Min(a.xMax(), b.xMax()));
  const float y1 = Mathf::Max(y0, Mathf::Min(a.yMax(), b.yMax()));
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

inline void ApplyGroup(const CanvasGroup& group, State& state) {
  if (group.IgnoreParentGroups()) {
    state.alpha = group.Alpha();
    state.blocksRaycasts = group.BlocksRaycasts();
    state.interactable = group.Interactable();
  } else {
    state.alpha *= group.Alpha();
    state.blocksRaycasts = state.blocksRaycasts && group.BlocksRaycasts();
    state.interactable = state.interactable && group.Interactable();
  }
}

// What the groups above a nested canvas that draws its own list pass down to it.
inline State InheritedState(const GameObject& object) {
  State state;
  state.alpha = 1.0f;
  const GameObject* parent = object.ParentObject();
  if (!parent) return state;
  state.alpha = CanvasGroup::AlphaInHierarchy(*parent);
  state.blocksRaycasts = CanvasGroup::BlocksRaycastsInHierarchy(*parent);
  state.interactable = CanvasGroup::InteractableInHierarchy(*parent);
  return state;
}

// Exact type checks by the address of the type's RTTI record: on ELF platforms each type has one
// (the linker merges them), and the address test skips the name comparison type_info's own ==
// falls back to, which dominated the walk.
inline bool IsType(const std::type_info& a, const std::type_info& b) { return &a == &b; }

// What the components of one object are to the walk, sorted in one pass. Canvas, CanvasGroup
// and RectMask2D are final and the transforms are known, so exact type checks settle most
// components; the rest are looked up in the table of types (UiRoles). More graphics than this on
// one object are not drawn.
constexpr int c_MaxGraphicsPerObject = 8;

template <typename F>
void Visit(const Canvas& listCanvas, GameObject& object, State state, F& visit) {
  if (!object.ActiveInHierarchy()) return;
  Graphic* graphics[c_MaxGraphicsPerObject];
  int graphicCount = 0;
  const RectMask2D* mask = nullptr;
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    const std::type_info& type = typeid(*c);
    if (IsType(type, typeid(Transform)) || IsType(type, typeid(RectTransform))) continue;
    if (IsType(type, typeid(Canvas))) {
      // A nested canvas: disabled hides its branch; one with a list of its own is walked apart.
      const auto* canvas = static_cast<const Canvas*>(c);
      if (canvas != &listCanvas && (!canvas->Enabled() || canvas->DrawsOwnList())) return;
      continue;
    }
    if (c->IsDestroyRequested() || !c->Enabled()) continue;
    if (IsType(type, typeid(CanvasGroup))) {
      ApplyGroup(*static_cast<const CanvasGroup*>(c), state);
    } else if (IsType(type, typeid(RectMask2D))) {
      mask = static_cast<const RectMask2D*>(c);
    } else if (Graphic* graphic = ui_roles::AsGraphic(*c); graphic && graphicCount < c_MaxGraphicsPerObject) {
      graphics[graphicCount++] = graphic;
    }
  }
  for (int i = 0; i < graphicCount; ++i) visit(*graphics[i], state);
  if (mask) {
    const Rect clip = mask->ClipRect();
    state.clip = state.clipped ? Intersect(state.clip, clip) : clip;
    state.clipped = true;
  }
  const auto& children = object.GetTransform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) Visit(listCanvas, children[i]->GetGameObject(), state, visit);
}

// Calls visit(Graphic&, const State&) for every enabled graphic `canvas` draws, in order.
template <typename F>
void WalkCanvas(Canvas& canvas, F&& visit) {
  GameObject& root = canvas.GetGameObject();
  const State start = canvas.IsRootCanvas() ? State{} : InheritedState(root);
  Visit(canvas, root, start, visit);
}

}  // namespace engine::ui_walk
