// ScrollingTerrain: slides a ground tile along its own z at the world's scroll speed and wraps
// it every tile length along that same axis, so an endless ground passes under the player's
// fixed aircraft.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class ScrollingTerrain : public engine::Component {
 public:
  // Length of the ground tile along z, world units. World loading starts the tile at a random
  // point of it.
  int m_tileSize = 1000;
  // The tile's velocity along its own axes, units per second; z is taken from the world's
  // scroll speed at the first frame (read once), x and y keep their values.
  engine::Vector3 offsetSpeed = engine::Vector3::Zero();

  void Start() override;
  void Update() override;

  static void RegisterType();

 private:
  // The tile's position along its own z axis, in its parent's space (world z for an unturned
  // tile under the world's unturned root).
  float AlongOwnAxis() const;
};
