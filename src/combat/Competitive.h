// Competitive: the rules and match values of competitive and blitz games, and the game-wide
// random draws that combat code uses in every mode. So far the draws and the match values that
// the wave rules and the damage code read are declared here; the match rules fill the rest in.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class Template;
}

class Competitive {
 public:
  // --- Random draws on the engine's shared generator -----------------------------------------
  // Every whole number from min to max, both included.
  static int Random(int min, int max);
  // From min to max, both ends possible.
  static float Random(float min, float max);
  // 0..1.
  static float Random();
  // chance >= Random(1, maxValue).
  static bool Roll(int chance, int maxValue);
  // Roll(chance, 100).
  static bool Roll(int chance);
  static bool CoinFlip();

  // --- Match values -------------------------------------------------------------------------
  // Points per bullet hit, per critical hit and per kill under the match rules.
  static int PointsPerHit();
  static int PointsPerCritHit();
  static int PointsPerKill();
  // Seconds the match finished under its par time (0 when not under it), and that in points.
  static float BonusTime();
  static int CalculateTimeBonus();
  // Planes in a match, the boss included.
  static int PlaneCount();
  // Launch gap in seconds at the end of a match (x) and at its start (y).
  static engine::Vector2 TimeBetweenPlanes();
  // The rest of a launch gap after a kill, seconds.
  static float QuickLaunchTime();
  // The launch gap before the boss, seconds.
  static float BossLaunchTime();
  // The template of match plane number planeNum (from 1), or nullptr.
  static std::shared_ptr<engine::Template> GetPlanePrefab(int planeNum);

  // --- Match set-up (the match rules) --------------------------------------------------------
  // Loads the competitive scene (not waited for).
  static void Load();
  // The match set-up before a competitive or blitz wave: score card, plane queue, par time.
  static void Init();
  // The world of the match.
  static std::string GetWorldName();
  // Starts a competitive or blitz game of the current mode (the match launch routine).
  static void LaunchGame();
};
