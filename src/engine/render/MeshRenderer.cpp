#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderBackend.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  // Centre through the matrix; extents through the absolute values of its 3x3 part.
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  const Vector3& e = local.extents;
  // Absolute values pick the farthest corner on each axis: extents (1, 1, 1) turned 45 degrees
  // about z give about (1.41, 1.41, 1).
  out.extents = Vector3(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                        std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                        std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
  return out;
}

const Material& MeshRenderer::DefaultMaterial() {
  static const Material material("VertexLit");
  return material;
}

void MeshRenderer::RegisterType() { TypeRegistry::Register<MeshRenderer>("MeshRenderer").Base<Renderer>(); }

MeshFilter* MeshRenderer::Filter() const {
  // A failed lookup is not remembered, so a filter added later is still found.
  if (!m_filter) m_filter.Reset(GetComponent<MeshFilter>());
  return m_filter.Get();
}

Bounds MeshRenderer::WorldBounds() const {
  MeshFilter* filter = Filter();
  if (!filter || !filter->SharedMesh()) return Bounds(GetTransform().Position(), Vector3::Zero());
  return TransformBounds(filter->SharedMesh()->GetBounds(), GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::AppendDraws(const RenderView& view, std::vector<DrawItem>& out) {
  MeshFilter* filter = Filter();
  const Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
  if (!mesh || mesh->VertexCount() == 0) return;
  if (m_drawn) {
    // The source must keep its arrays until the drawn copy has dropped its own; clearing the flag
    // makes this happen once.
    if (m_freeSource && !m_drawn->HasCpuCopy()) {
      filter->SharedMesh()->FreeCpuCopy();
      m_freeSource = false;
    }
    mesh = m_drawn.get();
  }
  const Matrix4x4& model = GetTransform().LocalToWorldMatrix();
  const Bounds bounds = WorldBounds();
  const float distance = Vector3::Distance(view.position, bounds.center);
  if (const Mesh* standIn = mesh->DistantStandIn()) {
    // How many pixels the bounds' diameter spans: the projection's vertical scale, over the
    // distance unless the view is orthographic.
    const float diameter = 2.0f * bounds.extents.Magnitude();
    // Clip space is 2 high, hence the half: diameter 2, height 1000 and scale 1.5 give 1500, or 15
    // pixels at distance 100.
    float across = diameter * 0.5f * static_cast<float>(view.viewportHeight) * std::fabs(view.projection(1, 1));
    // A view point inside the bounding sphere counts as infinitely large, which keeps full detail
    // and avoids dividing by zero.
    if (view.projection(3, 3) == 0.0f) across = distance > diameter * 0.5f ? across / distance : Mathf::c_Infinity;
    if (across < mesh->DistantStandInPixels()) mesh = standIn;
  }
  for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
    const Material* material = MaterialFor(sub);
    if (!material) material = &DefaultMaterial();
    // Skipping leaves the numbering alone, so later sub-meshes still get their own materials.
    if (mesh->IndexCount(sub) == 0) continue;
    DrawItem item;
    item.mesh = mesh;
    item.subMesh = sub;
    item.material = material;
    item.model = model;
    item.queue = material->RenderQueue();
    item.sortingOrder = SortingOrder();
    item.distance = distance;
    out.push_back(item);
  }
}

}  // namespace engine
