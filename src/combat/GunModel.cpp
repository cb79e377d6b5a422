#include "combat/GunModel.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// The gun's finish: parkerised steel, dark walnut grips, brass rounds, olive-drab mount.
constexpr Color32 c_Steel{50, 52, 55, 255};
constexpr Color32 c_SteelDark{34, 35, 38, 255};
constexpr Color32 c_SteelLight{78, 80, 84, 255};
constexpr Color32 c_Barrel{60, 60, 62, 255};
constexpr Color32 c_Hole{12, 12, 12, 255};
constexpr Color32 c_Wood{88, 56, 34, 255};
constexpr Color32 c_Brass{176, 136, 58, 255};
constexpr Color32 c_BrassDark{120, 88, 36, 255};
constexpr Color32 c_Olive{74, 82, 40, 255};
constexpr Color32 c_OliveDark{52, 58, 28, 255};

constexpr int c_Body = 0;
constexpr int c_Hot = 1;  // the barrel material, which glows with heat

// Flat-shaded triangles with a colour each, sorted into two sub-meshes.
class Builder {
 public:
  void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, Color32 colour, const Vector3& inside,
                int sub = c_Body) {
    const Vector3 normal = Vector3::Cross(b - a, c - a);
    if (normal.SqrMagnitude() < 1e-14f) return;
    // Front faces wind clockwise: Cross(b - a, c - a) points at the viewer, so turn it away
    // from the inside of the part.
    const bool flip = Vector3::Dot(normal, (a + b + c) * (1.0f / 3.0f) - inside) < 0.0f;
    Part& part = m_parts[static_cast<std::size_t>(sub)];
    part.positions.push_back(a);
    part.positions.push_back(flip ? c : b);
    part.positions.push_back(flip ? b : c);
    part.colours.insert(part.colours.end(), 3, Shade(colour, flip ? -normal : normal));
  }
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Color32 colour,
            const Vector3& inside, int sub = c_Body) {
    Triangle(a, b, c, colour, inside, sub);
    Triangle(a, c, d, colour, inside, sub);
  }

  // An axis-aligned box, then turned by `rotation` about its centre.
  void Box(const Vector3& centre, const Vector3& size, Color32 colour, int sub = c_Body,
           const Quaternion& rotation = Quaternion::Identity()) {
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> v;
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
      v[static_cast<std::size_t>(i)] = centre + rotation * corner;
    }
    static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) Quad(v[f[0]], v[f[1]], v[f[2]], v[f[3]], colour, centre, sub);
  }

  // A prism along z from z0 to z1 about (x, y), radius r0 at z0 and r1 at z1, with end caps.
  void Cylinder(float x, float y, float z0, float z1, float r0, float r1, int sides, Color32 colour, int sub = c_Body,
                bool caps = true) {
    const Vector3 axis0(x, y, z0), axis1(x, y, z1);
    const Vector3 inside(x, y, (z0 + z1) * 0.5f);
    for (int i = 0; i < sides; ++i) {
      const Vector3 a0 = Rim(x, y, z0, r0, i, sides), b0 = Rim(x, y, z0, r0, i + 1, sides);
      const Vector3 a1 = Rim(x, y, z1, r1, i, sides), b1 = Rim(x, y, z1, r1, i + 1, sides);
      Quad(a0, b0, b1, a1, colour, inside, sub);
      if (caps) {
        Triangle(axis0, a0, b0, colour, inside, sub);
        Triangle(axis1, a1, b1, colour, inside, sub);
      }
    }
  }

  // A ring of boxes in the plane through `centre` spanned by x and `up`: a tube of square
  // section bent into a circle (or an arc from a0 to a1, degrees from +x toward `up`).
  void Ring(const Vector3& centre, float radius, float thickness, float depth, int segments, Color32 colour,
            const Vector3& up, float a0 = 0.0f, float a1 = 360.0f, int sub = c_Body) {
    const Vector3 normal = Vector3::Cross(Vector3::Right(), up).Normalized();
    for (int i = 0; i < segments; ++i) {
      const float t0 = Mathf::c_Deg2Rad * (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments));
      const float t1 = Mathf::c_Deg2Rad * (a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments));
      auto at = [&](float t, float r, float d) {
        return centre + Vector3::Right() * (std::cos(t) * r) + up * (std::sin(t) * r) + normal * d;
      };
      const float rIn = radius - thickness * 0.5f, rOut = radius + thickness * 0.5f, d = depth * 0.5f;
      const Vector3 inside = at((t0 + t1) * 0.5f, radius, 0.0f);
      Quad(at(t0, rOut, -d), at(t1, rOut, -d), at(t1, rOut, d), at(t0, rOut, d), colour, inside, sub);
      Quad(at(t0, rIn, -d), at(t1, rIn, -d), at(t1, rIn, d), at(t0, rIn, d), colour, inside, sub);
      Quad(at(t0, rIn, d), at(t1, rIn, d), at(t1, rOut, d), at(t0, rOut, d), colour, inside, sub);
      Quad(at(t0, rIn, -d), at(t1, rIn, -d), at(t1, rOut, -d), at(t0, rOut, -d), colour, inside, sub);
    }
  }

  std::shared_ptr<Mesh> Finish(std::string name, int subMeshes) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    std::vector<Vector3> positions, normals;
    std::vector<Color32> colours;
    std::array<std::vector<std::uint32_t>, 2> indices;
    for (int s = 0; s < subMeshes; ++s) {
      const Part& part = m_parts[static_cast<std::size_t>(s)];
      for (std::size_t i = 0; i < part.positions.size(); i += 3) {
        const Vector3 n =
            Vector3::Cross(part.positions[i + 1] - part.positions[i], part.positions[i + 2] - part.positions[i])
                .Normalized();
        for (std::size_t k = 0; k < 3; ++k) {
          indices[static_cast<std::size_t>(s)].push_back(static_cast<std::uint32_t>(positions.size()));
          positions.push_back(part.positions[i + k]);
          normals.push_back(n);
          colours.push_back(part.colours[i + k]);
        }
      }
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetColors32(colours);
    mesh->SetSubMeshCount(subMeshes);
    for (int s = 0; s < subMeshes; ++s) mesh->SetTriangles(indices[static_cast<std::size_t>(s)], s);
    mesh->RecalculateBounds();
    return mesh;
  }

 private:
  struct Part {
    std::vector<Vector3> positions;
    std::vector<Color32> colours;
  };

  static Vector3 Rim(float x, float y, float z, float r, int i, int sides) {
    const float t = Mathf::c_Deg2Rad * (360.0f * static_cast<float>(i) / static_cast<float>(sides) + 90.0f / sides);
    return Vector3(x + std::cos(t) * r, y + std::sin(t) * r, z);
  }
  // Faces turned up catch the sky a little, faces turned down fall darker: it keeps the facets
  // apart in the shadowed gun port, whatever the world's light does.
  static Color32 Shade(Color32 colour, const Vector3& normal) {
    const float up = normal.Normalized().y;
    const float f = 1.0f + 0.18f * up;
    auto channel = [f](std::uint8_t c) { return static_cast<std::uint8_t>(Mathf::Clamp(c * f, 0.0f, 255.0f)); };
    return Color32(channel(colour.r), channel(colour.g), channel(colour.b), colour.a);
  }

  std::array<Part, 2> m_parts;
};

// The barrel jacket: a twelve-sided sleeve pierced by staggered rows of cooling holes, through
// which the barrel's glow shows.
void BarrelJacket(Builder& b, float z0, float z1, float radius) {
  constexpr int sides = 12;
  b.Cylinder(0.0f, 0.0f, z0, z1, radius, radius, sides, c_Steel, c_Body, false);
  const float facet = 2.0f * radius * std::sin(Mathf::c_PI / sides);
  const int rows = static_cast<int>((z1 - z0 - 0.08f) / 0.06f);
  for (int side = 0; side < sides; ++side) {
    const float t = Mathf::c_Deg2Rad * (360.0f * (static_cast<float>(side) + 0.5f) / sides + 90.0f / sides);
    const Vector3 out(std::cos(t), std::sin(t), 0.0f);
    const Vector3 across(-out.y, out.x, 0.0f);
    const float apothem = radius * std::cos(Mathf::c_PI / sides) + 0.0015f;
    for (int row = 0; row < rows; ++row) {
      const float z = z0 + 0.05f + 0.06f * static_cast<float>(row) + ((side & 1) ? 0.03f : 0.0f);
      if (z + 0.02f > z1 - 0.03f) continue;
      const Vector3 c = out * apothem + Vector3(0.0f, 0.0f, z);
      const Vector3 w = across * (facet * 0.3f), l(0.0f, 0.0f, 0.018f);
      b.Quad(c - w - l, c + w - l, c + w + l, c - w + l, c_Hole, Vector3(0.0f, 0.0f, z), c_Hot);
    }
  }
}

std::shared_ptr<Mesh> BuildBrowning() {
  Builder b;
  // Receiver with the feed cover, side plates and the bolt's cocking handle.
  b.Box(Vector3(0.0f, 0.0f, -0.18f), Vector3(0.11f, 0.16f, 0.62f), c_Steel);
  b.Box(Vector3(0.0f, 0.095f, -0.2f), Vector3(0.1f, 0.035f, 0.36f), c_Steel);
  for (int i = 0; i < 3; ++i) {  // the cover's stiffening ribs
    b.Box(Vector3(0.0f, 0.114f, -0.32f + 0.11f * static_cast<float>(i)), Vector3(0.09f, 0.006f, 0.012f), c_SteelDark);
  }
  b.Box(Vector3(0.0f, 0.12f, -0.33f), Vector3(0.04f, 0.02f, 0.06f), c_SteelDark);  // cover latch
  b.Box(Vector3(0.0575f, -0.01f, -0.2f), Vector3(0.006f, 0.12f, 0.5f), c_SteelDark);
  b.Box(Vector3(-0.0575f, -0.01f, -0.2f), Vector3(0.006f, 0.12f, 0.5f), c_SteelDark);
  b.Box(Vector3(0.07f, 0.02f, -0.12f), Vector3(0.025f, 0.025f, 0.12f), c_SteelDark);
  b.Box(Vector3(0.09f, 0.02f, -0.07f), Vector3(0.03f, 0.035f, 0.025f), c_SteelLight);  // handle knob
  // The belt of rounds entering from the left under the feed cover, hanging down in a curve:
  // brass cases with their dark links and bullet noses.
  b.Box(Vector3(-0.075f, 0.05f, -0.14f), Vector3(0.04f, 0.035f, 0.11f), c_SteelDark);
  for (int i = 0; i < 6; ++i) {
    const float a = 0.3f * static_cast<float>(i);
    const Vector3 at(-0.1f - 0.022f * std::cos(a) * static_cast<float>(i), 0.045f - 0.02f * a * static_cast<float>(i),
                     -0.13f);
    b.Box(at, Vector3(0.014f, 0.014f, 0.1f), (i & 1) ? c_BrassDark : c_Brass);
    b.Box(at + Vector3(0.0f, 0.0f, 0.06f), Vector3(0.01f, 0.01f, 0.025f), c_Barrel);
    b.Box(at + Vector3(0.0f, -0.004f, 0.0f), Vector3(0.018f, 0.006f, 0.03f), c_SteelDark);
  }
  // Trunnion block under the front of the receiver and the cradle the gun rides on.
  b.Box(Vector3(0.0f, -0.1f, 0.02f), Vector3(0.07f, 0.05f, 0.12f), c_SteelDark);
  b.Box(Vector3(0.0f, -0.15f, 0.0f), Vector3(0.09f, 0.05f, 0.2f), c_Olive);
  b.Box(Vector3(0.0f, -0.22f, -0.02f), Vector3(0.05f, 0.1f, 0.06f), c_OliveDark);
  // Backplate and spade grips with the butterfly trigger between them.
  b.Box(Vector3(0.0f, -0.005f, -0.505f), Vector3(0.125f, 0.15f, 0.03f), c_SteelDark);
  for (float side : {-1.0f, 1.0f}) {
    b.Box(Vector3(0.07f * side, 0.045f, -0.56f), Vector3(0.018f, 0.018f, 0.1f), c_Steel);
    b.Box(Vector3(0.07f * side, -0.06f, -0.56f), Vector3(0.018f, 0.018f, 0.1f), c_Steel);
    b.Box(Vector3(0.075f * side, -0.008f, -0.615f), Vector3(0.034f, 0.13f, 0.038f), c_Wood, c_Body,
          Quaternion::Euler(-8.0f, 0.0f, 0.0f));
  }
  b.Box(Vector3(0.0f, 0.0f, -0.545f), Vector3(0.07f, 0.028f, 0.01f), c_SteelLight);
  // Perforated barrel jacket, the bare barrel beyond it and the muzzle booster.
  b.Cylinder(0.0f, 0.0f, 0.13f, 0.2f, 0.05f, 0.042f, 12, c_SteelDark);  // barrel bearing
  BarrelJacket(b, 0.2f, 0.98f, 0.038f);
  b.Cylinder(0.0f, 0.0f, 0.975f, 1.0f, 0.041f, 0.041f, 12, c_SteelDark);  // jacket front cap
  b.Cylinder(0.0f, 0.0f, 0.13f, 1.17f, 0.021f, 0.021f, 10, c_Barrel, c_Hot, false);
  b.Cylinder(0.0f, 0.0f, 1.15f, 1.26f, 0.03f, 0.034f, 10, c_SteelDark);
  // The bead sight at the jacket's front (the turret has its own sight between the guns, so
  // the guns carry no ring sights to clutter the view).
  b.Box(Vector3(0.0f, 0.05f, 0.96f), Vector3(0.006f, 0.028f, 0.012f), c_SteelDark);
  return b.Finish("BrowningM2", 2);
}

std::shared_ptr<Mesh> BuildTurretRing() {
  Builder b;
  // The ring round the gunner, with its inner rail and the bolts along its top, centred
  // behind and below the guns so that only its front arc shows at the foot of the view.
  const Vector3 centre(0.0f, -0.22f, -0.5f);
  b.Ring(centre, 1.05f, 0.12f, 0.07f, 48, c_Olive, Vector3::Forward());
  b.Ring(centre + Vector3(0.0f, 0.04f, 0.0f), 1.0f, 0.05f, 0.03f, 48, c_OliveDark, Vector3::Forward());
  for (int i = 0; i < 24; ++i) {
    const float t = Mathf::c_Deg2Rad * (15.0f * static_cast<float>(i) + 7.5f);
    b.Box(centre + Vector3(std::cos(t) * 1.05f, 0.045f, std::sin(t) * 1.05f), Vector3(0.025f, 0.02f, 0.025f),
          c_SteelDark);
  }
  // The turret's floor inside the ring, so the view down past the guns meets the aircraft.
  for (int i = 0; i < 24; ++i) {
    const float t0 = Mathf::c_Deg2Rad * (15.0f * static_cast<float>(i));
    const float t1 = Mathf::c_Deg2Rad * (15.0f * static_cast<float>(i + 1));
    const Vector3 floor = centre + Vector3(0.0f, -0.03f, 0.0f);
    b.Triangle(floor, floor + Vector3(std::cos(t0), 0.0f, std::sin(t0)) * 1.02f,
               floor + Vector3(std::cos(t1), 0.0f, std::sin(t1)) * 1.02f, c_OliveDark,
               floor + Vector3(0.0f, -1.0f, 0.0f));
  }
  // The pod: an armoured fairing on the ring's front, under the guns.
  b.Box(centre + Vector3(0.0f, 0.08f, 1.02f), Vector3(0.56f, 0.12f, 0.06f), c_OliveDark, c_Body,
        Quaternion::Euler(-12.0f, 0.0f, 0.0f));
  return b.Finish("TurretRing", 1);
}

// Two nested spindles along z: a white-hot core and an orange glow round it. Vertex colours
// fade toward the tail; the additive material makes them shine.
std::shared_ptr<Mesh> BuildTracer() {
  std::vector<Vector3> positions;
  std::vector<Color32> colours;
  std::vector<std::uint32_t> indices;
  auto spindle = [&](float radius, float front, float back, Color32 head, Color32 tail) {
    constexpr int sides = 6;
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.emplace_back(0.0f, 0.0f, front);
    colours.push_back(head);
    positions.emplace_back(0.0f, 0.0f, -back);
    colours.push_back(Color32(tail.r, tail.g, tail.b, 0));
    for (int i = 0; i < sides; ++i) {
      const float t = Mathf::c_Deg2Rad * (360.0f * static_cast<float>(i) / sides);
      positions.emplace_back(std::cos(t) * radius, std::sin(t) * radius, front * 0.6f);
      colours.push_back(head);
    }
    for (std::uint32_t i = 0; i < sides; ++i) {
      const std::uint32_t a = base + 2 + i, c = base + 2 + (i + 1) % sides;
      indices.insert(indices.end(), {base, a, c, base + 1, c, a});
    }
  };
  spindle(0.5f, 2.0f, 30.0f, Color32(255, 250, 225, 255), Color32(255, 150, 40, 255));
  spindle(1.0f, 2.6f, 32.0f, Color32(150, 70, 15, 255), Color32(110, 30, 5, 255));
  auto mesh = std::make_shared<Mesh>("Tracer");
  mesh->SetVertices(positions);
  mesh->SetColors32(colours);
  mesh->SetTriangles(indices);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> GunModel::Build(std::string_view part) {
  if (part == "BrowningM2") return BuildBrowning();
  if (part == "TurretRing") return BuildTurretRing();
  if (part == "Tracer") return BuildTracer();
  return nullptr;
}

void GunModel::Register(Resources& resources) {
  resources.RegisterGenerator<Mesh>({}, [](const std::string&, const std::string& path) -> std::shared_ptr<Mesh> {
    if (path.compare(0, c_Folder.size(), c_Folder) != 0) return nullptr;
    const std::string_view part = std::string_view(path).substr(c_Folder.size());
    std::shared_ptr<Mesh> mesh = Build(part);
    if (!mesh) Log::Errorf("Gun model: no part '{}' in '{}' (BrowningM2, TurretRing or Tracer)", part, path);
    return mesh;
  });
}
