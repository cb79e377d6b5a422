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

void TreeMeshBuilder::Reserve(std::size_t trees) { m_trees.reserve(trees); }

void TreeMeshBuilder::DrawTints(const Mesh& source) {
  m_lastTints = m_tints.size();
  m_tints.resize(m_lastTints + static_cast<std::size_t>(source.VertexCount()));
  for (std::size_t i = m_lastTints; i < m_tints.size(); ++i) {
    m_tints[i] = Color32(Extensions::AddColorNoise(Color::White(), TreeCard::c_colorNoise));
  }
}

void TreeMeshBuilder::Append(const Mesh& source, const Matrix4x4& placement, const Vector3& root) {
  m_trees.push_back({&source, placement, root, m_lastTints, m_tints.size() - m_lastTints});
}

void TreeMeshBuilder::Finish(Mesh& mesh) {
  std::size_t vertexCount = 0, indexCount = 0;
  for (const Tree& tree : m_trees) {
    vertexCount += tree.source->Vertices().size();
    indexCount += tree.source->Triangles(0).size();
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
  for (const Tree& tree : m_trees) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const std::vector<Vector3>& sourceVertices = tree.source->Vertices();
    const std::vector<Vector3>& sourceNormals = tree.source->Normals();
    const std::vector<Vector2>& sourceUv0 = tree.source->Uv0();
    for (std::size_t i = 0; i < sourceVertices.size(); ++i) {
      vertices.push_back(tree.placement.MultiplyPoint3x4(sourceVertices[i]));
      // A uniform scale keeps directions: the rotated normal only needs its length back.
      normals.push_back(i < sourceNormals.size() ? tree.placement.MultiplyVector(sourceNormals[i]).Normalized()
                                                 : Vector3::Zero());
      uv0.push_back(i < sourceUv0.size() ? sourceUv0[i] : Vector2::Zero());
      uv2.push_back(tree.root);
      colors.push_back(i < tree.tintCount ? m_tints[tree.firstTint + i] : Color32(Color::White()));
    }
    for (std::uint32_t index : tree.source->Triangles(0)) indices.push_back(base + index);
  }
  // Moved, not copied: a big island's forest is megabytes, and a copy doubled the peak.
  mesh.TakeArrays(std::move(vertices), std::move(normals), std::move(colors), std::move(uv0), std::move(uv2),
                  std::move(indices));
  *this = TreeMeshBuilder();
}
