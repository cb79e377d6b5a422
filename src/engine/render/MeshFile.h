// MeshFile: meshes written as JSON (small hand-made models) and the built-in primitives.
//
//   { "vertices": [[x, y, z], ...],
//     "triangles": [0, 1, 2, ...]            one sub-mesh, or "subMeshes": [[...], [...]]
//     "colors": ["#rrggbb[aa]" or [r, g, b(, a)], ...],   optional, one per vertex
//     "uv": [[u, v], ...], "uv2": [[x, y, z], ...], "normals": [[x, y, z], ...],   optional
//     "flatShading": true }                 every triangle gets its own vertices and face normal
// Normals are recalculated when the file has none. Triangles wind clockwise seen from the front.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class JsonValue;
class Mesh;

class MeshFile {
 public:
  // nullptr (logged, naming `file`) when the document is not a usable mesh.
  static std::shared_ptr<Mesh> FromJson(const JsonValue& document, std::string_view file);

  // The built-in shapes by name ("Cube", "Quad", "Plane", "Sphere", "Cylinder"), or nullptr:
  //   Cube      1 × 1 × 1 about the origin, flat faces
  //   Quad      1 × 1 in the x-y plane, its front towards -z (facing a camera that looks along +z)
  //   Plane     10 × 10 in the x-z plane of 10 × 10 cells, its front up
  //   Sphere    radius 0.5, smooth
  //   Cylinder  radius 0.5, 2 high along y, with caps
  static std::shared_ptr<Mesh> Builtin(std::string_view name);
};

}  // namespace engine
