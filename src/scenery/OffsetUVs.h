// OffsetUVs: scrolls a texture on its object (through the material's "_MainTex" offset) or
// spins it about a centre (by turning the mesh's texture coordinates), at a steady rate.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

class OffsetUVs : public engine::Component {
 public:
  // Texture scroll, texture coordinates per second.
  engine::Vector2 m_offsetSpeed = engine::Vector2::Zero();
  // Texture spin, degrees per second counter-clockwise; 0 for none (then only the offset moves).
  float m_rotateSpeed = 0.0f;
  // The spin centre in texture coordinates.
  engine::Vector2 m_rotationCenter = engine::Vector2(0.5f, 0.5f);
  // The accumulated scroll, each component in [0, 1).
  engine::Vector2 m_offset = engine::Vector2::Zero();

  // `point` turned counter-clockwise by `degrees` about `center`.
  static engine::Vector2 Rotate(const engine::Vector2& point, float degrees, const engine::Vector2& center);

  void Awake() override;
  void Update() override;

  static void RegisterType();

 private:
  std::shared_ptr<engine::Mesh> m_mesh;     // this object's own copy
  std::shared_ptr<engine::Material> m_mat;  // this renderer's own copy
  engine::Vector2 m_rotCenter;              // the working spin centre
  std::vector<engine::Vector2> m_uvs;       // the working first texture-coordinate channel
};
