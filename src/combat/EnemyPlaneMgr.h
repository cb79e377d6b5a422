// EnemyPlaneMgr: the enemy manager — spawn boxes, plane pool, plane-type table, current wave.
// So far only the plane list that the practice settings fall back on is declared here.
#pragma once

#include <string>
#include <vector>

class EnemyPlaneMgr {
 public:
  // The fighter models of the plane-type table (stock rows, then the expansion packs').
  static std::vector<std::string> FighterPrefabNames();
};
