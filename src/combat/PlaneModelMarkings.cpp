#include "combat/PlaneModelMarkings.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "combat/PlaneModelMesh.h"
#include "engine/math/Mathf.h"

using engine::Color32;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// A fixed hash of a cell of the pattern, so every build of a model looks the same.
float CellNoise(int a, int b, int c) {
  std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                    static_cast<std::uint32_t>(c) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

int Cell(float v, float size) { return static_cast<int>(std::floor(v / size)); }

struct Scheme {
  Color32 upperA, upperB, under, cowling;
  bool splinter = false;  // angular panels (Luftwaffe) rather than soft blotches
  float mottle = 0.0f;    // share of the side faces mottled with the upper colours
};

Scheme SchemeOf(PlaneScheme scheme) {
  switch (scheme) {
    case PlaneScheme::Splinter:
      return {{58, 64, 46}, {77, 86, 56}, {150, 174, 190}, {58, 64, 46}, true, 0.4f};
    case PlaneScheme::GreyMottle:
      return {{84, 92, 94}, {112, 118, 112}, {176, 190, 198}, {84, 92, 94}, true, 0.45f};
    case PlaneScheme::RocketGrey:
      return {{116, 124, 104}, {88, 102, 78}, {172, 178, 172}, {116, 124, 104}, false, 0.5f};
    case PlaneScheme::JapanGrey:
      return {{190, 186, 156}, {182, 178, 148}, {190, 186, 156}, {30, 30, 30}, false, 0.0f};
    case PlaneScheme::JapanGreen:
      return {{56, 72, 46}, {64, 80, 50}, {164, 166, 150}, {30, 30, 30}, false, 0.0f};
    case PlaneScheme::ItalySand:
      return {{201, 166, 106}, {84, 104, 58}, {176, 178, 168}, {201, 166, 106}, false, 0.0f};
    case PlaneScheme::Chequer:
      return {{236, 236, 228}, {26, 26, 26}, {236, 236, 228}, {26, 26, 26}, false, 0.0f};
  }
  return {};
}

Color32 UpperColour(const Scheme& s, PlaneScheme scheme, const Vector3& p) {
  if (s.splinter) {
    // Luftwaffe splinter: straight-edged panels laid at an angle across the airframe.
    const float u = p.x * 0.82f + p.z * 0.57f, v = -p.x * 0.57f + p.z * 0.82f;
    return CellNoise(Cell(u, 1.7f), Cell(v, 2.3f), 1) < 0.5f ? s.upperA : s.upperB;
  }
  if (scheme == PlaneScheme::ItalySand) {
    // Sand with rings of dark green blotches ("smoke rings" style at a distance).
    return CellNoise(Cell(p.x, 0.9f), Cell(p.y, 0.9f), Cell(p.z, 0.9f)) < 0.32f ? s.upperB : s.upperA;
  }
  return CellNoise(Cell(p.x, 1.2f), Cell(p.y, 1.2f), Cell(p.z, 1.2f)) < 0.35f ? s.upperB : s.upperA;
}

Color32 ChequerColour(const Vector3& p) {
  // The V-2 test round: black and white quarters round the body, changing along its length.
  const float angle = std::atan2(p.y, p.x) + Mathf::c_PI * 0.25f;
  const int quarter = static_cast<int>(std::floor(angle / (Mathf::c_PI * 0.5f) + 4.0f)) % 4;
  const int band = Cell(p.z, 4.5f);
  return ((quarter + band) & 1) ? Color32(24, 24, 24) : Color32(236, 236, 228);
}

// --- Marking outlines -----------------------------------------------------------------------

// A plus with arms of width `arm` across a square `size`, in a frame (u, v) round `centre`.
std::vector<Vector3> Plus(const Vector3& centre, const Vector3& u, const Vector3& v, float size, float arm) {
  const float h = size * 0.5f, a = arm * 0.5f;
  const float pts[12][2] = {{a, a},   {h, a},   {h, -a}, {a, -a}, {a, -h}, {-a, -h},
                            {-a, -a}, {-h, -a}, {-h, a}, {-a, a}, {-a, h}, {a, h}};
  std::vector<Vector3> out;
  for (const auto& p : pts) out.push_back(centre + u * p[0] + v * p[1]);
  return out;
}

std::vector<Vector3> Disc(const Vector3& centre, const Vector3& u, const Vector3& v, float diameter, int sides = 12) {
  std::vector<Vector3> out;
  for (int k = 0; k < sides; ++k) {
    const float a = static_cast<float>(k) * 2.0f * Mathf::c_PI / static_cast<float>(sides);
    out.push_back(centre + u * (0.5f * diameter * std::cos(a)) + v * (0.5f * diameter * std::sin(a)));
  }
  return out;
}

const Color32 c_Black(22, 22, 22), c_White(238, 238, 232), c_Red(196, 30, 36);

// One marking on one side, in the plane (u, v) facing `normal`; layers stack outward.
void Insignia(PlaneMeshBuilder& b, PlaneMarkingKind kind, const Vector3& centre, const Vector3& u, const Vector3& v,
              const Vector3& normal, float size, bool onBody) {
  // Layers stand well clear of the skin and of each other: far planes have little depth precision.
  const float lift = 0.03f * size + 0.03f;
  auto layer = [&](int n) { return centre + normal * (lift * static_cast<float>(n + 1)); };
  switch (kind) {
    case PlaneMarkingKind::Balkenkreuz:
      b.Sheet(Plus(layer(0), u, v, size, size * 0.5f), layer(0), normal, c_White);
      b.Sheet(Plus(layer(1), u, v, size * 0.84f, size * 0.22f), layer(1), normal, c_Black);
      break;
    case PlaneMarkingKind::Hinomaru:
      if (onBody) b.Sheet(Disc(layer(0), u, v, size * 1.18f), layer(0), normal, c_White);
      b.Sheet(Disc(layer(1), u, v, size), layer(1), normal, c_Red);
      break;
    case PlaneMarkingKind::Roundel:
      b.Sheet(Disc(layer(0), u, v, size), layer(0), normal, c_Black);
      b.Sheet(Disc(layer(1), u, v, size * 0.84f), layer(1), normal, c_White);
      b.Sheet(Disc(layer(2), u, v, size * 0.3f, 8), layer(2), normal, c_Black);
      break;
    case PlaneMarkingKind::SavoyCross:
      b.Sheet(Plus(layer(0), u, v, size, size * 0.22f), layer(0), normal, c_White);
      break;
    case PlaneMarkingKind::Band:
      break;  // bands go round a body, see below
  }
}

void OnSurface(PlaneMeshBuilder& b, const PlaneSurface& surface, const PlaneMarking& m, float mirror) {
  const PlaneSurfaceFrame frame = SurfaceFrameAt(surface, m.span);
  Vector3 centre = frame.leadingEdge + Vector3(0, 0, -1) * (m.chord * frame.chord);
  Vector3 span = frame.spanAxis, normal = frame.normal;
  if (mirror < 0) {
    centre.x = -centre.x;
    span.x = -span.x;
    normal.x = -normal.x;
  }
  const Vector3 chordAxis(0, 0, 1);
  // Horizontal surfaces: the upper and lower skins; fins and rudders: both sides.
  const bool sides[2] = {surface.vertical || m.top, surface.vertical || m.bottom};
  const float thickness[2] = {frame.halfThickness, frame.halfThickness * (0.35f / 0.55f)};
  for (int side = 0; side < 2; ++side) {
    if (!sides[side]) continue;
    const Vector3 n = side == 0 ? normal : -normal;
    Insignia(b, m.kind, centre + n * thickness[side], span, chordAxis, n, m.size, false);
  }
}

void OnLoft(PlaneMeshBuilder& b, const PlaneLoft& loft, const PlaneMarking& m, float mirror) {
  const PlaneLoft::Section s = LoftSectionAt(loft, m.z);
  const Vector3 axis(mirror * loft.at.x, loft.at.y + s.y, loft.at.z + m.z);
  if (m.kind == PlaneMarkingKind::Band) {
    // A short ring a hair proud of the skin, closed at both ends like any loft.
    PlaneLoft band;
    band.at = Vector3(mirror * loft.at.x, loft.at.y, loft.at.z);
    band.sides = loft.sides;
    band.paint = m.paint;
    const PlaneLoft::Section front = LoftSectionAt(loft, m.z + m.size * 0.5f);
    const PlaneLoft::Section rear = LoftSectionAt(loft, m.z - m.size * 0.5f);
    auto grow = [](PlaneLoft::Section x) {
      x.halfWidth = x.halfWidth * 1.04f + 0.03f;
      x.halfHeight = x.halfHeight * 1.04f + 0.03f;
      return x;
    };
    band.sections = {grow(rear), grow(front)};
    for (int k = 0; k < band.sides; ++k) {
      const int k1 = (k + 1) % band.sides;
      auto point = [&](const PlaneLoft::Section& x, int i) {
        const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * Mathf::c_PI / static_cast<float>(band.sides);
        return Vector3(band.at.x + x.halfWidth * std::cos(angle), band.at.y + x.y + x.halfHeight * std::sin(angle),
                       band.at.z + x.z);
      };
      const Vector3 inside(band.at.x, band.at.y + (front.y + rear.y) * 0.5f, band.at.z + m.z);
      b.Quad(point(band.sections[0], k), point(band.sections[0], k1), point(band.sections[1], k1),
             point(band.sections[1], k), m.paint, inside);
      if (k >= 1 && k + 1 < band.sides) {
        for (const auto& end : band.sections) {
          b.Triangle(point(end, 0), point(end, k), point(end, k1), m.paint, inside);
        }
      }
    }
    return;
  }
  // Fuselage sides: one marking on each flank, upright in the plane (z, y).
  for (float side : {1.0f, -1.0f}) {
    const Vector3 n(side, 0, 0);
    const Vector3 centre = axis + n * s.halfWidth;
    Insignia(b, m.kind, centre, Vector3(0, 0, 1), Vector3(0, 1, 0), n, m.size, true);
  }
}

}  // namespace

Color32 PlaneModelMarkings::Colour(PlaneScheme scheme, PlanePaint paint, const Vector3& centre, const Vector3& normal) {
  const Scheme s = SchemeOf(scheme);
  switch (paint) {
    case PlanePaint::Glass:
      return normal.y > 0.5f ? Color32(150, 178, 196) : Color32(92, 116, 134);
    case PlanePaint::Black:
      return c_Black;
    case PlanePaint::White:
      return c_White;
    case PlanePaint::Yellow:
      return Color32(230, 190, 40);
    case PlanePaint::Red:
      return c_Red;
    case PlanePaint::Metal:
      return Color32(150, 154, 156);
    case PlanePaint::Dark:
      return Color32(40, 36, 34);
    case PlanePaint::Underside:
      return s.under;
    case PlanePaint::Cowling:
      return s.cowling;
    case PlanePaint::Chequer:
      return ChequerColour(centre);
    case PlanePaint::Camo:
      break;
  }
  if (scheme == PlaneScheme::Chequer) return ChequerColour(centre);
  if (normal.y < -0.35f) return s.under;
  // Flanks: the underside colour mottled with the upper colours where the scheme does that.
  if (normal.y < 0.35f && s.mottle > 0 &&
      CellNoise(Cell(centre.x, 0.8f), Cell(centre.y, 0.8f), Cell(centre.z, 0.8f)) > s.mottle) {
    return s.under;
  }
  return UpperColour(s, scheme, centre);
}

void PlaneModelMarkings::Add(PlaneMeshBuilder& builder) {
  const PlaneModelDesc& desc = builder.Desc();
  for (const PlaneMarking& m : desc.markings) {
    if (const PlaneSurface* surface = desc.FindSurface(m.on)) {
      OnSurface(builder, *surface, m, 1.0f);
      if (surface->mirror) OnSurface(builder, *surface, m, -1.0f);
    } else if (const PlaneLoft* loft = desc.FindLoft(m.on)) {
      OnLoft(builder, *loft, m, 1.0f);
      if (loft->mirror) OnLoft(builder, *loft, m, -1.0f);
    }
  }
}
