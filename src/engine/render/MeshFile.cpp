/*
 * Makes meshes in two ways: from formulas for a few named shapes, and from a JSON document. The
 * shapes collect vertices and indices in a Builder, which turns triangles to face outward and
 * hands the result to a Mesh in Finish. FromJson reads and checks everything into local arrays,
 * optionally splits shared corners for flat shading, and only then creates the Mesh, so a bad
 * document gives an error and nullptr, not a partial mesh. Both paths set positions before
 * anything else, as Mesh checks the rest against them.
 */
#include "engine/render/MeshFile.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Gathers one shape. The three vertex arrays grow together in Vertex, so they have equal lengths
// and pass Mesh's count checks.
struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    vertices.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // A triangle wound clockwise as seen from the side `outward` points to.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
    // The cross product points out of the front of a clockwise triangle, so a negative dot product
    // means the order is backwards and b and c are swapped. The shapes can thus list corners in
    // either order, as long as `outward` is roughly right. For a = (0, 0, 0), b = (0, 0, 1), c =
    // (1, 0, 1) it is (0, 1, 0), which fits an outward of up.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    indices.push_back(a);
    if (Vector3::Dot(face, outward) >= 0.0f) {
      indices.push_back(b);
      indices.push_back(c);
    } else {
      indices.push_back(c);
      indices.push_back(b);
    }
  }
  // A w × h rectangle about `centre`, its front along `normal`.
  void Face(const Vector3& centre, const Vector3& normal, const Vector3& up, float w, float h) {
    // `normal` and `up` must be perpendicular unit vectors, or the rectangle is skewed or the
    // wrong size. For a normal of (0, 0, -1) and up (0, 1, 0) this gives (1, 0, 0).
    const Vector3 right = Vector3::Cross(normal, up);  // to the right as the front is seen
    const Vector3 r = right * (w * 0.5f), u = up * (h * 0.5f);
    const std::uint32_t bl = Vertex(centre - r - u, normal, Vector2(0, 0));
    const std::uint32_t tl = Vertex(centre - r + u, normal, Vector2(0, 1));
    const std::uint32_t tr = Vertex(centre + r + u, normal, Vector2(1, 1));
    const std::uint32_t br = Vertex(centre + r - u, normal, Vector2(1, 0));
    // Bottom left, top left, top right is already clockwise from the front, so these indices need
    // no check by Triangle.
    indices.insert(indices.end(), {bl, tl, tr, bl, tr, br});
  }
  std::shared_ptr<Mesh> Finish(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(0, uvs);
    mesh->SetTriangles(indices);
    return mesh;
  }
};

// Each face has four vertices of its own, 24 in all with 36 indices, because a corner shared by
// three faces could hold only one normal and one texture coordinate.
std::shared_ptr<Mesh> Cube() {
  Builder b;
  const Vector3 axes[6] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                           Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
  for (const Vector3& n : axes) {
    // On the top and bottom faces Up would be parallel to the normal and the cross product in Face
    // would be zero, so Forward takes its place.
    const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3::Forward() : Vector3::Up();
    b.Face(n * 0.5f, n, up, 1.0f, 1.0f);
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> Quad() {
  Builder b;
  // The front looks along -z, so the quad is seen by a viewer standing on its negative z side and
  // looking along +z.
  b.Face(Vector3::Zero(), Vector3::Back(), Vector3::Up(), 1.0f, 1.0f);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> Plane() {
  Builder b;
  // Ten cells need eleven vertices a side: 121 vertices and 200 triangles, from -5 to 5 in x and
  // z.
  constexpr int c_Cells = 10;
  for (int z = 0; z <= c_Cells; ++z) {
    for (int x = 0; x <= c_Cells; ++x) {
      b.Vertex(Vector3(x - c_Cells * 0.5f, 0.0f, z - c_Cells * 0.5f), Vector3::Up(),
               Vector2(static_cast<float>(x) / c_Cells, static_cast<float>(z) / c_Cells));
    }
  }
  for (int z = 0; z < c_Cells; ++z) {
    for (int x = 0; x < c_Cells; ++x) {
      // Vertices are numbered along x first: the cell at x = 3, z = 2 starts at 2 * 11 + 3 = 25,
      // and its other corners are 26, 36 and 37.
      const auto i = static_cast<std::uint32_t>(z * (c_Cells + 1) + x);
      const std::uint32_t row = c_Cells + 1;
      b.Triangle(i, i + row, i + row + 1, Vector3::Up());
      b.Triangle(i, i + row + 1, i + 1, Vector3::Up());
    }
  }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Sphere() {
  Builder b;
  // Both loops below run to their limit inclusive, giving 17 rings of 25 vertices. The last vertex
  // of a ring lies where the first does but has u = 1 instead of 0; sharing them would squeeze the
  // whole texture backwards into the last segment.
  constexpr int c_Rings = 16, c_Segments = 24;
  for (int ring = 0; ring <= c_Rings; ++ring) {
    const float theta = Mathf::c_PI * static_cast<float>(ring) / c_Rings;
    for (int seg = 0; seg <= c_Segments; ++seg) {
      const float phi = 2.0f * Mathf::c_PI * static_cast<float>(seg) / c_Segments;
      // On a sphere about the origin the unit position is also the normal; halving it gives a
      // radius of 0.5. Ring 0 is the top pole, with v = 1.
      const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      b.Vertex(n * 0.5f, n, Vector2(static_cast<float>(seg) / c_Segments, 1.0f - static_cast<float>(ring) / c_Rings));
    }
  }
  for (int ring = 0; ring < c_Rings; ++ring) {
    for (int seg = 0; seg < c_Segments; ++seg) {
      const auto a = static_cast<std::uint32_t>(ring * (c_Segments + 1) + seg);
      const std::uint32_t below = a + c_Segments + 1;
      // The middle of the cell's diagonal, seen from the centre, serves as the outward direction
      // for both triangles.
      const Vector3 out = (b.vertices[a] + b.vertices[below + 1]).Normalized();
      // At the poles a whole ring falls on one point, so one triangle of each cell there would
      // have no area and is left out; 720 triangles remain.
      if (ring > 0) b.Triangle(a, a + 1, below + 1, out);
      if (ring < c_Rings - 1) b.Triangle(a, below + 1, below, out);
    }
  }
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  constexpr int c_Segments = 24;
  // Each segment makes its own vertices, so nothing has to wrap round at the end: the last one
  // simply ends at u = 1. The body has radius 0.5 and runs from y = -1 to 1.
  for (int seg = 0; seg < c_Segments; ++seg) {
    const float a0 = 2.0f * Mathf::c_PI * static_cast<float>(seg) / c_Segments;
    const float a1 = 2.0f * Mathf::c_PI * static_cast<float>(seg + 1) / c_Segments;
    const Vector3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    const float u0 = static_cast<float>(seg) / c_Segments, u1 = static_cast<float>(seg + 1) / c_Segments;
    const std::uint32_t p = b.Vertex(n0 * 0.5f + Vector3(0, -1, 0), n0, Vector2(u0, 0));
    const std::uint32_t q = b.Vertex(n0 * 0.5f + Vector3(0, 1, 0), n0, Vector2(u0, 1));
    const std::uint32_t r = b.Vertex(n1 * 0.5f + Vector3(0, 1, 0), n1, Vector2(u1, 1));
    const std::uint32_t s = b.Vertex(n1 * 0.5f + Vector3(0, -1, 0), n1, Vector2(u1, 0));
    const Vector3 out = (n0 + n1).Normalized();
    b.Triangle(p, q, r, out);
    b.Triangle(p, r, s, out);
    // The caps repeat the rim positions because their normals point up or down, not sideways.
    // `cap` serves as both the centre's position and the normal, which works because y is exactly
    // -1 or 1.
    for (float y : {-1.0f, 1.0f}) {
      const Vector3 cap(0, y, 0);
      const std::uint32_t c = b.Vertex(cap, cap, Vector2(0.5f, 0.5f));
      // The cap shows a disc cut from the texture about (0.5, 0.5): the rim point at angle 0 maps
      // to (1, 0.5).
      const std::uint32_t e0 = b.Vertex(n0 * 0.5f + cap, cap, Vector2(0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f));
      const std::uint32_t e1 = b.Vertex(n1 * 0.5f + cap, cap, Vector2(0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f));
      b.Triangle(c, e0, e1, cap);
    }
  }
  return b.Finish("Cylinder");
}

bool ReadVector3(const JsonValue& item, Vector3& out) {
  if (!item.IsArray() || item.Size() != 3) return false;
  out = Vector3(item[0].AsFloat(), item[1].AsFloat(), item[2].AsFloat());
  return true;
}

bool ReadColor(const JsonValue& item, Color32& out) {
  Color color;
  if (const std::string* text = item.StringIf()) {
    if (!Color::TryParseHtmlString(*text, color)) return false;
  } else if (item.IsArray() && (item.Size() == 3 || item.Size() == 4)) {
    color =
        Color(item[0].AsFloat(), item[1].AsFloat(), item[2].AsFloat(), item.Size() == 4 ? item[3].AsFloat(1) : 1.0f);
  } else {
    return false;
  }
  out = Color32(color);
  return true;
}

bool ReadIndices(const JsonValue& list, std::vector<std::uint32_t>& out) {
  if (!list.IsArray()) return false;
  out.clear();
  for (const JsonValue& item : list.Items()) {
    // Fractions and negative numbers fail the whole list. `out` may then be partly filled, so the
    // caller must drop it.
    if (!item.IsInteger() || item.AsInt64() < 0) return false;
    out.push_back(static_cast<std::uint32_t>(item.AsInt64()));
  }
  return true;
}

}  // namespace

// Names match exactly, including case. A known name builds a new mesh on each call; any other
// gives nullptr without a message.
std::shared_ptr<Mesh> MeshFile::Builtin(std::string_view name) {
  if (name == "Cube") return Cube();
  if (name == "Quad") return Quad();
  if (name == "Plane") return Plane();
  if (name == "Sphere") return Sphere();
  if (name == "Cylinder") return Cylinder();
  return nullptr;
}

std::shared_ptr<Mesh> MeshFile::FromJson(const JsonValue& document, std::string_view file) {
  auto fail = [&](std::string_view what) {
    Log::Errorf("{}: {}", file, what);
    return std::shared_ptr<Mesh>();
  };
  if (!document.IsObject()) return fail("a mesh is a JSON object");
  std::vector<Vector3> vertices;
  for (const JsonValue& item : document["vertices"].Items()) {
    Vector3 v;
    if (!ReadVector3(item, v)) return fail("\"vertices\" holds [x, y, z] arrays");
    vertices.push_back(v);
  }
  const std::size_t n = vertices.size();
  std::vector<std::vector<std::uint32_t>> subMeshes;
  // When "subMeshes" is present, "triangles" is not read.
  if (const JsonValue* list = document.Find("subMeshes")) {
    for (const JsonValue& sub : list->Items()) {
      subMeshes.emplace_back();
      if (!ReadIndices(sub, subMeshes.back())) return fail("\"subMeshes\" holds lists of vertex numbers");
    }
  } else {
    subMeshes.emplace_back();
    if (!ReadIndices(document["triangles"], subMeshes.back())) return fail("\"triangles\" is a list of vertex numbers");
  }
  // Mesh::SetTriangles would only log a bad list and leave that sub-mesh empty; checking here
  // rejects the document, and the flat-shading step can index the arrays directly.
  for (const auto& sub : subMeshes) {
    if (sub.size() % 3 != 0) return fail("a triangle list's length is not a multiple of 3");
    for (std::uint32_t i : sub) {
      if (i >= n) return fail("a triangle names a vertex that does not exist");
    }
  }
  std::vector<Color32> colors;
  for (const JsonValue& item : document["colors"].Items()) {
    Color32 c;
    if (!ReadColor(item, c)) return fail("\"colors\" holds \"#rrggbb\" texts or [r, g, b(, a)] arrays");
    colors.push_back(c);
  }
  std::vector<Vector2> uv;
  for (const JsonValue& item : document["uv"].Items()) {
    if (!item.IsArray() || item.Size() != 2) return fail("\"uv\" holds [u, v] arrays");
    uv.emplace_back(item[0].AsFloat(), item[1].AsFloat());
  }
  std::vector<Vector3> uv2, normals;
  for (const JsonValue& item : document["uv2"].Items()) {
    Vector3 v;
    if (!ReadVector3(item, v)) return fail("\"uv2\" holds [x, y, z] arrays");
    uv2.push_back(v);
  }
  for (const JsonValue& item : document["normals"].Items()) {
    Vector3 v;
    if (!ReadVector3(item, v)) return fail("\"normals\" holds [x, y, z] arrays");
    normals.push_back(v);
  }
  // Counts must be none or exactly one per vertex, because flat shading reads these arrays with
  // the vertex's index.
  auto sized = [n](std::size_t count) { return count == 0 || count == n; };
  if (!sized(colors.size()) || !sized(uv.size()) || !sized(uv2.size()) || !sized(normals.size())) {
    return fail("\"colors\", \"uv\", \"uv2\" and \"normals\" need one entry per vertex");
  }

  if (document["flatShading"].AsBool(false)) {
    // Every triangle corner becomes a vertex of its own.
    std::vector<Vector3> fv, fuv2;
    std::vector<Color32> fc;
    std::vector<Vector2> fuv;
    for (auto& sub : subMeshes) {
      // `i` is a reference, so the index list is rewritten in place. Four vertices with {0, 1, 2,
      // 0, 2, 3} become six with {0, 1, 2, 3, 4, 5}; a second sub-mesh carries on from 6. Vertices
      // no triangle uses disappear.
      for (std::uint32_t& i : sub) {
        fv.push_back(vertices[i]);
        if (!colors.empty()) fc.push_back(colors[i]);
        if (!uv.empty()) fuv.push_back(uv[i]);
        if (!uv2.empty()) fuv2.push_back(uv2[i]);
        i = static_cast<std::uint32_t>(fv.size() - 1);
      }
    }
    vertices = std::move(fv);
    colors = std::move(fc);
    uv = std::move(fuv);
    uv2 = std::move(fuv2);
    // Dropping the file's normals makes the code below recalculate them, and with no shared
    // vertices each triangle gets its own face normal.
    normals.clear();
  }

  auto mesh = std::make_shared<Mesh>(std::string(file));
  mesh->SetVertices(vertices);
  mesh->SetColors32(colors);
  mesh->SetUVs(0, uv);
  mesh->SetUVs(2, uv2);
  for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(subMeshes[s], static_cast<int>(s));
  // This has to follow SetTriangles, as the normals are calculated from the triangles.
  if (normals.empty()) {
    mesh->RecalculateNormals();
  } else {
    mesh->SetNormals(normals);
  }
  return mesh;
}

}  // namespace engine
