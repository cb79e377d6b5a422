#include "scenery/TreeCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Extensions.h"

using namespace engine;

const Mesh* TreeCard::SourceMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh().get() : nullptr;
}

std::shared_ptr<Material> TreeCard::SourceMaterial() const {
  const MeshRenderer* renderer = GetComponent<MeshRenderer>();
  return renderer ? renderer->SharedMaterial() : nullptr;
}

Transform* TreeCard::Create(const Vector3& position, const Quaternion& rotation, float scale) const {
  const Mesh* source = SourceMesh();
  if (!source) {
    Log::Warningf("TreeCard '{}' has no mesh to copy", GetGameObject().Name());
    return nullptr;
  }
  GameObject* copy = GameObject::Create(GetGameObject().Name());
  copy->SetLayer(GetGameObject().Layer());
  Transform& transform = copy->GetTransform();
  transform.SetPositionAndRotation(position, rotation);
  transform.SetLocalScale(Vector3(scale, scale, scale));
  // The mesh is duplicated because the two calls below write to it, and the template's must stay
  // unchanged. It also has to be in place before AddPositionData, which only warns when it finds
  // none.
  copy->AddComponent<MeshFilter>()->SetMesh(std::make_shared<Mesh>(*source));
  auto* renderer = copy->AddComponent<MeshRenderer>();
  if (auto material = SourceMaterial()) renderer->SetSharedMaterial(material);
  AddPositionData(*copy, position);
  Extensions::AddColorNoise(*copy, c_colorNoise);
  return &transform;
}

void TreeCard::AddPositionData(GameObject& object, const Vector3& position) {
  MeshFilter* filter = object.GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->GetMesh() : nullptr;
  if (!mesh) {
    Log::Warningf("TreeCard.AddPositionData: '{}' has no mesh", object.Name());
    return;
  }
  // Every vertex gets the same value, so a tree of 300 vertices stores 300 copies of its root.
  const std::vector<Vector3> roots(static_cast<std::size_t>(mesh->VertexCount()), position);
  mesh->SetUVs(2, std::span<const Vector3>(roots));
}

void TreeCard::RegisterType() {
  TypeRegistry::Register<TreeCard>("TreeCard")
      .Base<Component>()
      .Field("sizeRange", &TreeCard::sizeRange)
      .Field("altitudeRange", &TreeCard::altitudeRange);
}

// --- TreeMeshBuilder ---------------------------------------------------------------------------

void TreeMeshBuilder::Reserve(std::size_t trees) { m_forest.trees.reserve(trees); }

void TreeMeshBuilder::DrawTints(const Mesh& source) {
  // Every corner draws its tint (three numbers), so the shared generator runs as it always
  // has. The tree keeps the generator as it stood and steps over the draws without making them:
  // only the forest's arrays use the numbers (the tints of the corners a merged vertex keeps),
  // and nothing makes those headless.
  m_lastTints = Drawn{MergedSource(source), Random::Shared()};
  Random::Shared().Discard(3 * static_cast<std::size_t>(source.VertexCount()));
}

void TreeMeshBuilder::Append(const Mesh& source, const Matrix4x4& placement, const Vector3& root) {
  m_forest.trees.push_back({MergedSource(source), placement, root, m_lastTints});
}

std::size_t TreeMeshBuilder::MergedSource(const Mesh& source) {
  for (std::size_t k = 0; k < m_forest.merged.size(); ++k) {
    if (m_forest.merged[k].first == &source) return k;
  }
  // The tree meshes give every triangle corner a vertex of its own, for flat faces: three times
  // the vertices the software rasteriser then shades per tree. A corner joins a merged vertex
  // of the same place and palette cell (and, unless facets come from the screen, the same
  // normal) when the summed normal stays on the outside of every face that uses it, which is
  // all the shader needs to turn a screen-space facet the right way.
  const std::vector<Vector3>& positions = source.Vertices();
  const std::vector<Vector3>& normals = source.Normals();
  const std::vector<Vector2>& uvs = source.Uv0();
  Merged merged;
  std::vector<Vector3> sums;
  std::vector<std::vector<Vector3>> faces;  // the corner normals each merged vertex took
  std::vector<std::uint32_t> remap(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3 n = i < normals.size() ? normals[i] : Vector3::Zero();
    const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2::Zero();
    std::size_t into = merged.first.size();
    for (std::size_t m = 0; m < merged.first.size() && into == merged.first.size(); ++m) {
      const std::uint32_t f = merged.first[m];
      const Vector2 fuv = f < uvs.size() ? uvs[f] : Vector2::Zero();
      if (!(positions[f] == positions[i]) || !(fuv == uv)) continue;
      if (!m_facetsFromScreen) {
        if (faces[m].front() == n) into = m;
        continue;
      }
      const Vector3 sum = sums[m] + n;
      bool outside = Vector3::Dot(sum, n) > 1e-3f;
      for (const Vector3& face : faces[m]) outside = outside && Vector3::Dot(sum, face) > 1e-3f;
      if (outside) into = m;
    }
    if (into == merged.first.size()) {
      merged.first.push_back(static_cast<std::uint32_t>(i));
      sums.push_back(Vector3::Zero());
      faces.emplace_back();
    }
    sums[into] = sums[into] + n;
    faces[into].push_back(n);
    remap[i] = static_cast<std::uint32_t>(into);
  }
  merged.normals.resize(sums.size());
  for (std::size_t m = 0; m < sums.size(); ++m) {
    merged.normals[m] = sums[m].SqrMagnitude() > 0.0f ? sums[m].Normalized() : Vector3::Zero();
  }
  for (std::uint32_t index : source.Triangles(0)) merged.indices.push_back(remap[index]);
  for (std::uint32_t f : merged.first) {
    merged.positions.push_back(positions[f]);
    merged.uv0.push_back(f < uvs.size() ? uvs[f] : Vector2::Zero());
  }
  m_forest.merged.emplace_back(&source, std::move(merged));
  return m_forest.merged.size() - 1;
}

void TreeMeshBuilder::Finish(Mesh& mesh) {
  auto forest = std::make_shared<const Forest>(std::move(m_forest));
  mesh.Clear();
  // Its bounds and counts are known without the arrays: each island's forest is made at its
  // upload and freed before the next, not all together in the frame that first draws them.
  mesh.FillWhenRead([forest](Mesh& into) { forest->Build(into); }, [forest] { return forest->Extent(); });
  *this = TreeMeshBuilder();
}

Mesh::FillExtent TreeMeshBuilder::Forest::Extent() const {
  Mesh::FillExtent extent;
  Vector3 lo, hi;
  for (const Tree& tree : trees) {
    const Merged& source = merged[tree.merged].second;
    // The same products Build makes, so the box is the one its vertices give.
    for (std::size_t m = 0; m < source.first.size(); ++m) {
      const Vector3 p = tree.placement.MultiplyPoint3x4(source.positions[m]);
      lo = extent.vertexCount == 0 ? p : Vector3::Min(lo, p);
      hi = extent.vertexCount == 0 ? p : Vector3::Max(hi, p);
      ++extent.vertexCount;
    }
    extent.indexCount += source.indices.size();
  }
  if (extent.vertexCount > 0) extent.bounds.SetMinMax(lo, hi);
  return extent;
}

void TreeMeshBuilder::Forest::Build(Mesh& mesh) const {
  std::size_t vertexCount = 0, indexCount = 0;
  for (const Tree& tree : trees) {
    vertexCount += merged[tree.merged].second.first.size();
    indexCount += merged[tree.merged].second.indices.size();
  }
  std::vector<Vector3> vertices, normals, uv2;
  std::vector<Color32> colors;
  std::vector<Vector2> uv0;
  std::vector<std::uint32_t> indices;
  vertices.reserve(vertexCount);
  normals.reserve(vertexCount);
  colors.reserve(vertexCount);
  uv0.reserve(vertexCount);
  uv2.reserve(vertexCount);
  indices.reserve(indexCount);
  for (const Tree& tree : trees) {
    const Merged& source = merged[tree.merged].second;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The tints drawn for the tree, in corner order, from the generator as DrawTints found it.
    const std::vector<std::uint32_t>* kept = tree.tints ? &merged[tree.tints->source].second.first : nullptr;
    Random::Generator tints = tree.tints ? tree.tints->from : Random::Generator();
    std::size_t drawn = 0;  // corners whose draws are behind
    for (std::size_t m = 0; m < source.first.size(); ++m) {
      vertices.push_back(tree.placement.MultiplyPoint3x4(source.positions[m]));
      // A uniform scale keeps directions: the rotated normal only needs its length back.
      const Vector3& n = source.normals[m];
      normals.push_back(n.SqrMagnitude() > 0.0f ? tree.placement.MultiplyVector(n).Normalized() : Vector3::Zero());
      uv0.push_back(source.uv0[m]);
      uv2.push_back(tree.root);
      // The tint drawn for the first corner merged here.
      if (kept && m < kept->size()) {
        const std::uint32_t corner = (*kept)[m];  // ascending
        tints.Discard(3 * (corner - drawn));
        const float h = tints.Value(), s = tints.Value(), v = tints.Value();
        drawn = corner + 1;
        colors.push_back(Color32(Extensions::ColorNoiseOf(Color::White(), TreeCard::c_colorNoise, h, s, v)));
      } else {
        colors.push_back(Color32(Color::White()));
      }
    }
    for (std::uint32_t index : source.indices) indices.push_back(base + index);
  }
  // Moved, not copied: a big island's forest is megabytes, and a copy doubled the peak.
  mesh.TakeArrays(std::move(vertices), std::move(normals), std::move(colors), std::move(uv0), std::move(uv2),
                  std::move(indices));
}
