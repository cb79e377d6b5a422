/*
 * Picks the template for the next practice plane. AvailablePrefabNames sets the order,
 * PlanePrefabs loads the templates once in that order, and GetPlanePrefab uses a name's position
 * in the first as an index into the second. The loaded list and the turn counter are static, and
 * ClearPlanePrefabs resets them together.
 */
#include "combat/Practice.h"

#include <algorithm>
#include <cmath>

#include "combat/EnemyPlaneMgr.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "foundation/GameSettings.h"

namespace {

std::vector<std::shared_ptr<engine::Template>> s_planePrefabs;
bool s_loaded = false;

}  // namespace

std::vector<std::string> Practice::AvailablePrefabNames() {
  std::vector<std::string> names = EnemyPlaneMgr::FighterPrefabNames();
  for (std::string& name : EnemyPlaneMgr::DronePrefabNames()) names.push_back(std::move(name));
  return names;
}

const std::vector<std::shared_ptr<engine::Template>>& Practice::PlanePrefabs() {
  if (!s_loaded) {
    s_loaded = true;
    s_planePrefabs.clear();
    // A template that fails to load keeps its slot as null; dropping it would shift later indexes
    // away from their names.
    for (const std::string& name : AvailablePrefabNames()) s_planePrefabs.push_back(EnemyPlaneMgr::LoadPrefab(name));
  }
  return s_planePrefabs;
}

void Practice::ClearPlanePrefabs() {
  s_planePrefabs.clear();
  s_loaded = false;
  s_currentPlaneIdx = 0;
}

std::shared_ptr<engine::Template> Practice::GetPlanePrefab(int planeNum) {
  const auto& prefabs = PlanePrefabs();
  if (prefabs.empty()) return nullptr;
  const std::vector<std::string> chosen = GameSettings::PracticeModePlanes();
  if (!chosen.empty() && chosen.size() < prefabs.size()) {
    if (s_currentPlaneIdx >= static_cast<int>(chosen.size())) s_currentPlaneIdx = 0;
    const std::vector<std::string> available = AvailablePrefabNames();
    const auto found =
        std::find(available.begin(), available.end(), chosen[static_cast<std::size_t>(s_currentPlaneIdx)]);
    // The turn advances before the name is checked, so an unknown name costs one nullptr and
    // cannot hold up the rotation.
    ++s_currentPlaneIdx;
    if (found == available.end()) return nullptr;
    const auto index = static_cast<std::size_t>(found - available.begin());
    return index < prefabs.size() ? prefabs[index] : nullptr;
  }
  // With 8 templates, plane 7 gives 0.5, then 4.5, and k = 4, so early draws keep to the front of
  // the table; from plane 14 on k is 8.
  const float fraction = std::clamp(static_cast<float>(planeNum) / c_planesBeforeAllTypes, 0.0f, 1.0f);
  const int k = std::max(1, static_cast<int>(engine::Mathf::Lerp(1.0f, static_cast<float>(prefabs.size()), fraction)));
  return prefabs[static_cast<std::size_t>(engine::Random::Range(0, k))];
}
