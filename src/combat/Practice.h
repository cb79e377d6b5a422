// Practice: the rules of practice games (chosen aircraft, speed, armour, tips).
// So far only the plane list that the practice settings filter is declared here.
#pragma once

#include <string>
#include <vector>

class Practice {
 public:
  // The fighter and flying-bomb models a practice game can launch, in table order.
  static std::vector<std::string> AvailablePrefabNames();
};
