/*
 * Connects the render module to data files: it registers the component types, and loaders that
 * turn a resource path into a texture, sprite, material or mesh. Loaders get the full path for
 * reading the file and the resource path for lookups and names. Meshes under the built-in prefix
 * come from a generator instead of a file.
 */
#include "engine/render/RenderTypes.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
const std::vector<std::string> c_PictureExtensions = {".png", ".jpg", ".jpeg", ".tga", ".bmp"};
constexpr std::string_view c_BuiltinPrefix = "Builtin/";
}  // namespace

void RegisterRenderTypes() {
  Camera::RegisterType();
  Light::RegisterType();
  Renderer::RegisterType();
  MeshFilter::RegisterType();
  MeshRenderer::RegisterType();
  ParticleSystem::RegisterType();
  SceneEnvironment::RegisterType();
}

void RegisterRenderResources(Resources& resources) {
  resources.RegisterLoader<Texture>(c_PictureExtensions, [](const std::string& fullPath, const std::string&) {
    return Texture::LoadImageFile(fullPath);
  });
  // A sprite shares the texture resource of the same path.
  resources.RegisterLoader<Sprite>(c_PictureExtensions, [&resources](const std::string&, const std::string& path) {
    // The lambda holds the resources by reference, so it must not run after they are destroyed.
    auto texture = resources.Get<Texture>(path);
    auto sprite = Sprite::Create(texture);
    // The name is the last part of the path: "icons/coin" gives "coin".
    if (sprite) sprite->SetName(std::filesystem::path(path).filename().string());
    return sprite;
  });
  resources.RegisterLoader<Material>({".json"}, [](const std::string& fullPath, const std::string& path) {
    const std::string file = path + ".json";
    auto document = SceneLoader::ReadFile(fullPath, file);
    // A typed empty pointer, because the lambda's return type is deduced and a plain nullptr would
    // conflict with the other return.
    if (!document) return std::shared_ptr<Material>();
    auto material = Material::FromJson(*document, file);
    if (material) material->SetName(std::filesystem::path(path).filename().string());
    return material;
  });
  resources.RegisterLoader<Mesh>({".json"}, [](const std::string& fullPath, const std::string& path) {
    const std::string file = path + ".json";
    auto document = SceneLoader::ReadFile(fullPath, file);
    if (!document) return std::shared_ptr<Mesh>();
    auto mesh = MeshFile::FromJson(*document, file);
    if (mesh) mesh->SetName(std::filesystem::path(path).filename().string());
    return mesh;
  });
  resources.RegisterGenerator<Mesh>({}, [](const std::string&, const std::string& path) -> std::shared_ptr<Mesh> {
    // A path shorter than the prefix compares unequal and is declined. "Builtin/Cube" passes, and
    // Builtin receives "Cube".
    if (path.compare(0, c_BuiltinPrefix.size(), c_BuiltinPrefix) != 0) return nullptr;
    return MeshFile::Builtin(std::string_view(path).substr(c_BuiltinPrefix.size()));
  });
}

}  // namespace engine
