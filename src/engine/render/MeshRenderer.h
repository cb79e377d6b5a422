// MeshRenderer: draws the mesh of its object's MeshFilter with its materials (one per
// sub-mesh), placed by the object's transform.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  static void RegisterType();
  // What a renderer without materials draws with: white "VertexLit".
  static const Material& DefaultMaterial();

  Bounds WorldBounds() const override;
  void AppendDraws(const RenderView& view, std::vector<DrawItem>& out) override;

 private:
  MeshFilter* Filter() const;

  mutable Ref<MeshFilter> m_filter;  // found on first use
};

// A local box taken through a matrix: the world box around its eight corners.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

}  // namespace engine
