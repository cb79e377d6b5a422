#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyVersion.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

// One object of a branch being laid out, with its layout roles found once per rebuild.
struct Node {
  // Upper bound for each role on one object; Collect skips a fifth element or controller, so the
  // arrays stay within bounds.
  static constexpr int c_Max = 4;
  ILayoutElement* elements[c_Max];
  ILayoutController* selfControllers[c_Max];
  ILayoutController* controllers[c_Max];
  int elementCount = 0;
  int selfCount = 0;
  int controllerCount = 0;
};

// Every layout controller, in the order made. Never freed: controllers of objects torn down
// at exit may sign off after this file's statics would be gone.
std::vector<Component*>& s_controllers = *new std::vector<Component*>();
std::uint64_t s_branchWalks = 0;

// Active objects with a RectTransform under `object`, parents before children.
void Collect(GameObject& object, std::vector<Node>& out) {
  if (!object.ActiveInHierarchy() || !RectTransform::Of(object)) return;
  Node node;
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    const std::type_info& type = typeid(*c);
    if (ui_walk::IsType(type, typeid(Transform)) || ui_walk::IsType(type, typeid(RectTransform))) continue;
    if (!c->Enabled() || c->IsDestroyRequested()) continue;
    const ui_roles::Roles& roles = ui_roles::Of(*c);
    if (auto* element = ui_roles::At<ILayoutElement>(*c, roles.element); element && node.elementCount < Node::c_Max) {
      node.elements[node.elementCount++] = element;
    }
    if (auto* controller = ui_roles::At<ILayoutController>(*c, roles.controller)) {
      if (roles.selfController) {
        if (node.selfCount < Node::c_Max) node.selfControllers[node.selfCount++] = controller;
      } else if (node.controllerCount < Node::c_Max) {
        node.controllers[node.controllerCount++] = controller;
      }
    }
  }
  out.push_back(node);
  for (Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), out);
}

// The four passes over a branch gathered by Collect.
void LayOut(const std::vector<Node>& nodes) {
  // Sizes asked for bottom-up (children come after their parents), set top-down; the object's
  // own size before its children's.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    for (int i = 0; i < it->elementCount; ++i) it->elements[i]->CalculateLayoutInputHorizontal();
  }
  for (const Node& node : nodes) {
    for (int i = 0; i < node.selfCount; ++i) node.selfControllers[i]->SetLayoutHorizontal();
    for (int i = 0; i < node.controllerCount; ++i) node.controllers[i]->SetLayoutHorizontal();
  }
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    for (int i = 0; i < it->elementCount; ++i) it->elements[i]->CalculateLayoutInputVertical();
  }
  for (const Node& node : nodes) {
    for (int i = 0; i < node.selfCount; ++i) node.selfControllers[i]->SetLayoutVertical();
    for (int i = 0; i < node.controllerCount; ++i) node.controllers[i]->SetLayoutVertical();
  }
}

void Rebuild(GameObject& root, std::vector<Node>& nodes) {
  nodes.clear();
  Collect(root, nodes);
  LayOut(nodes);
}

// Whether `object` is in a sorted list (of owners of an enabled controller, of roots).
bool Owns(const std::vector<const GameObject*>& sorted, const GameObject* object) {
  return std::binary_search(sorted.begin(), sorted.end(), object);
}

// The topmost owners of an enabled controller at or below the roots: each lays out its branch,
// owners inside it included.
const std::vector<GameObject*>& Tops(const std::vector<RectTransform*>& roots) {
  static std::vector<const GameObject*> s_owners, s_roots;
  static std::vector<GameObject*> s_tops;
  s_tops.clear();
  s_roots.clear();
  for (const RectTransform* root : roots) {
    if (root->GetGameObject().ActiveInHierarchy()) s_roots.push_back(&root->GetGameObject());
  }
  if (s_roots.empty()) return s_tops;
  std::sort(s_roots.begin(), s_roots.end());
  // The objects that hold an enabled controller and take part in layout (active).
  s_owners.clear();
  for (Component* controller : s_controllers) {
    if (!controller->Enabled() || controller->IsDestroyRequested()) continue;
    if (controller->GetGameObject().ActiveInHierarchy()) s_owners.push_back(&controller->GetGameObject());
  }
  if (s_owners.empty()) return s_tops;
  std::sort(s_owners.begin(), s_owners.end());
  s_owners.erase(std::unique(s_owners.begin(), s_owners.end()), s_owners.end());
  // The topmost owners at or below a root: each lays out its branch, owners inside it included.
  // Branches do not overlap, so the order they run in does not matter.
  for (Component* controller : s_controllers) {
    GameObject& object = controller->GetGameObject();
    if (!Owns(s_owners, &object)) continue;
    bool top = Owns(s_roots, &object);
    for (const GameObject* o = object.ParentObject(); o && !top; o = o->ParentObject()) {
      if (Owns(s_owners, o)) break;  // an owner above lays this one out
      top = Owns(s_roots, o);
    }
    if (top && std::find(s_tops.begin(), s_tops.end(), &object) == s_tops.end()) s_tops.push_back(&object);
  }
  return s_tops;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  std::vector<Node> nodes;
  Rebuild(root.GetGameObject(), nodes);
}

void LayoutRebuilder::RebuildTree(RectTransform& root) {
  static std::vector<RectTransform*> s_root(1);
  s_root[0] = &root;
  RebuildTrees(s_root);
}

void LayoutRebuilder::RebuildTrees(const std::vector<RectTransform*>& roots) {
  // Which branches there are, and the layout roles of every object in them, change only when
  // the tree does (an object switched on or off, a component enabled, added or removed, a
  // parent or an order changed: hierarchy::Changes counts them all) or the roots do. Between
  // such changes, which are rare once a screen is up, the branches gathered last time are laid
  // out again without walking the tree for them.
  static std::vector<std::vector<Node>> s_branches;  // one per top, kept with their memory
  static std::size_t s_branchCount = 0;
  static std::vector<RectTransform*> s_gatheredRoots;
  static std::uint64_t s_gatheredAt = ~std::uint64_t{0};
  if (s_gatheredAt != hierarchy::Changes() || s_gatheredRoots != roots) {
    ++s_branchWalks;
    s_gatheredAt = hierarchy::Changes();
    s_gatheredRoots = roots;
    s_branchCount = 0;
    for (GameObject* top : Tops(roots)) {
      if (s_branches.size() <= s_branchCount) s_branches.emplace_back();
      std::vector<Node>& nodes = s_branches[s_branchCount++];
      nodes.clear();
      Collect(*top, nodes);
    }
  }
  for (std::size_t i = 0; i < s_branchCount; ++i) LayOut(s_branches[i]);
}

std::uint64_t LayoutRebuilder::BranchWalks() { return s_branchWalks; }

// A controller coming or going changes the branches as much as the tree does.
void LayoutRebuilder::AddController(Component& controller) {
  s_controllers.push_back(&controller);
  hierarchy::Changed();
}

void LayoutRebuilder::RemoveController(Component& controller) {
  std::erase(s_controllers, &controller);
  hierarchy::Changed();
}

}  // namespace engine
