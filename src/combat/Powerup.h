// Powerup: one kind of power-up in the catalogue on the scene object "Powerups".
// So far only the kinds and the two fields the player's stock reads are declared here.
#pragma once

#include "engine/core/Component.h"

class Powerup : public engine::Component {
 public:
  // Index of Player::PowerupCounts, Player::PowerupLevels and Scorecard::PowerupsUsed. Count is
  // the number of kinds, not a kind.
  enum class e_Type {
    None = 0,
    FlakAttack = 1,
    WaterCooling = 2,
    ExplosiveShells = 3,
    Rockets = 4,
    FighterSupport = 5,
    RapidFire = 6,
    ShieldBoost = 7,
    Count = 8
  };

  e_Type m_type = e_Type::None;
  int m_intialCount = 1;  // uses granted at a game start, an introduction or a random award
};
