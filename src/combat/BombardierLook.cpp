/*
 * Builds the bomb-aiming shapes from coloured triangles and hands one to an object whose mesh
 * filter is still empty. A Make function fills a fresh Builder with boxes, rings and frustums,
 * which end up in Tri, and Build turns the gathered lists into a Mesh. Shape keeps finished meshes
 * in a map by name, so later requests get the same pointer. Awake looks up m_shape, which must
 * hold its value by then.
 */
#include "combat/BombardierLook.h"

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {
// Flat shading: every triangle has vertices of its own, so each face keeps one normal.
struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;

  void Tri(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
    // The count before the insert is the index of the first new corner: with three triangles
    // stored, the fourth gets 9, 10 and 11.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    colors.insert(colors.end(), {color, color, color});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  // Splits along the diagonal from a to c, so the corners must be given in order around the edge;
  // a crossed order would fold the two triangles over each other. If the four do not lie in one
  // plane, the halves get different normals.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color) {
    Tri(a, b, c, color);
    Tri(a, c, d, color);
  }
  // An axis-aligned box from `min` to `max`; the top a shade lighter, as lit from above.
  void Box(const Vector3& min, const Vector3& max, const Color& color) {
    // Held at 1, since cream's red would reach 0.94 x 1.15 = 1.081; olive's 0.36 becomes 0.414.
    const Color top(Mathf::Min(1.0f, color.r * 1.15f), Mathf::Min(1.0f, color.g * 1.15f),
                    Mathf::Min(1.0f, color.b * 1.15f), 1.0f);
    // Corners 0 to 3 go round the -z face and 4 to 7 repeat them at +z. The faces below list their
    // corners so that (b - a) x (c - a) points out of the box.
    const Vector3 p[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z},
                          {min.x, min.y, max.z}, {max.x, min.y, max.z}, {max.x, max.y, max.z}, {min.x, max.y, max.z}};
    Quad(p[0], p[3], p[2], p[1], color);  // -z
    Quad(p[4], p[5], p[6], p[7], color);  // +z
    Quad(p[0], p[4], p[7], p[3], color);  // -x
    Quad(p[1], p[2], p[6], p[5], color);  // +x
    Quad(p[3], p[7], p[6], p[2], top);    // +y
    Quad(p[0], p[1], p[5], p[4], color);  // -y
  }
  // A ring in the ground plane (y), `sides` segments, alternating two colours.
  void Ring(float inner, float outer, float y, int sides, const Color& a, const Color& b) {
    for (int i = 0; i < sides; ++i) {
      const float a0 = 2.0f * Mathf::c_PI * static_cast<float>(i) / sides;
      const float a1 = 2.0f * Mathf::c_PI * static_cast<float>(i + 1) / sides;
      const Vector3 i0(inner * Mathf::Cos(a0), y, inner * Mathf::Sin(a0));
      const Vector3 i1(inner * Mathf::Cos(a1), y, inner * Mathf::Sin(a1));
      const Vector3 o0(outer * Mathf::Cos(a0), y, outer * Mathf::Sin(a0));
      const Vector3 o1(outer * Mathf::Cos(a1), y, outer * Mathf::Sin(a1));
      Quad(i0, i1, o1, o0, i % 2 == 0 ? a : b);
    }
  }
  // A tapered body of revolution along +z, from radius r0 at z0 to r1 at z1.
  void Frustum(float z0, float r0, float z1, float r1, int sides, const Color& color) {
    // Makes the side wall only, without end caps, so sections that should join need the same z and
    // radius where they meet.
    for (int i = 0; i < sides; ++i) {
      const float a0 = 2.0f * Mathf::c_PI * static_cast<float>(i) / sides;
      const float a1 = 2.0f * Mathf::c_PI * static_cast<float>(i + 1) / sides;
      const Vector3 p0(r0 * Mathf::Cos(a0), r0 * Mathf::Sin(a0), z0);
      const Vector3 p1(r0 * Mathf::Cos(a1), r0 * Mathf::Sin(a1), z0);
      const Vector3 q0(r1 * Mathf::Cos(a0), r1 * Mathf::Sin(a0), z1);
      const Vector3 q1(r1 * Mathf::Cos(a1), r1 * Mathf::Sin(a1), z1);
      Quad(p0, q0, q1, p1, color);
    }
  }
  std::shared_ptr<Mesh> Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetTriangles(indices);
    // The normals come from the positions and the triangles, so both must be set first.
    mesh->RecalculateNormals();
    return mesh;
  }
};

const Color c_Olive(0.36f, 0.40f, 0.20f, 1.0f);
const Color c_DarkOlive(0.24f, 0.27f, 0.14f, 1.0f);
const Color c_Red(0.72f, 0.16f, 0.12f, 1.0f);
const Color c_Cream(0.94f, 0.89f, 0.77f, 1.0f);
const Color c_Concrete(0.62f, 0.60f, 0.55f, 1.0f);
const Color c_Soot(0.16f, 0.14f, 0.12f, 1.0f);
const Color c_Earth(0.36f, 0.27f, 0.18f, 1.0f);

std::shared_ptr<Mesh> MakeBomb() {
  Builder b;
  // The bomb's nose points along +z (the way it falls once turned nose-down).
  b.Frustum(-6.0f, 1.2f, -3.0f, 2.4f, 8, c_DarkOlive);
  b.Frustum(-3.0f, 2.4f, 4.0f, 2.4f, 8, c_Olive);
  b.Frustum(4.0f, 2.4f, 5.0f, 2.2f, 8, c_Red);
  b.Frustum(5.0f, 2.2f, 7.0f, 0.4f, 8, c_Olive);
  b.Box({-0.2f, -3.6f, -7.5f}, {0.2f, 3.6f, -5.0f}, c_DarkOlive);  // tail fins
  b.Box({-3.6f, -0.2f, -7.5f}, {3.6f, 0.2f, -5.0f}, c_DarkOlive);
  return b.Build("BombardierBomb");
}

std::shared_ptr<Mesh> MakeMarker() {
  Builder b;
  b.Ring(26.0f, 34.0f, 1.0f, 16, c_Red, c_Cream);
  b.Box({-2.0f, 0.5f, -14.0f}, {2.0f, 1.5f, 14.0f}, c_Red);
  b.Box({-14.0f, 0.5f, -2.0f}, {14.0f, 1.5f, 2.0f}, c_Red);
  return b.Build("BombardierMarker");
}

std::shared_ptr<Mesh> MakeTruck() {
  Builder b;
  b.Box({-9.0f, 0.0f, -24.0f}, {9.0f, 4.0f, 24.0f}, c_Soot);        // chassis
  b.Box({-10.0f, 4.0f, -24.0f}, {10.0f, 18.0f, 8.0f}, c_Olive);     // canvas load
  b.Box({-9.0f, 4.0f, 10.0f}, {9.0f, 14.0f, 24.0f}, c_DarkOlive);  // cab
  b.Box({-6.0f, 14.0f, 14.0f}, {6.0f, 14.5f, 20.0f}, c_Cream);      // roof mark
  return b.Build("BombardierTruck");
}

std::shared_ptr<Mesh> MakeBunker() {
  Builder b;
  b.Box({-26.0f, 0.0f, -20.0f}, {26.0f, 12.0f, 20.0f}, c_Concrete);
  b.Box({-18.0f, 12.0f, -14.0f}, {18.0f, 20.0f, 14.0f}, c_Concrete);
  // Stands one unit out from the wall at z = 20; flush with it, the two faces would flicker.
  b.Box({-14.0f, 6.0f, 20.0f}, {14.0f, 9.0f, 21.0f}, c_Soot);  // firing slit
  b.Box({-4.0f, 20.0f, -4.0f}, {4.0f, 21.0f, 4.0f}, c_Red);
  return b.Build("BombardierBunker");
}

std::shared_ptr<Mesh> MakeCrater() {
  Builder b;
  // With an inner radius of 0, one triangle of each segment has no area and the ring becomes a
  // disc.
  b.Ring(0.0f, 30.0f, 0.5f, 10, c_Soot, c_Earth);
  b.Ring(30.0f, 40.0f, 0.3f, 10, c_Earth, c_Soot);
  b.Box({-8.0f, 0.0f, -6.0f}, {6.0f, 5.0f, 8.0f}, c_Soot);  // a charred heap
  return b.Build("BombardierCrater");
}
// Farmland: a patchwork of fields in greens and straw, each a little tilted so the light picks
// them out one by one, with a dark hedge line along their edges. Spans x -3000..3000 and
// z -23000..2000: the ground scrolls towards +z, and this lasts the exercise some nine minutes.
std::shared_ptr<Mesh> MakeFields() {
  Builder b;
  const Color shades[] = {{0.42f, 0.52f, 0.26f, 1.0f}, {0.50f, 0.58f, 0.30f, 1.0f}, {0.66f, 0.60f, 0.36f, 1.0f},
                          {0.36f, 0.46f, 0.24f, 1.0f}, {0.56f, 0.50f, 0.30f, 1.0f}};
  constexpr float c_Size = 500.0f;
  std::uint32_t seed = 7u;
  for (int ix = 0; ix < 12; ++ix) {
    for (int iz = 0; iz < 50; ++iz) {
      // A fixed seed and wrapping unsigned arithmetic give the same patchwork on each build. The
      // first step turns 7 into 1025555898: shifted by 16 that is 15648, so colour 3, and shifted
      // by 8 it is 4006077, so remainder 2 and no tilt.
      seed = seed * 1664525u + 1013904223u;
      const Color& color = shades[(seed >> 16) % 5];
      const float x0 = -3000.0f + ix * c_Size;
      const float z0 = -23000.0f + iz * c_Size;
      const float tilt = (static_cast<float>((seed >> 8) % 5) - 2.0f) * 0.5f;
      // The tilt raises one corner and lowers the opposite one equally, which keeps the four in
      // one plane. The 8 units left free on each side show the dark quad below as a strip 16 wide
      // between two fields.
      b.Quad({x0 + 8, 0.0f, z0 + 8}, {x0 + 8, tilt, z0 + c_Size - 8}, {x0 + c_Size - 8, 0.0f, z0 + c_Size - 8},
             {x0 + c_Size - 8, -tilt, z0 + 8}, color);
      // At -4 it stays below the lowest field corner, which is at -1.
      b.Quad({x0, -4.0f, z0}, {x0, -4.0f, z0 + c_Size}, {x0 + c_Size, -4.0f, z0 + c_Size}, {x0 + c_Size, -4.0f, z0},
             c_DarkOlive);
    }
  }
  return b.Build("BombardierFields");
}
}  // namespace

std::shared_ptr<Mesh> BombardierLook::Shape(const std::string& name) {
  // Kept for the life of the program. The meshes are shared, so a change to one shows on each
  // object that uses it.
  static std::map<std::string, std::shared_ptr<Mesh>> shapes;
  if (auto found = shapes.find(name); found != shapes.end()) return found->second;
  std::shared_ptr<Mesh> mesh;
  if (name == "Bomb") mesh = MakeBomb();
  else if (name == "Marker") mesh = MakeMarker();
  else if (name == "Truck") mesh = MakeTruck();
  else if (name == "Bunker") mesh = MakeBunker();
  else if (name == "Crater") mesh = MakeCrater();
  else if (name == "Fields") mesh = MakeFields();
  if (mesh) shapes[name] = mesh;
  return mesh;
}

void BombardierLook::Awake() {
  MeshFilter* filter = GetComponent<MeshFilter>();
  // A mesh already set is kept, and an unknown shape name leaves the filter empty.
  if (filter && !filter->SharedMesh()) {
    if (auto mesh = Shape(m_shape)) filter->SetSharedMesh(mesh);
  }
}

void BombardierLook::RegisterType() {
  TypeRegistry::Register<BombardierLook>("BombardierLook").Base<Component>().Field("m_shape", &BombardierLook::m_shape);
}
