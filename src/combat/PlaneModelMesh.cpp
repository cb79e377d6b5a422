/*
 * Turns an aircraft description into triangle meshes, one per named part. A resource path is split
 * into model and part, the description is loaded, and Build picks the routine that feeds lofts,
 * wing panels, rods or flat sheets into a PlaneMeshBuilder. The shape code passes corners in
 * either winding plus a point inside the piece, and the collector settles which way each face
 * looks. Finish comes last: it scales the corners and merges equal ones into an indexed mesh.
 * SurfaceFrameAt and LoftSectionAt answer where the skin lies, so the markings added to the body
 * follow the same geometry.
 */
#include "combat/PlaneModelMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "combat/PlaneModelMarkings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

using engine::Color32;
using engine::Vector3;
namespace Mathf = engine::Mathf;

// --- The triangle collector -------------------------------------------------------------------

void PlaneMeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color32& colour,
                                const Vector3& inside) {
  const Vector3 normal = Vector3::Cross(b - a, c - a);
  // The cross product's length is twice the area, so this squared limit drops triangles under
  // about 5e-8 square metres, before their centre or winding is worked out.
  if (normal.SqrMagnitude() < 1e-14f) return;  // a sliver adds nothing but a hole in the checks
  const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
  // The engine's front faces wind clockwise, which with its cross product means the face
  // normal Cross(b - a, c - a) points toward the viewer: turn it to point away from inside.
  const bool flip = Vector3::Dot(normal, centre - inside) < 0;
  // Corners are stored flat, three in a row per triangle with one colour each. Finish and
  // TriangleCount rely on that grouping, so nothing may be pushed singly.
  m_positions.push_back(a);
  m_positions.push_back(flip ? c : b);
  m_positions.push_back(flip ? b : c);
  m_colours.insert(m_colours.end(), 3, colour);
}

// Works out the colour from the paint, then hands over to the overload above, which finds the
// winding again for itself.
void PlaneMeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, PlanePaint paint,
                                const Vector3& inside) {
  Vector3 normal = Vector3::Cross(b - a, c - a);
  const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
  // The normal has to face outward before Colour sees it, because Colour reads normal.y to tell
  // undersides and flanks from upper faces. An unturned normal could paint a belly in the upper
  // colours.
  if (Vector3::Dot(normal, centre - inside) < 0) normal = -normal;
  Triangle(a, b, c, PlaneModelMarkings::Colour(m_desc.scheme, paint, centre, normal.Normalized()), inside);
}

// The corners must go round the rim in order, since the quad is split along the diagonal a-c.
// Adding the two cross products weights each half by its area, so a collapsed half does not
// disturb the normal.
void PlaneMeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, PlanePaint paint,
                            const Vector3& inside) {
  // One colour for both halves, so a quad reads as one facet of the pattern.
  Vector3 normal = Vector3::Cross(b - a, c - a) + Vector3::Cross(c - a, d - a);
  const Vector3 centre = (a + b + c + d) * 0.25f;
  if (Vector3::Dot(normal, centre - inside) < 0) normal = -normal;
  const Color32 colour = PlaneModelMarkings::Colour(m_desc.scheme, paint, centre, normal.Normalized());
  // Each half finds its own winding against the same inside point, so a slightly twisted quad
  // still faces outward on both halves.
  Triangle(a, b, c, colour, inside);
  Triangle(a, c, d, colour, inside);
}

// The outline may run either way round. It should lie in the plane through centre at right angles
// to normal, because the facing test below then depends only on the side the inside point is on.
void PlaneMeshBuilder::Sheet(const std::vector<Vector3>& outline, const Vector3& centre, const Vector3& normal,
                             const Color32& colour) {
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& a = outline[i];
    // The modulo joins the last corner to the first. A plus of 12 corners therefore gives 12
    // triangles on each side, 24 in all.
    const Vector3& b = outline[(i + 1) % n];
    // Taking a point behind the sheet as its inside turns this triangle toward normal; the next
    // call uses a point in front and so turns the same corners the other way.
    Triangle(centre, a, b, colour, centre - normal);  // front
    Triangle(centre, a, b, colour, centre + normal);  // back, on the same rim
  }
}

// Leaves the collected triangles untouched. It reads the scale through the builder's reference to
// the description, so that description must still be alive here.
std::shared_ptr<engine::Mesh> PlaneMeshBuilder::Finish(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>(std::move(name));
  const float scale = m_desc.unitsPerMetre;
  // Corners that agree in place, facet and colour share one vertex (the two halves of a flat
  // quad, a fan's centre on one facet): the software rasteriser shades each vertex once per
  // draw, and a wave draws dozens of planes. Facets agree when their normals round to the same
  // 1/4096 steps (the two halves of a flat quad differ in the last bits); a shared vertex keeps
  // the first facet's normal, so every face still shades flat, as with a vertex per corner.
  struct Key {
    // Positions are compared exactly, after scaling, while normals are compared in rounded steps.
    // Corners that differ in the last bit of a coordinate stay separate vertices.
    Vector3 p;
    std::int32_t n[3];
    std::uint32_t colour;
    bool operator==(const Key& o) const {
      return p.x == o.p.x && p.y == o.p.y && p.z == o.p.z && n[0] == o.n[0] && n[1] == o.n[1] && n[2] == o.n[2] &&
             colour == o.colour;
    }
  };
  struct Hash {
    std::size_t operator()(const Key& k) const {
      std::uint32_t bits[3];
      std::memcpy(bits, &k.p, sizeof(bits));
      std::size_t h = k.colour;
      for (std::uint32_t b : bits) h = h * 1000003u ^ b;
      for (std::int32_t q : k.n) h = h * 1000003u ^ static_cast<std::uint32_t>(q);
      return h;
    }
  };
  // A unit normal's components become integers from -4096 to 4096; 0.7071, for example, becomes
  // 2896.
  auto step = [](float v) { return static_cast<std::int32_t>(std::lround(v * 4096.0f)); };
  std::unordered_map<Key, std::uint32_t, Hash> seen;
  // Room for the worst case, in which no corner is shared, so the table need not rehash while it
  // fills.
  seen.reserve(m_positions.size());
  std::vector<Vector3> positions, normals;
  std::vector<Color32> colours;
  std::vector<std::uint32_t> indices(m_positions.size());
  for (std::size_t i = 0; i < m_positions.size(); i += 3) {
    // The stored corners are already wound outward, so this normal points out without another
    // inside test. Scaling is left out because a uniform positive scale does not change the
    // direction.
    const Vector3 n =
        Vector3::Cross(m_positions[i + 1] - m_positions[i], m_positions[i + 2] - m_positions[i]).Normalized();
    for (std::size_t k = 0; k < 3; ++k) {
      const Color32& c = m_colours[i + k];
      const Key key{m_positions[i + k] * scale,
                    {step(n.x), step(n.y), step(n.z)},
                    static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
                        static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24};
      // The value offered is the index the next new vertex will get, so it must be read before the
      // pushes below. For a flat quad the first half adds vertices 0, 1 and 2, and the second
      // reuses two of them and adds 3: six corners, four vertices.
      auto [it, fresh] = seen.try_emplace(key, static_cast<std::uint32_t>(positions.size()));
      // The three arrays grow together, so one index addresses a vertex's position, normal and
      // colour.
      if (fresh) {
        positions.push_back(key.p);
        normals.push_back(n);
        colours.push_back(c);
      }
      indices[i + k] = it->second;
    }
  }
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetColors32(colours);
  mesh->SetTriangles(indices);
  return mesh;
}

// --- Parts ------------------------------------------------------------------------------------

namespace {

// Mirroring reverses the winding of a triangle, but callers need not swap corners, as the
// collector winds each one afresh.
Vector3 MirrorX(const Vector3& v) { return Vector3(-v.x, v.y, v.z); }

// A ring point of a loft section; the first point sits half a step off the right, so an
// eight-sided body has flat sides, a flat top and a flat belly.
Vector3 RingPoint(const PlaneLoft& loft, const PlaneLoft::Section& s, int k, float mirror) {
  // With eight sides the first point is at 22.5 degrees and the last at -22.5, which makes the
  // right side upright. That flat side lies at cos 22.5, about 0.92 of halfWidth, and not at the
  // full halfWidth.
  const float angle = (static_cast<float>(k) + 0.5f) * 2.0f * Mathf::c_PI / static_cast<float>(loft.sides);
  // Mirror moves only the loft's axis across, not the ring. With an even number of sides the ring
  // is its own mirror image, so the copy matches.
  return Vector3(mirror * loft.at.x + s.halfWidth * std::cos(angle), loft.at.y + s.y + s.halfHeight * std::sin(angle),
                 loft.at.z + s.z);
}

// Either half size at zero or below is enough. Such a section is drawn as a single tip on its axis
// and gets no cap.
bool IsPoint(const PlaneLoft::Section& s) { return s.halfWidth <= 0 || s.halfHeight <= 0; }

// Needs at least two sections: the cap code below looks up a neighbour for each end.
void AddLoft(PlaneMeshBuilder& builder, const PlaneLoft& loft, float mirror) {
  const auto& sections = loft.sections;
  const int sides = loft.sides;
  auto axis = [&](const PlaneLoft::Section& s) {
    return Vector3(mirror * loft.at.x, loft.at.y + s.y, loft.at.z + s.z);
  };
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    const auto& s0 = sections[i];
    const auto& s1 = sections[i + 1];
    // The inside point is taken per segment, not for the whole loft. A body that narrows and
    // widens again is not convex, but each stretch between two rings is, so the facing test holds
    // there.
    const Vector3 inside = (axis(s0) + axis(s1)) * 0.5f;
    for (int k = 0; k < sides; ++k) {
      const int k1 = (k + 1) % sides;
      if (IsPoint(s0)) {
        builder.Triangle(axis(s0), RingPoint(loft, s1, k, mirror), RingPoint(loft, s1, k1, mirror), loft.paint, inside);
      } else if (IsPoint(s1)) {
        builder.Triangle(RingPoint(loft, s0, k, mirror), RingPoint(loft, s0, k1, mirror), axis(s1), loft.paint, inside);
      } else {
        builder.Quad(RingPoint(loft, s0, k, mirror), RingPoint(loft, s0, k1, mirror), RingPoint(loft, s1, k1, mirror),
                     RingPoint(loft, s1, k, mirror), loft.paint, inside);
      }
    }
  }
  // Open ends get a flat cap (a fan from the first ring point).
  for (const PlaneLoft::Section* end : {&sections.front(), &sections.back()}) {
    // A pointed end is already closed by the triangles meeting at its tip.
    if (IsPoint(*end)) continue;
    // The neighbouring section pulls the inside point off the plane of the cap. A point within
    // that plane would give a dot product of zero and leave the facing undecided.
    const PlaneLoft::Section& next = end == &sections.front() ? sections[1] : sections[sections.size() - 2];
    const Vector3 inside = (axis(*end) + axis(next)) * 0.5f;
    // Eight sides give six triangles, all sharing ring point 0.
    for (int k = 1; k + 1 < sides; ++k) {
      builder.Triangle(RingPoint(loft, *end, 0, mirror), RingPoint(loft, *end, k, mirror),
                       RingPoint(loft, *end, k + 1, mirror), loft.paint, inside);
    }
  }
}

// The aerofoil: (share of the chord back from the leading edge, share of the thickness).
constexpr std::array<std::array<float, 2>, 6> c_Aerofoil = {
    {{0.0f, 0.0f}, {0.12f, 0.55f}, {0.55f, 0.45f}, {1.0f, 0.0f}, {0.55f, -0.3f}, {0.12f, -0.35f}}};

// One cross-section of a surface, at the root, a joint or the tip; fraction is its share of the
// span.
struct Station {
  float fraction = 0;
  Vector3 leadingEdge;
  float chord = 1;
  Vector3 normal;
  Vector3 spanAxis;
};

// At zero dihedral a horizontal surface runs along +x and a vertical one along +y. A positive
// angle raises the first and leans the second toward +x.
Vector3 PanelDirection(const PlaneSurface& surface, float dihedral) {
  const float d = dihedral * Mathf::c_Deg2Rad;
  return surface.vertical ? Vector3(std::sin(d), std::cos(d), 0) : Vector3(std::cos(d), std::sin(d), 0);
}

// At right angles to PanelDirection for the same angle: at 10 degrees a wing runs along (0.985,
// 0.174, 0) and its normal is (-0.174, 0.985, 0). The two functions must change together.
Vector3 PanelNormal(const PlaneSurface& surface, float dihedral) {
  const float d = dihedral * Mathf::c_Deg2Rad;
  return surface.vertical ? Vector3(std::cos(d), -std::sin(d), 0) : Vector3(-std::sin(d), std::cos(d), 0);
}

// Returns one station more than there are panels, and at least two because an empty list becomes a
// single full-span panel. AddSurface and SurfaceFrameAt index the next station on the strength of
// that.
std::vector<Station> Stations(const PlaneSurface& surface) {
  std::vector<PlaneSurface::Panel> panels = surface.panels;
  if (panels.empty()) panels.push_back({1.0f, surface.dihedral});
  std::vector<Station> stations;
  const float sweep = std::tan(surface.sweep * Mathf::c_Deg2Rad);
  Vector3 at = surface.root;
  float fraction = 0;
  auto station = [&](float f, const Vector3& p, const Vector3& normal, const Vector3& axis) {
    Station s;
    s.fraction = f;
    // Only x and y come from the walk along the panels; z follows from the span share alone, so
    // the leading edge sweeps back evenly across joints. With span 5 and 45 degrees of sweep, the
    // station at 0.5 sits 2.5 behind the root.
    s.leadingEdge = Vector3(p.x, p.y, surface.root.z - f * surface.span * sweep);
    // Taper is the tip chord as a share of the root chord. A chord of 2 with taper 0.5 measures
    // 1.5 at half span.
    s.chord = surface.chord * (1.0f - f * (1.0f - surface.taper));
    s.normal = normal.Normalized();
    s.spanAxis = axis.Normalized();
    return s;
  };
  stations.push_back(
      station(0, at, PanelNormal(surface, panels[0].dihedral), PanelDirection(surface, panels[0].dihedral)));
  for (std::size_t i = 0; i < panels.size(); ++i) {
    // spanFraction marks where a panel ends, not how long it is, so panels must be listed from
    // root to tip. Ends at 0.3 and 1.0 on a span of 5 give lengths 1.5 and 3.5, measured along
    // each panel's own slope.
    const float length = (panels[i].spanFraction - fraction) * surface.span;
    const Vector3 dir = PanelDirection(surface, panels[i].dihedral);
    at = at + dir * length;
    fraction = panels[i].spanFraction;
    // A joint takes the mean of the two panels' normals, so a gull wing bends without a gap.
    Vector3 normal = PanelNormal(surface, panels[i].dihedral);
    Vector3 axis = dir;
    if (i + 1 < panels.size()) {
      normal = normal + PanelNormal(surface, panels[i + 1].dihedral);
      axis = axis + PanelDirection(surface, panels[i + 1].dihedral);
    }
    stations.push_back(station(fraction, at, normal, axis));
  }
  return stations;
}

std::array<Vector3, 6> SectionPoints(const PlaneSurface& surface, const Station& s, float mirror) {
  std::array<Vector3, 6> points;
  const Vector3 back(0, 0, -1);
  for (std::size_t k = 0; k < points.size(); ++k) {
    Vector3 p = s.leadingEdge + back * (c_Aerofoil[k][0] * s.chord) +
                s.normal * (c_Aerofoil[k][1] * surface.thickness * s.chord);
    if (mirror < 0) p = MirrorX(p);
    points[k] = p;
  }
  return points;
}

// The mean of the corners falls within the section, which makes it usable as an inside point.
Vector3 SectionCentre(const std::array<Vector3, 6>& points) {
  Vector3 sum;
  for (const Vector3& p : points) sum = sum + p;
  return sum * (1.0f / static_cast<float>(points.size()));
}

void AddSurface(PlaneMeshBuilder& builder, const PlaneSurface& surface, float mirror) {
  const std::vector<Station> stations = Stations(surface);
  std::vector<std::array<Vector3, 6>> sections;
  for (const Station& s : stations) sections.push_back(SectionPoints(surface, s, mirror));
  // Neighbouring panels use the same six points at their joint, so the skin has no crack there.
  // Each panel is six quads, one per side of the aerofoil.
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    const Vector3 inside = (SectionCentre(sections[i]) + SectionCentre(sections[i + 1])) * 0.5f;
    for (std::size_t k = 0; k < 6; ++k) {
      const std::size_t k1 = (k + 1) % 6;
      builder.Quad(sections[i][k], sections[i][k1], sections[i + 1][k1], sections[i + 1][k], surface.paint, inside);
    }
  }
  // Root and tip are both closed with a fan of four triangles. As with a loft, the next section
  // supplies an inside point away from the cap.
  for (const auto* end : {&sections.front(), &sections.back()}) {
    const auto& next = end == &sections.front() ? sections[1] : sections[sections.size() - 2];
    const Vector3 inside = (SectionCentre(*end) + SectionCentre(next)) * 0.5f;
    for (std::size_t k = 1; k + 1 < 6; ++k)
      builder.Triangle((*end)[0], (*end)[k], (*end)[k + 1], surface.paint, inside);
  }
}

// A square rod: eight corners round the axis, twelve triangles.
void AddBox(PlaneMeshBuilder& builder, const Vector3& from, const Vector3& to, const Vector3& across, float width,
            float depth, const Color32* colour, PlanePaint paint) {
  const Vector3 axis = (to - from).Normalized();
  // Width is laid along u, at right angles to the rod and to across; depth ends up along v, the
  // direction closest to across.
  Vector3 u = Vector3::Cross(axis, across).Normalized();
  // A unit vector has squared length 1, so less than 0.5 means the rod ran parallel to the
  // reference. Struts already pass z as across, so one lying along z gets its frame from the x
  // fallback below; no rod can be parallel to both.
  if (u.SqrMagnitude() < 0.5f) u = Vector3::Cross(axis, Vector3(0, 0, 1)).Normalized();
  if (u.SqrMagnitude() < 0.5f) u = Vector3::Cross(axis, Vector3(1, 0, 0)).Normalized();
  const Vector3 v = Vector3::Cross(axis, u).Normalized();
  const Vector3 du = u * (width * 0.5f), dv = v * (depth * 0.5f);
  const Vector3 c[8] = {from - du - dv, from + du - dv, from + du + dv, from - du + dv,
                        to - du - dv,   to + du - dv,   to + du + dv,   to - du + dv};
  const Vector3 inside = (from + to) * 0.5f;
  // Each row goes round the rim of its face, as Quad requires. The direction does not matter.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    // A given colour is used as it is and paint is then ignored; without one, each face is painted
    // by the scheme.
    if (colour) {
      builder.Triangle(c[f[0]], c[f[1]], c[f[2]], *colour, inside);
      builder.Triangle(c[f[0]], c[f[2]], c[f[3]], *colour, inside);
    } else {
      builder.Quad(c[f[0]], c[f[1]], c[f[2]], c[f[3]], paint, inside);
    }
  }
}

std::shared_ptr<engine::Mesh> BuildBody(const PlaneModelDesc& desc) {
  PlaneMeshBuilder builder(desc);
  for (const PlaneLoft& loft : desc.lofts) {
    AddLoft(builder, loft, 1.0f);
    if (loft.mirror) AddLoft(builder, loft, -1.0f);
  }
  for (const PlaneSurface& surface : desc.surfaces) {
    AddSurface(builder, surface, 1.0f);
    if (surface.mirror) AddSurface(builder, surface, -1.0f);
  }
  for (const PlaneStrut& strut : desc.struts) {
    // The depth runs along z, so a strut is two and a half times as long fore and aft as it is
    // wide.
    AddBox(builder, strut.from, strut.to, Vector3(0, 0, 1), strut.width, strut.width * 2.5f, nullptr, strut.paint);
    if (strut.mirror) {
      AddBox(builder, MirrorX(strut.from), MirrorX(strut.to), Vector3(0, 0, 1), strut.width, strut.width * 2.5f,
             nullptr, strut.paint);
    }
  }
  // Reads the description back from the builder and adds its sheets and bands to the same triangle
  // list, so they end up in the one body mesh.
  PlaneModelMarkings::Add(builder);
  return builder.Finish(desc.name + "/Body");
}

Color32 BladeTipColour(PlaneNation nation) {
  switch (nation) {
    case PlaneNation::Japan:
      return Color32(176, 38, 32);
    case PlaneNation::Italy:
      return Color32(150, 150, 146);
    case PlaneNation::Germany:
      break;
  }
  // Germany, and any value outside the enum, gets yellow tips.
  return Color32(222, 186, 40);
}

// The blurred disc of a spinning propeller: two-sided, faint; the Propellor fades it further.
std::shared_ptr<engine::Mesh> BuildDisc(const PlaneModelDesc& desc) {
  if (desc.propellers.empty()) return nullptr;
  PlaneMeshBuilder builder(desc);
  // The first propeller sets the size; further entries in the list do not affect this mesh.
  const float radius = desc.propellers.front().radius;
  std::vector<Vector3> rim;
  constexpr int c_Sides = 16;
  for (int k = 0; k < c_Sides; ++k) {
    const float a = static_cast<float>(k) * 2.0f * Mathf::c_PI / c_Sides;
    rim.emplace_back(radius * std::cos(a), 0.0f, radius * std::sin(a));
  }
  // The alpha of 64 out of 255 leaves the disc about a quarter opaque; it is carried in the vertex
  // colours.
  builder.Sheet(rim, Vector3(0, 0, 0), Vector3(0, 1, 0), Color32(96, 96, 92, 64));
  return builder.Finish(desc.name + "/Disc");
}

// The blades seen when the propeller slows: dark, with painted tips.
std::shared_ptr<engine::Mesh> BuildBlades(const PlaneModelDesc& desc) {
  if (desc.propellers.empty()) return nullptr;
  PlaneMeshBuilder builder(desc);
  const PlanePropeller& prop = desc.propellers.front();
  const float r = prop.radius;
  const Color32 blade(38, 38, 34), tip = BladeTipColour(desc.nation);
  for (int k = 0; k < prop.blades; ++k) {
    // Blades are spread evenly, three of them 120 degrees apart. With a count of zero the loop
    // never runs, so nothing is divided by it.
    const float a = static_cast<float>(k) * 2.0f * Mathf::c_PI / static_cast<float>(prop.blades);
    const Vector3 out(std::cos(a), 0, std::sin(a));
    const Vector3 shaft(0, 1, 0);
    // With a radius of 1.5 the dark part reaches from 0.15 to 1.32 and the tip goes on to 1.5.
    // Passing the shaft as across puts the blade's width in the plane of the disc and its thin
    // side along the shaft.
    AddBox(builder, out * (0.1f * r), out * (0.88f * r), shaft, 0.15f * r, 0.035f * r, &blade, PlanePaint::Black);
    AddBox(builder, out * (0.88f * r), out * r, shaft, 0.12f * r, 0.036f * r, &tip, PlanePaint::Yellow);
  }
  return builder.Finish(desc.name + "/Blades");
}

// The pulse jet's flame: a cone from the tube's mouth back along -z.
std::shared_ptr<engine::Mesh> BuildFlame(const PlaneModelDesc& desc) {
  // The builder keeps only a reference, so this local description has to be declared before it and
  // outlive the call to Finish.
  PlaneModelDesc flameDesc;
  flameDesc.unitsPerMetre = desc.unitsPerMetre;
  flameDesc.scheme = desc.scheme;
  PlaneMeshBuilder builder(flameDesc);
  PlaneLoft cone;
  cone.sides = 8;
  cone.paint = PlanePaint::Yellow;  // tinted orange by the additive flame material
  // Each section is z, y, half width, half height, listed from the rear forward. The flame starts
  // as a point at -1.6, is widest at -0.6 and narrows slightly to the mouth at 0, which gets a
  // cap.
  cone.sections = {{-1.6f, 0, 0, 0}, {-0.6f, 0, 0.26f, 0.26f}, {0, 0, 0.24f, 0.24f}};
  AddLoft(builder, cone, 1.0f);
  return builder.Finish(desc.name + "/Flame");
}

}  // namespace

// --- Building ---------------------------------------------------------------------------------

std::optional<PlaneModelMesh::e_Part> PlaneModelMesh::PartFromName(std::string_view name) {
  if (name == "Body") return e_Part::Body;
  if (name == "Disc") return e_Part::Disc;
  if (name == "Blades") return e_Part::Blades;
  if (name == "Flame") return e_Part::Flame;
  return std::nullopt;
}

std::shared_ptr<engine::Mesh> PlaneModelMesh::Build(const PlaneModelDesc& desc, e_Part part) {
  std::shared_ptr<engine::Mesh> mesh;
  switch (part) {
    case e_Part::Body:
      mesh = BuildBody(desc);
      break;
    case e_Part::Disc:
      mesh = BuildDisc(desc);
      break;
    case e_Part::Blades:
      mesh = BuildBlades(desc);
      break;
    case e_Part::Flame:
      return BuildFlame(desc);
  }
  // Most of a wave is specks near the horizon, each body still a thousand triangles (and each
  // propeller a hundred) for the rasteriser to set up and shade in whole 4×4 blocks. Below
  // c_DistantPixels across, a clustered copy stands in, in cells of under a pixel there (fewer
  // would close the gaps of wings a cell or two deep).
  if (mesh) mesh->SetDistantStandIn(mesh->ClusteredCopy(c_DistantCells), c_DistantPixels);
  return mesh;
}

// The answer is for the unmirrored side; a caller placing something on the mirrored half negates x
// itself, as the markings do.
PlaneSurfaceFrame SurfaceFrameAt(const PlaneSurface& surface, float spanFraction) {
  const std::vector<Station> stations = Stations(surface);
  const float f = Mathf::Clamp01(spanFraction);
  // The search stops at the last panel at the latest, so station i + 1 exists. With stations at 0,
  // 0.3 and 1 and a share of 0.5, it picks the second panel and t is 0.2 / 0.7, about 0.29.
  std::size_t i = 0;
  while (i + 2 < stations.size() && stations[i + 1].fraction < f) ++i;
  const Station& a = stations[i];
  const Station& b = stations[i + 1];
  // A panel of no length would divide by zero, so its inner station is used instead.
  const float t = b.fraction > a.fraction ? (f - a.fraction) / (b.fraction - a.fraction) : 0.0f;
  PlaneSurfaceFrame frame;
  frame.leadingEdge = Vector3::Lerp(a.leadingEdge, b.leadingEdge, t);
  frame.chord = a.chord + (b.chord - a.chord) * t;
  // Taken between the two leading edges, so on a swept surface it follows the sweep and is not at
  // right angles to the chord.
  frame.spanAxis = (b.leadingEdge - a.leadingEdge).Normalized();
  frame.normal = Vector3::Lerp(a.normal, b.normal, t).Normalized();
  // This is the height of the upper skin above the chord line. The lower side is shallower, and
  // the markings scale this value by 0.35 / 0.55 to reach it, so a change to c_Aerofoil has to be
  // matched there.
  frame.halfThickness = c_Aerofoil[1][1] * surface.thickness * frame.chord;
  return frame;
}

// Expects at least one section, in order of rising z. Beyond either end the end section comes back
// with its own z, not the one asked for.
PlaneLoft::Section LoftSectionAt(const PlaneLoft& loft, float z) {
  const auto& s = loft.sections;
  if (z <= s.front().z) return s.front();
  if (z >= s.back().z) return s.back();
  std::size_t i = 0;
  while (i + 2 < s.size() && s[i + 1].z < z) ++i;
  // The divisor is above zero even if two sections share a z: the ends were handled above, and the
  // search leaves s[i].z below z and s[i + 1].z at or above it. Between half widths 0.4 at z 0 and
  // 0.8 at z 2, z 0.5 gives t 0.25 and half width 0.5.
  const float t = (z - s[i].z) / (s[i + 1].z - s[i].z);
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {z, mix(s[i].y, s[i + 1].y), mix(s[i].halfWidth, s[i + 1].halfWidth),
          mix(s[i].halfHeight, s[i + 1].halfHeight)};
}

// --- The resource generator -------------------------------------------------------------------

void PlaneModelMesh::Register(engine::Resources& resources) {
  resources.RegisterGenerator<engine::Mesh>(
      {}, [](const std::string&, const std::string& path) -> std::shared_ptr<engine::Mesh> {
        const std::string_view folder = PlaneModelDesc::c_Folder;
        // Paths outside the folder are declined without a log line, since they are not for this
        // generator.
        if (path.compare(0, folder.size(), folder) != 0) return nullptr;
        const std::string_view rest = std::string_view(path).substr(folder.size());
        // The first slash parts model from part: "x/Body" is model x, part Body. With a deeper
        // path such as "x/y/Body" the part reads "y/Body", which is unknown and gets logged.
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return nullptr;
        const auto part = PartFromName(rest.substr(slash + 1));
        if (!part) {
          engine::Log::Errorf("Plane model: no part '{}' in '{}' (Body, Disc, Blades or Flame)", rest.substr(slash + 1),
                              path);
          return nullptr;
        }
        // Loaded only once the part name is known to be valid, so a misspelt part never costs
        // reading a description.
        const auto desc = PlaneModelDesc::Load(rest.substr(0, slash));
        if (!desc) return nullptr;
        // The description lives only in this call. That is enough, because the builder that refers
        // to it is finished and gone before Build returns.
        return Build(*desc, *part);
      });
}
