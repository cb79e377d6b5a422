// Competitive: the rules and match values of competitive and blitz games.
// So far only the scoring values that the user settings hand on are declared here.
#pragma once

class Competitive {
 public:
  // Points per bullet hit and per critical hit under the match rules.
  static int PointsPerHit();
  static int PointsPerCritHit();
};
