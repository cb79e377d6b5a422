// MeshFilter: holds the mesh its object's MeshRenderer draws. SharedMesh() is the mesh as
// given or loaded (maybe shared with other objects); GetMesh() makes it this filter's own
// copy first, so changing it changes only this object.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {

class Mesh;

class MeshFilter : public Component {
 public:
  static void RegisterType();

  const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // This filter's own mesh: a copy of the shared one on first use, or a new empty mesh.
  Mesh* GetMesh();
  // Gives the filter a mesh it alone uses (no copy is made).
  void SetMesh(std::shared_ptr<Mesh> mesh);

  void Awake() override;

 private:
  std::shared_ptr<Mesh> m_mesh;
  bool m_ownsMesh = false;
  ResourceRef<Mesh> m_meshPath;  // from data files: "Builtin/Cube", "Meshes/Blade", ...
};

}  // namespace engine
