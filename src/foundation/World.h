// World: the loaded world's settings (floor, ground speed, chutes) and the speed the scenery
// scrolls at. So far only the scroll speed the scenery reads; world loading fills the rest in.
#pragma once

#include "combat/Player.h"

class World {
 public:
  // Units per second the ground and the scenery pass at. Until world loading lands no world is
  // ever loaded, and without one the scenery passes at the player's flying speed.
  static float ScrollSpeed() { return Player::Speed; }
};
