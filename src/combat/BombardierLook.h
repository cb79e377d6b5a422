// BombardierLook: fills its object's empty mesh with one of the bomb-aiming exercise's shapes —
// "Bomb", "Marker", "Truck", "Bunker" or "Crater" — low-poly and flat-shaded, the colours in the
// vertices. Each shape is built once and shared.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Mesh;
}

class BombardierLook : public engine::Component {
 public:
  std::string m_shape;

  // The shared mesh of a shape; null for an unknown name.
  static std::shared_ptr<engine::Mesh> Shape(const std::string& name);

  void Awake() override;
  static void RegisterType();
};
