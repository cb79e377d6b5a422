/*
 * Maps each game mode to a fixed literal; a value that matches no case falls past the switch to an
 * empty view.
 */
#include "foundation/GameModeName.h"

std::string_view GameModeFileName(e_GameMode mode) {
  switch (mode) {
    case e_GameMode::Arcade:
      return "Arcade";
    case e_GameMode::Campaign:
      return "Campaign";
    case e_GameMode::Competitive:
      return "Competitive";
    case e_GameMode::Tutorial:
      return "Tutorial";
    case e_GameMode::Blitz:
      return "Blitz";
    case e_GameMode::Practice:
      return "Practice";
  }
  return {};
}
