/*
 * Merges the world bounds of a hierarchy's active renderers into one box, which
 * CreateBoxFromBounds turns into a collider on a new object. The layer setters work apart from
 * this: the one taking a name resolves it and hands the number to the recursive one. Nothing is
 * cached, so a measurement holds only for the moment of the call.
 */
#include "scenery/MeshLib.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"

using namespace engine;

Bounds MeshLib::CalculateBounds(const GameObject& object) {
  Bounds bounds(object.GetTransform().Position(), Vector3::Zero());
  std::vector<Renderer*> renderers;
  object.GetComponentsInChildren(renderers);
  bool first = true;
  for (Renderer* renderer : renderers) {
    if (!renderer->IsActiveAndEnabled()) continue;
    if (first) {
      // The object's own position only counts when nothing draws.
      bounds = renderer->WorldBounds();
      first = false;
    } else {
      bounds.Encapsulate(renderer->WorldBounds());
    }
  }
  return bounds;
}

BoxCollider* MeshLib::CreateBoxFromBounds(const GameObject& object, std::string_view name) {
  const Bounds bounds = CalculateBounds(object);
  GameObject* box = GameObject::Create(name.empty() ? object.Name() + "_bounds" : std::string(name));
  box->GetTransform().SetPosition(bounds.center);
  auto* collider = box->AddComponent<BoxCollider>();
  // The new object is left unrotated and unscaled, so the world size can serve directly as the
  // collider's size.
  collider->SetSize(bounds.Size());
  return collider;
}

Bounds MeshLib::WorldBounds(const Bounds& bounds, const Transform& transform) {
  const Vector3 scale = transform.LossyScale();
  const Vector3 size = bounds.Size();
  // A size of (3, 1, 4) under a uniform scale of 2 becomes (6, 2, 8).
  return Bounds(bounds.center + transform.Position(), Vector3(size.x * scale.x, size.y * scale.y, size.z * scale.z));
}

void MeshLib::SetLayerRecursively(GameObject* object, int layer) {
  if (!object) return;
  object->SetLayer(layer);
  for (Transform* child : object->GetTransform().Children()) SetLayerRecursively(&child->GetGameObject(), layer);
}

void MeshLib::SetLayerRecursively(GameObject* object, std::string_view layerName) {
  if (!object) return;
  // Resolved once, before the descent, so an unknown name leaves the whole hierarchy as it was.
  const int layer = Layers::NameToLayer(layerName);
  if (layer < 0) {
    Log::Warningf("MeshLib: no layer named '{}' for {}", layerName, object->Name());
    return;
  }
  SetLayerRecursively(object, layer);
}
