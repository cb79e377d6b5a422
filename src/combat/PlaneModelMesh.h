// PlaneModelMesh: builds the low-poly meshes of an enemy aircraft from its description
// (PlaneModelDesc.h): the body (every loft, surface, strut and marking merged, flat-shaded,
// painted with vertex colours), the propeller disc and blades the Propellor component drives,
// and the pulse-jet flame.
//
// The meshes are resources: "Models/Planes/<model>/<part>" with the parts below, made on first
// use from "Models/Planes/<model>.json" (Register). A mesh file at that path wins, as for every
// generated resource.
//
// Contents: the triangle collector · parts · building · the resource generator.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "combat/PlaneModelDesc.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class Resources;
}  // namespace engine

// Collects flat-shaded triangles in metres and hands them over as one mesh in world units.
// Every triangle is wound so its front looks away from a point inside the part it belongs to,
// which keeps convex pieces (sections of a loft, panels of a wing, struts) closed and facing out.
class PlaneMeshBuilder {
 public:
  explicit PlaneMeshBuilder(const PlaneModelDesc& desc) : m_desc(desc) {}

  void Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, PlanePaint paint,
                const engine::Vector3& inside);
  void Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                const engine::Color32& colour, const engine::Vector3& inside);
  void Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
            PlanePaint paint, const engine::Vector3& inside);
  // A flat polygon seen from both sides: a fan on the front (toward `normal`) and one on the
  // back sharing its rim, so the sheet is closed. Markings are made of these. `outline` is
  // star-shaped around its first point's centre `centre`.
  void Sheet(const std::vector<engine::Vector3>& outline, const engine::Vector3& centre, const engine::Vector3& normal,
             const engine::Color32& colour);

  int TriangleCount() const { return static_cast<int>(m_positions.size() / 3); }
  const PlaneModelDesc& Desc() const { return m_desc; }

  // The mesh, scaled by the description's units per metre.
  std::shared_ptr<engine::Mesh> Finish(std::string name) const;

 private:
  const PlaneModelDesc& m_desc;
  std::vector<engine::Vector3> m_positions;
  std::vector<engine::Color32> m_colours;
};

class PlaneModelMesh {
 public:
  enum class e_Part { Body, Disc, Blades, Flame };
  // A body drawn fewer than this many pixels across draws its distant stand-in, clustered in
  // this many cells along its longest side.
  static constexpr float c_DistantPixels = 20.0f;
  static constexpr int c_DistantCells = 32;
  // "Body", "Disc", "Blades", "Flame"; nullopt for another name.
  static std::optional<e_Part> PartFromName(std::string_view name);

  // One part of the model. Disc and Blades lie in the x-z plane of their object, whose y is
  // the propeller shaft (the Propellor turns them about -y); the template turns that object so
  // y points along the plane's nose. The flame points along -z from its object. A part the
  // model does not have (a disc without propellers) gives nullptr.
  static std::shared_ptr<engine::Mesh> Build(const PlaneModelDesc& desc, e_Part part);

  // Answers "Models/Planes/<model>/<part>" for the resources of the running engine.
  static void Register(engine::Resources& resources);
};

// Where a point of a surface lies, for markings and for the template's parts: the leading
// edge, local chord and the surface's own axes at a share of its span (one side, +x or +y).
struct PlaneSurfaceFrame {
  engine::Vector3 leadingEdge;
  float chord = 1;
  engine::Vector3 spanAxis;  // outward along the span
  engine::Vector3 normal;    // up for horizontal surfaces, outward (+x) for vertical ones
  float halfThickness = 0;   // at the thickest point of the section
};
PlaneSurfaceFrame SurfaceFrameAt(const PlaneSurface& surface, float spanFraction);

// A loft's section at a z along it (clamped to its ends), in the loft's own coordinates.
PlaneLoft::Section LoftSectionAt(const PlaneLoft& loft, float z);
