/*
 * Turns a template's mesh into placed trees in two ways. Create makes one object per tree with a
 * mesh of its own, then writes the root position and the tints onto it. TreeMeshBuilder gathers
 * many trees in plain arrays instead: DrawTints then Append for each tree, and Finish once to fill
 * the target mesh.
 */
#include "scenery/TreeCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

void TreeMeshBuilder::Reserve(std::size_t vertices, std::size_t indices) {
  // These are totals for all the trees to come, not amounts per tree, since a vector's reserve
  // counts what it already holds.
  m_vertices.reserve(vertices);
  m_normals.reserve(vertices);
  m_colors.reserve(vertices);
  m_uv0.reserve(vertices);
  m_uv2.reserve(vertices);
  m_indices.reserve(indices);
}

void TreeMeshBuilder::DrawTints(const Mesh& source) {
  // The tints stay until the next draw, so an Append without a fresh DrawTints repeats the
  // previous tree's.
  m_tints.resize(static_cast<std::size_t>(source.VertexCount()));
  for (Color32& tint : m_tints) tint = Color32(Extensions::AddColorNoise(Color::White(), TreeCard::c_colorNoise));
}

void TreeMeshBuilder::Append(const Mesh& source, const Matrix4x4& placement, const Vector3& root) {
  // Taken before any vertex is added, because it shifts this tree's indices: after two trees of
  // 100 vertices it is 200, and source index 5 becomes 205.
  const auto base = static_cast<std::uint32_t>(m_vertices.size());
  const std::vector<Vector3>& vertices = source.Vertices();
  const std::vector<Vector3>& normals = source.Normals();
  const std::vector<Vector2>& uv0 = source.Uv0();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    m_vertices.push_back(placement.MultiplyPoint3x4(vertices[i]));
    // A uniform scale keeps directions: the rotated normal only needs its length back.
    m_normals.push_back(i < normals.size() ? placement.MultiplyVector(normals[i]).Normalized() : Vector3::Zero());
    // Missing source data is filled in, here and for normals and tints, to keep all the vertex
    // arrays equally long.
    m_uv0.push_back(i < uv0.size() ? uv0[i] : Vector2::Zero());
    m_uv2.push_back(root);
    m_colors.push_back(i < m_tints.size() ? m_tints[i] : Color32(Color::White()));
  }
  // Only sub-mesh 0 is merged.
  for (std::uint32_t index : source.Triangles(0)) m_indices.push_back(base + index);
  ++m_trees;
}

// Read TreeCount before this call, as the closing reset puts it back to zero and drops the tints
// too.
void TreeMeshBuilder::Finish(Mesh& mesh) {
  mesh.Clear(false);
  mesh.SetVertices(m_vertices);
  mesh.SetNormals(m_normals);
  mesh.SetColors32(m_colors);
  mesh.SetUVs(0, std::span<const Vector2>(m_uv0));
  mesh.SetUVs(2, std::span<const Vector3>(m_uv2));
  mesh.SetTriangles(std::span<const std::uint32_t>(m_indices));
  mesh.RecalculateBounds();
  *this = TreeMeshBuilder();
}
