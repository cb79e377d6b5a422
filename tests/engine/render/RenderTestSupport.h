// Shared set-up for the render tests: a headless engine with the render system installed
// (null backend unless a test brings its own), and small builders for cameras and meshes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/HeadlessEngine.h"

namespace test {

class RenderTest : public HeadlessEngineTest {
 protected:
  RenderTest() {
    engine::Screen::SetSize(1280, 720);
    engine::RenderOptions options;
    options.headless = true;
    engine::RenderSystem::Install(GetEngine(), options);
  }

 public:
  static engine::Camera* MakeCamera(const engine::Vector3& position, const engine::Vector3& eulerDegrees = {},
                                    const std::string& name = "Main Camera") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetEulerAngles(eulerDegrees);
    return object->AddComponent<engine::Camera>();
  }

  // A w × h quad in the x-y plane, its front towards -z, with one colour per corner
  // (bottom-left, top-left, top-right, bottom-right).
  static std::shared_ptr<engine::Mesh> Quad(float w, float h, const engine::Color32 (&corners)[4]) {
    auto mesh = std::make_shared<engine::Mesh>("TestQuad");
    const engine::Vector3 v[4] = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
    mesh->SetVertices(v);
    mesh->SetColors32(corners);
    const engine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->SetUVs(0, uv);
    const std::uint32_t tris[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(tris);
    mesh->RecalculateNormals();
    return mesh;
  }
  static std::shared_ptr<engine::Mesh> Quad(float w, float h, const engine::Color32& color = {255, 255, 255, 255}) {
    const engine::Color32 corners[4] = {color, color, color, color};
    return Quad(w, h, corners);
  }

  static engine::MeshRenderer* MakeMeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                              std::shared_ptr<engine::Material> material,
                                              const engine::Vector3& position) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
  }
};

}  // namespace test
