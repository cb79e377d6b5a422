// Powerups: the catalogue of power-ups on the scene object "Powerups", in scene order.
// So far only the lookups the player's stock needs are declared here.
#pragma once

#include <vector>

#include "combat/Powerup.h"

class Powerups {
 public:
  // The catalogue in its scene order.
  static std::vector<Powerup*> powerups();
  // The first catalogue entry of `type`, or nullptr.
  static Powerup* GetPowerup(Powerup::e_Type type);
  // Ends every running power-up and restores the combat multipliers.
  static void RemoveAll();
};
