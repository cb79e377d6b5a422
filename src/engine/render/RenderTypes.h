// Registration of the render module: its component types for data files, and the resource
// loaders for textures, sprites, materials and meshes.
#pragma once

namespace engine {

class Resources;

// Camera, Light, MeshFilter, MeshRenderer, ParticleSystem, SceneEnvironment and their enums.
// Idempotent.
void RegisterRenderTypes();

// On an engine's resources:
//   Texture   pictures (.png, .jpg, .tga, .bmp)
//   Sprite    the same pictures, as a whole-texture sprite sharing the Texture resource
//   Material  .json (see Material.h)
//   Mesh      .json (see MeshFile.h), and the built-in "Builtin/Cube", "Builtin/Quad",
//             "Builtin/Plane", "Builtin/Sphere", "Builtin/Cylinder"
void RegisterRenderResources(Resources& resources);

}  // namespace engine
