/*
 * Keeps one mesh pointer and an ownership flag, so a shared mesh is copied only when GetMesh()
 * first asks for one that may be changed.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::RegisterType() {
  TypeRegistry::Register<MeshFilter>("MeshFilter").Base<Component>().Field("mesh", &MeshFilter::m_meshPath);
}

void MeshFilter::Awake() {
  // A mesh set before Awake() wins over the path from the data file.
  if (m_meshPath.HasPath() && !m_mesh) SetSharedMesh(m_meshPath.Shared());
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  m_mesh = std::move(mesh);
  m_ownsMesh = false;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  m_mesh = std::move(mesh);
  m_ownsMesh = true;
}

Mesh* MeshFilter::GetMesh() {
  if (!m_mesh) {
    m_mesh = std::make_shared<Mesh>();
  } else if (!m_ownsMesh) {
    auto copy = std::make_shared<Mesh>(*m_mesh);
    copy->SetName(m_mesh->Name() + " (Instance)");
    m_mesh = std::move(copy);
  }
  // Later calls return this same mesh without copying again.
  m_ownsMesh = true;
  return m_mesh.get();
}

}  // namespace engine
