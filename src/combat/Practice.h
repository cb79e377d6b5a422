// Practice: the rules of practice games — an endless wave of the fighters and flying bombs the
// player chose. So far the plane choice that the practice wave and the practice settings read
// is here; the set-up, the launch adjustment and the tips come with the practice rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

class Practice {
 public:
  // By the 14th plane every template can be drawn.
  static constexpr int c_planesBeforeAllTypes = 14;

  // The fighter and flying-bomb models a practice game can launch, in table order.
  static std::vector<std::string> AvailablePrefabNames();
  // The template of practice plane number planeNum (from 1): the chosen planes in turn when
  // some are switched off, otherwise a draw whose variety grows until plane 14. nullptr when
  // no template can be loaded.
  static std::shared_ptr<engine::Template> GetPlanePrefab(int planeNum);

  // The templates of AvailablePrefabNames, loaded on first use and kept (missing ones null).
  static const std::vector<std::shared_ptr<engine::Template>>& PlanePrefabs();
  // Forgets the loaded templates (tests; the real game keeps them for the run).
  static void ClearPlanePrefabs();

  static inline int s_currentPlaneIdx = 0;
  // The practice rules for a new practice game (launch handler, tips).
  static void Init();
};
