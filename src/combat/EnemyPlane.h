// EnemyPlane: an enemy aircraft of a wave — its class and nation as the aircraft table and the
// expansion packs name them. So far only these two enumerations are declared here.
#pragma once

class EnemyPlane {
 public:
  // What kind of target a plane is; the aircraft table's Class column and the plane-type table
  // use these names.
  enum class e_Class { Fighter = 0, Bomber = 1, Drone = 2, UFO = 3, V2 = 4, Static = 5 };
  // Whose markings a plane carries (the kill markers of the results screen).
  enum class e_nation { Germany = 0, Japan = 1, Italy = 2 };
};
