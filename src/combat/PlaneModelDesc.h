// PlaneModelDesc: the parameter description of one enemy aircraft model, read from
// "Models/Planes/<model>.json". The mesh builder (PlaneModelMesh.h) turns it into meshes.
//
// Units are metres of the real aircraft; `unitsPerMetre` scales them to world units, since the
// game's planes are drawn several times their real size so they read at combat distances.
// Axes are the plane's own: x right (starboard), y up, z forward (the nose points along +z;
// the waves spawn planes turned 180 degrees about y, so they fly toward -z in the world).
//
// The file (comments allowed; members left out keep the defaults below):
//
//   { "name": "ME109", "nation": "Germany", "scheme": "Splinter", "unitsPerMetre": 8,
//     "lofts": [ { "name": "Fuselage", "at": [0, 0, 0], "sides": 8, "mirror": false, "paint": "Camo",
//                  "sections": [ [z, y, halfWidth, halfHeight], ... ] } ],
//     "surfaces": [ { "name": "Wing", "root": [x, y, z], "span": 4.6, "chord": 2.1, "taper": 0.5,
//                     "sweep": 3, "dihedral": 6, "thickness": 0.14, "vertical": false, "mirror": true,
//                     "panels": [ [0.3, -12], [1.0, 9] ] } ],          (gull wings)
//     "struts": [ { "from": [x, y, z], "to": [x, y, z], "width": 0.1, "mirror": true } ],
//     "propellers": [ { "at": [x, y, z], "radius": 1.5, "blades": 3, "mirror": false } ],
//     "engines": [ { "at": [x, y, z], "radius": 0.8, "mirror": false } ],
//     "markings": [ { "kind": "Balkenkreuz", "on": "Wing", "span": 0.6, "chord": 0.45, "size": 1,
//                     "top": true, "bottom": true },
//                   { "kind": "Band", "on": "Fuselage", "z": 2.5, "size": 0.9, "paint": "Yellow" } ] }
//
// Names of paints, schemes, nations and marking kinds are the enumerators below. Mirrored parts
// get a copy at -x. A misspelt member is warned about; a value of the wrong type or out of range
// refuses the whole description (and the plane gets no model) with a message naming it.
//
// Contents: paints · lofted bodies · flying surfaces · struts · propellers and engines ·
// markings · the description · reading.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class JsonValue;
}

// What a part is painted with: the nation's camouflage, or a fixed colour.
enum class PlanePaint {
  Camo,       // the scheme's upper colours, underside colour on faces that look down
  Underside,  // the scheme's underside colour all round
  Glass,      // canopies and glazed noses
  Black,
  White,
  Yellow,  // identification nose and wingtip bands of the Luftwaffe
  Red,
  Metal,    // bare metal, spinners of some types
  Dark,     // exhausts, intakes, engine faces
  Cowling,  // the scheme's cowling colour (black on the Zero, camouflage elsewhere)
  Chequer,  // the V-2's black-and-white test-round quarters
};

// The camouflage of a whole model.
enum class PlaneScheme {
  Splinter,    // Luftwaffe 1940: black-green and dark green over light blue
  GreyMottle,  // Luftwaffe from 1941: two greys over light blue-grey
  RocketGrey,  // flying bomb: grey-green over pale grey
  JapanGrey,   // overall grey-white of the Navy's carrier fighters
  JapanGreen,  // dark green over grey of the bombers and later types
  ItalySand,   // sand with dark green mottle over light grey
  Chequer,     // the V-2
};

enum class PlaneNation { Germany, Japan, Italy };

// A body of elliptical cross-sections along z: fuselage, nacelles, floats, spats, jets, canopy.
struct PlaneLoft {
  struct Section {
    float z = 0;          // along the body, relative to `at`
    float y = 0;          // centre height, relative to `at`
    float halfWidth = 0;  // 0 closes the body to a point there
    float halfHeight = 0;
  };
  std::string name;
  engine::Vector3 at;
  int sides = 8;
  bool mirror = false;  // a second copy at -x
  PlanePaint paint = PlanePaint::Camo;
  std::vector<Section> sections;  // sorted from the tail (lowest z) to the nose
};

// A wing, tailplane or fin: a tapered slab with a six-point aerofoil. Horizontal surfaces run
// from the root toward +x (mirrored to -x); vertical ones toward +y.
struct PlaneSurface {
  struct Panel {
    float spanFraction = 1;  // where the panel ends, as a share of the span
    float dihedral = 0;      // degrees, up positive (vertical surfaces: lean outward)
  };
  std::string name;
  engine::Vector3 root;     // leading edge at the root
  float span = 1;           // root to tip (one side)
  float chord = 1;          // at the root
  float taper = 1;          // tip chord / root chord
  float sweep = 0;          // degrees the leading edge runs back, root to tip
  float dihedral = 0;       // degrees, for a single-panel surface
  float thickness = 0.12f;  // share of the local chord
  bool vertical = false;
  bool mirror = true;
  PlanePaint paint = PlanePaint::Camo;
  std::vector<Panel> panels;  // gull wings: more than one panel; empty: one panel with `dihedral`
};

// A thin square rod between two points: biplane and float struts, gear legs.
struct PlaneStrut {
  engine::Vector3 from, to;
  float width = 0.1f;
  bool mirror = true;
  PlanePaint paint = PlanePaint::Camo;
};

struct PlanePropeller {
  engine::Vector3 at;  // the hub, at the front of the spinner
  float radius = 1.5f;
  int blades = 3;
  bool mirror = false;
};

// Where an engine sits: the "Engine" children of the template (trigger, sounds, smoke).
struct PlaneEngine {
  engine::Vector3 at;
  float radius = 1;  // of its trigger
  bool mirror = false;
};

enum class PlaneMarkingKind {
  Balkenkreuz,  // black cross with white outline
  Hinomaru,     // red disc (with a thin white ring on the fuselage of some types)
  Roundel,      // Italian black-and-white roundel
  SavoyCross,   // Italian white cross on the rudder
  Band,         // a coloured band round a loft (Luftwaffe yellow, Italian white)
};

// A marking on a surface (at a share of its span and chord) or on a loft (at a z).
struct PlaneMarking {
  PlaneMarkingKind kind = PlaneMarkingKind::Balkenkreuz;
  std::string on;                        // the name of a surface or loft
  float span = 0.5f;                     // surfaces: share of the span
  float chord = 0.5f;                    // surfaces: share of the local chord from the leading edge
  float z = 0;                           // lofts: along the body
  float size = 1;                        // metres across
  bool top = false;                      // horizontal surfaces: upper side
  bool bottom = true;                    // horizontal surfaces: lower side
  PlanePaint paint = PlanePaint::White;  // bands only
};

struct PlaneModelDesc {
  std::string name;
  PlaneNation nation = PlaneNation::Germany;
  PlaneScheme scheme = PlaneScheme::Splinter;
  float unitsPerMetre = 8;
  std::vector<PlaneLoft> lofts;
  std::vector<PlaneSurface> surfaces;
  std::vector<PlaneStrut> struts;
  std::vector<PlanePropeller> propellers;
  std::vector<PlaneEngine> engines;
  std::vector<PlaneMarking> markings;

  const PlaneLoft* FindLoft(std::string_view name) const;
  const PlaneSurface* FindSurface(std::string_view name) const;

  // Reads a parsed description; `file` names it in messages. Every mistake is logged with the
  // file and the member involved; nullopt when the description cannot make a plane (no body,
  // a section list out of shape, a value of the wrong type).
  static std::optional<PlaneModelDesc> FromJson(const engine::JsonValue& document, std::string_view file);
  // Reads "Models/Planes/<model>.json" of the running engine's assets; nullopt (logged) when
  // the file is missing or unusable.
  static std::optional<PlaneModelDesc> Load(std::string_view model);

  static constexpr std::string_view c_Folder = "Models/Planes/";
};
