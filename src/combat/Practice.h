// Practice: the rules of practice games — an endless wave of the fighters and flying bombs the
// player chose, flown with the player's practice settings (plane gap, speed and armour
// multipliers, planes switched off), with gameplay tips at growing intervals. All state is
// static: the rules outlive the scene objects of a game and are set up again by every practice
// game start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Template;
}
class AirplaneSpec;
class EnemyPlane;

class Practice {
 public:
  // The default plane gap in seconds; the gap in use is the setting m_practicePlaneFreq.
  static constexpr float c_timeBetweenPlanes = 10.0f;
  // By the 14th plane every template can be drawn.
  static constexpr int c_planesBeforeAllTypes = 14;
  // The first tip comes this long after set-up; each later gap is c_timeBetweenTipsIncrease longer.
  static constexpr float c_firstTipSeconds = 30.0f;
  static constexpr float c_timeBetweenTipsIncrease = 10.0f;

  // The practice set-up of a new practice game: counters back to the start, the launch and
  // game-end handlers subscribed once each, the tip timer restarted, the templates loaded.
  static void Init();
  // Loads the practice templates when they are not loaded yet, and nothing else: the set-up
  // screens need the list during a game whose tip timer must keep its pace.
  static void LoadPlanePrefabs();
  // Whether the templates are loaded (the first practice set-up, or a set-up screen, loaded them).
  static bool PrefabsLoaded();

  // The fighter and flying-bomb models the enemy manager can launch: fighters, then flying bombs.
  static std::vector<std::string> AvailablePrefabNames();
  // Every fighter and flying-bomb row of the aircraft table, in table order.
  static std::vector<AirplaneSpec> AllPlaneSpecs();
  // The model names of AllPlaneSpecs, same order.
  static std::vector<std::string> AllPrefabNames();
  // The template of practice plane number planeNum (from 1): the chosen planes in turn when
  // some are switched off, otherwise a draw whose variety grows until plane 14. nullptr when
  // no template can be loaded.
  static std::shared_ptr<engine::Template> GetPlanePrefab(int planeNum);

  // The templates of AvailablePrefabNames, loaded on first use and kept (missing ones null).
  static const std::vector<std::shared_ptr<engine::Template>>& PlanePrefabs();
  // Forgets the loaded templates (tests; the real game keeps them for the run).
  static void ClearPlanePrefabs();

  // Wave.OnPlaneLaunched while set up: engine power times the speed setting (top speed kept),
  // health the armour setting times the row's hit points, whole, at least 1.
  static void PlaneSpawnedHandler(EnemyPlane* plane);
  // GameState.OnGameEnded, from the first set-up on: removes the launch handler and stops the tips.
  static void GameEndHandler();

  // Whether the launch handler is subscribed (between a set-up and the next game end).
  static bool LaunchHandlerSubscribed();
  // Whether the tip timer runs.
  static bool TipTimerRunning();

  static inline int s_currentPlaneIdx = 0;
  static inline int s_planeCount = 0;
  static inline float s_timeBetweenTips = c_firstTipSeconds;

 private:
  static engine::Routine iTipTimer();
};
