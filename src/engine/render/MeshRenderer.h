// MeshRenderer: draws the mesh of its object's MeshFilter with its materials (one per
// sub-mesh), placed by the object's transform.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  static void RegisterType();
  // What a renderer without materials draws with: white "VertexLit".
  static const Material& DefaultMaterial();

  Bounds WorldBounds() const override;
  void AppendDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  // A mesh drawn in place of the filter's, with the same sub-meshes and materials: a copy
  // trimmed of what can never show. The filter's mesh still gives the bounds, the culling and
  // what other code reads; null draws the filter's mesh.
  // With `freeSource`, once the drawn copy lives on the GPU alone (it drops its arrays on
  // upload) the filter's mesh frees its arrays too, keeping bounds and counts: for a mesh kept
  // only to make the drawn copy from (an island's whole terrain). Headless runs keep both.
  void SetDrawnMesh(std::shared_ptr<Mesh> mesh, bool freeSource = false) {
    m_drawn = std::move(mesh);
    m_freeSource = freeSource && m_drawn;
  }
  const std::shared_ptr<Mesh>& DrawnMesh() const { return m_drawn; }

 private:
  MeshFilter* Filter() const;

  mutable Ref<MeshFilter> m_filter;  // found on first use
  std::shared_ptr<Mesh> m_drawn;
  bool m_freeSource = false;
};

// A local box taken through a matrix: the world box around its eight corners.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

}  // namespace engine
