// PlaneModelMarkings: the paint and the national markings of the generated aircraft. Colours
// are vertex colours of the flat-shaded body: each triangle takes the colour of its paint at
// its centre (a camouflage pattern in model space, so neighbouring faces form splinters and
// mottles) and the underside colour where it looks down. Markings are thin two-sided sheets a
// hair above the skin: Luftwaffe Balkenkreuz (no other insignia anywhere in the game), the
// Japanese hinomaru, the Italian black-and-white roundel and the white cross on the rudder.
#pragma once

#include "combat/PlaneModelDesc.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class PlaneMeshBuilder;

class PlaneModelMarkings {
 public:
  // The colour of a triangle of `paint` with its centre and outward normal in model metres.
  static engine::Color32 Colour(PlaneScheme scheme, PlanePaint paint, const engine::Vector3& centre,
                                const engine::Vector3& normal);
  // Adds every marking of the description to the body.
  static void Add(PlaneMeshBuilder& builder);
};
