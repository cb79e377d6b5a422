/*
 * Sets up practice games and supplies their planes. Init resets the counters, subscribes the
 * launch and game-end handlers, starts the tips on the GameState object and loads the templates.
 * GetPlanePrefab then picks a template for each plane number, and PlaneSpawnedHandler adjusts
 * power and health once a plane is launched. The end of a game removes the launch handler and
 * stops the tips, while the templates stay loaded until ClearPlanePrefabs or the static clear.
 */
#include "combat/Practice.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Wave.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "ui/ToastMessage.h"

namespace {

// In the order of AvailablePrefabNames, with a null where a template is missing; GetPlanePrefab
// relies on equal positions in both lists.
std::vector<std::shared_ptr<engine::Template>> s_planePrefabs;
// A flag of its own, because an empty template list can also be the result of a finished load.
bool s_loaded = false;
std::optional<engine::EventToken> s_launchToken;
std::optional<engine::EventToken> s_gameEndToken;
engine::RoutineHandle s_tipTimer;
// Keeps ClearStatics registered once however often Init runs; the clear resets it, so a later Init
// registers again.
bool s_clearRegistered = false;

// At quit: the handlers leave the events (not every event is cleared with its class), and the
// loaded templates belong to the engine that loaded them.
void ClearStatics() {
  if (s_launchToken) Wave::OnPlaneLaunched.Unsubscribe(*s_launchToken);
  if (s_gameEndToken) GameState::OnGameEnded.Unsubscribe(*s_gameEndToken);
  s_launchToken.reset();
  s_gameEndToken.reset();
  s_tipTimer = {};
  s_planePrefabs.clear();
  s_loaded = false;
  Practice::s_currentPlaneIdx = 0;
  Practice::s_planeCount = 0;
  Practice::s_timeBetweenTips = Practice::c_firstTipSeconds;
  s_clearRegistered = false;
}

}  // namespace

void Practice::Init() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&ClearStatics);
  }
  s_currentPlaneIdx = 0;
  s_planeCount = 0;
  s_timeBetweenTips = c_firstTipSeconds;

  // Each handler once, however many practice games this run has started.
  if (s_launchToken) Wave::OnPlaneLaunched.Unsubscribe(*s_launchToken);
  s_launchToken = Wave::OnPlaneLaunched.Subscribe(&Practice::PlaneSpawnedHandler);
  if (s_gameEndToken) GameState::OnGameEnded.Unsubscribe(*s_gameEndToken);
  s_gameEndToken = GameState::OnGameEnded.Subscribe(&Practice::GameEndHandler);

  // A timer left from an earlier game would show its own tips and lengthen the shared gap as well.
  s_tipTimer.Stop();
  // The timer lives on the GameState object; without one there are no tips.
  if (GameState* state = GameState::Instance()) s_tipTimer = state->StartRoutine(iTipTimer());

  LoadPlanePrefabs();
}

void Practice::LoadPlanePrefabs() {
  if (s_loaded) return;
  s_loaded = true;
  s_planePrefabs.clear();
  for (const std::string& name : AvailablePrefabNames()) s_planePrefabs.push_back(EnemyPlaneMgr::LoadPrefab(name));
}

bool Practice::PrefabsLoaded() { return s_loaded; }

std::vector<std::string> Practice::AvailablePrefabNames() {
  std::vector<std::string> names = EnemyPlaneMgr::FighterPrefabNames();
  for (std::string& name : EnemyPlaneMgr::DronePrefabNames()) names.push_back(std::move(name));
  return names;
}

std::vector<AirplaneSpec> Practice::AllPlaneSpecs() {
  std::vector<AirplaneSpec> specs;
  for (const AirplaneSpec& spec : AirplaneSpec::Specs()) {
    if (spec.Class == EnemyPlane::e_Class::Fighter || spec.Class == EnemyPlane::e_Class::Drone) specs.push_back(spec);
  }
  return specs;
}

// These names come from the aircraft table, not from the enemy manager, so they need not match
// AvailablePrefabNames in content or order.
std::vector<std::string> Practice::AllPrefabNames() {
  std::vector<std::string> names;
  for (const AirplaneSpec& spec : AllPlaneSpecs()) names.push_back(spec.PrefabName);
  return names;
}

const std::vector<std::shared_ptr<engine::Template>>& Practice::PlanePrefabs() {
  LoadPlanePrefabs();
  return s_planePrefabs;
}

// The next call of PlanePrefabs loads again, and the chosen planes start over from the first.
void Practice::ClearPlanePrefabs() {
  s_planePrefabs.clear();
  s_loaded = false;
  s_currentPlaneIdx = 0;
}

std::shared_ptr<engine::Template> Practice::GetPlanePrefab(int planeNum) {
  const auto& prefabs = PlanePrefabs();
  if (prefabs.empty()) return nullptr;
  const std::vector<std::string> chosen = GameSettings::PracticeModePlanes();
  // The turn-taking applies only when some planes are switched off; an empty or complete choice
  // goes on to the random draw below.
  if (!chosen.empty() && chosen.size() < prefabs.size()) {
    // Wraps the turn, so three chosen planes come as 0, 1, 2, 0. It also catches an index left
    // over from a longer choice.
    if (s_currentPlaneIdx >= static_cast<int>(chosen.size())) s_currentPlaneIdx = 0;
    const std::vector<std::string> available = AvailablePrefabNames();
    const auto found =
        std::find(available.begin(), available.end(), chosen[static_cast<std::size_t>(s_currentPlaneIdx)]);
    // Moved on before the name is checked, so an unknown name costs one turn instead of blocking
    // the planes after it.
    ++s_currentPlaneIdx;
    if (found == available.end()) return nullptr;
    const auto index = static_cast<std::size_t>(found - available.begin());
    return index < prefabs.size() ? prefabs[index] : nullptr;
  }
  // With 20 templates, plane 7 gives 0.5 and Lerp gives 10.5, so k is 10 and the draw covers the
  // first ten. Fighters stand first in the list, so the flying bombs join last.
  const float fraction = std::clamp(static_cast<float>(planeNum) / c_planesBeforeAllTypes, 0.0f, 1.0f);
  const int k = std::max(1, static_cast<int>(engine::Mathf::Lerp(1.0f, static_cast<float>(prefabs.size()), fraction)));
  return prefabs[static_cast<std::size_t>(engine::Random::Range(0, k))];
}

void Practice::PlaneSpawnedHandler(EnemyPlane* plane) {
  if (!plane) return;
  ++s_planeCount;
  GameSettings* settings = GameSettings::Instance();
  const float speedMult = settings ? settings->m_practicePlaneSpeedMult : 1.0f;
  // The product with the hit points is cut to a whole number: 0.5 of 5 gives 2, while 0.1 of 5
  // gives 0 and is raised to 1.
  const float armorMult = settings ? settings->m_practicePlaneArmorMult : 1.0f;
  // A reference, so the new engine power is written into the plane itself.
  AirplaneSpec& spec = plane->Spec();
  // From the table's row, not the plane's copy: a pooled plane keeps its copy between launches,
  // and scaling the copy again at each launch would compound the setting.
  const std::optional<AirplaneSpec> row = AirplaneSpec::Get(plane->m_prefabName);
  // A plane whose model has no row in the table is scaled from its own values.
  const AirplaneSpec& base = row ? *row : spec;
  // Thrust, not top speed: slower planes still reach their type's top speed, only later.
  spec.EnginePower = base.EnginePower * speedMult;
  // A plane with no health would fall before the first hit.
  plane->m_health = static_cast<float>(std::max(1, static_cast<int>(armorMult * static_cast<float>(base.HitPoints))));
  GUIDebug::Log("{3}: Engine power: {0} current Speed: {1}/{2} hit points: {4}",
                {spec.EnginePower, plane->m_currentSpeed, spec.MaxSpeed, s_planeCount, plane->m_health});
}

// Stays subscribed itself, so it also runs at the end of later games; the token check covers the
// case that the launch handler is already off.
void Practice::GameEndHandler() {
  engine::Log::Info("Practice Mode.GameEndHandler()");
  if (s_launchToken) Wave::OnPlaneLaunched.Unsubscribe(*s_launchToken);
  s_launchToken.reset();
  s_tipTimer.Stop();
}

bool Practice::LaunchHandlerSubscribed() { return s_launchToken.has_value(); }
bool Practice::TipTimerRunning() { return s_tipTimer.IsRunning(); }

// Has no end of its own and runs until it is stopped. The gaps of 30, 40 and 50 seconds put the
// first tips at about 30, 70 and 120 seconds.
engine::Routine Practice::iTipTimer() {
  while (true) {
    GUIDebug::Log("Waiting {0} seconds before showing tip", {s_timeBetweenTips});
    co_await engine::WaitForSeconds(s_timeBetweenTips);
    ToastMessage::ShowTip();
    s_timeBetweenTips += c_timeBetweenTipsIncrease;
  }
}
