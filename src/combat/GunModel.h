// GunModel: the low-poly meshes of the player's gun position, built in code — a Browning AN/M2
// heavy machine gun (receiver, feed cover and belt, perforated barrel jacket, muzzle booster,
// ring sight, spade grips), the twin mount with its turret ring, and the tracer of a bullet.
//
// The meshes are resources, "Models/PlayerGun/<part>", made on first use (Register); a mesh file
// at that path wins, as for every generated resource. Sizes are in metres, +z along the barrel,
// the origin of the gun at its trunnion.
//
//   "BrowningM2"  sub-mesh 0 the gun's metal and wood, sub-mesh 1 the barrel and the holes of
//                 its jacket (the material that glows with heat)
//   "TurretRing"  the ring around the gunner and the pod on its front, as seen from inside
//   "Tracer"      a glowing streak 2 units wide and 34 long, its head at +z, for an additive material
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Mesh;
class Resources;
}  // namespace engine

class GunModel {
 public:
  static constexpr std::string_view c_Folder = "Models/PlayerGun/";

  // One part by name, or nullptr for a name that is not a part.
  static std::shared_ptr<engine::Mesh> Build(std::string_view part);
  // Answers "Models/PlayerGun/<part>" for the parts above.
  static void Register(engine::Resources& resources);
};
