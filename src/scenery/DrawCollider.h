// DrawCollider: outlines its object's collider in green in debug runs — a box as its wire box, a
// sphere as a wire sphere where the physics has it (centre offset and radius scaled with the
// object) — so hit boxes can be checked against what is drawn. In other runs it draws nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}  // namespace engine

class DrawCollider : public engine::Component {
 public:
  bool m_always = true;                      // draw the outline
  engine::Ref<engine::Collider> m_collider;  // the object's collider, found on first use

  // The object's collider (looked up once), or nullptr.
  engine::Collider* CollisionShape();
  // The outline for this frame (what LateUpdate draws).
  void Draw();

  void LateUpdate() override;

  static void RegisterType();

 private:
  bool m_lookedUp = false;
};
