// MeshLib: measures the world bounds of an object hierarchy (the aircraft gallery scales its
// preview by them), turns such bounds into a box collider, and sets layers down a hierarchy.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Bounds.h"

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine

class MeshLib {
 public:
  // World-space bounds enclosing every active, enabled renderer of the object and its
  // descendants. Without any renderer: a point at the object's world position.
  static engine::Bounds CalculateBounds(const engine::GameObject& object);
  // A new object, named `name` or else the object's name + "_bounds", at the centre of the
  // object's measured bounds, with a box collider the size of those bounds.
  static engine::BoxCollider* CreateBoxFromBounds(const engine::GameObject& object, std::string_view name = {});
  // The centre moved by the transform's world position, the size scaled per axis by its
  // world scale (no rotation: for bounds measured at the origin).
  static engine::Bounds WorldBounds(const engine::Bounds& bounds, const engine::Transform& transform);
  // The layer of the object and all its descendants; nothing when the object is missing. An
  // unknown layer name is logged and changes nothing.
  static void SetLayerRecursively(engine::GameObject* object, int layer);
  static void SetLayerRecursively(engine::GameObject* object, std::string_view layerName);
};
