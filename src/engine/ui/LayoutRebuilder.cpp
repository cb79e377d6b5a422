/*
 * Flattens a branch of active UI objects into one list of nodes, then runs the layout passes over
 * that list, forwards where parents must go first and backwards where children must. Walk searches
 * downward for the topmost object with a live controller and hands it to Rebuild, which also
 * covers the controllers nested below it. The nodes hold raw pointers to components, so nothing in
 * the branch may be destroyed while a rebuild is running.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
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

// Applies the same enabled and destroy-requested filter as Collect, so a controller that is
// switched off does not start a rebuild.
bool HasController(const GameObject& object) {
  for (const auto& component : object.Components()) {
    const std::type_info& type = typeid(*component);
    if (ui_walk::IsType(type, typeid(Transform)) || ui_walk::IsType(type, typeid(RectTransform))) continue;
    if (!component->Enabled() || component->IsDestroyRequested()) continue;
    if (dynamic_cast<const ILayoutController*>(component.get())) return true;
  }
  return false;
}

// Active objects with a RectTransform under `object`, parents before children.
void Collect(GameObject& object, std::vector<Node>& out) {
  // Ends the descent as well: everything under an inactive object, or one without a RectTransform,
  // is left out of the rebuild.
  if (!object.ActiveInHierarchy() || !object.GetComponent<RectTransform>()) return;
  Node node;
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    const std::type_info& type = typeid(*c);
    if (ui_walk::IsType(type, typeid(Transform)) || ui_walk::IsType(type, typeid(RectTransform))) continue;
    if (!c->Enabled() || c->IsDestroyRequested()) continue;
    // Tested apart from the controller role, because one component can be both and must then
    // appear in both arrays.
    if (auto* element = dynamic_cast<ILayoutElement*>(c); element && node.elementCount < Node::c_Max) {
      node.elements[node.elementCount++] = element;
    }
    if (auto* controller = dynamic_cast<ILayoutController*>(c)) {
      // A self controller is also an ILayoutController, so the narrower type has to be tested
      // first to keep it out of the group array.
      if (dynamic_cast<ILayoutSelfController*>(c)) {
        if (node.selfCount < Node::c_Max) node.selfControllers[node.selfCount++] = controller;
      } else if (node.controllerCount < Node::c_Max) {
        node.controllers[node.controllerCount++] = controller;
      }
    }
  }
  out.push_back(node);
  for (Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), out);
}

void Rebuild(GameObject& root, std::vector<Node>& nodes) {
  nodes.clear();
  Collect(root, nodes);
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

void Walk(GameObject& object, std::vector<Node>& nodes) {
  if (!object.ActiveInHierarchy()) return;
  if (HasController(object)) {
    // Rebuild has already taken in the whole branch, so going on into the children would lay out
    // nested controllers a second time.
    Rebuild(object, nodes);
    return;
  }
  for (Transform* child : object.GetTransform().Children()) Walk(child->GetGameObject(), nodes);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  std::vector<Node> nodes;
  Rebuild(root.GetGameObject(), nodes);
}

void LayoutRebuilder::RebuildTree(RectTransform& root) {
  // Shared by all calls, so RebuildTree must not be entered again from a layout callback: Rebuild
  // would clear the list being iterated. ForceRebuildLayoutImmediate has its own vector and leaves
  // this one alone.
  static std::vector<Node> s_nodes;  // reused: no allocation once warmed up
  Walk(root.GetGameObject(), s_nodes);
}

}  // namespace engine
