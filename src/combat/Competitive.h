// Competitive: the rules of competitive and blitz games — one timed wave of a fixed plane queue
// ending with a boss, launch gaps that shrink over the match, points per hit, critical hit and
// kill, and a time bonus for finishing under par — and the game-wide random draws that combat
// code uses in every mode. The match values live on the component of the additive scene
// "Competitive"; without it every getter answers the component's defaults.
//
// Contents: random draws · match values · match set-up · match rules · launching · component.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

class EnemyPlane;

namespace engine {
class Template;
}

class Competitive : public engine::Component {
 public:
  using MatchRules = std::map<std::string, std::string, std::less<>>;

  static constexpr const char* c_SceneName = "Competitive";
  // Seconds added to the computed par time.
  static constexpr float parTimePad = 60.0f;
  // A match of more planes than this is refused (a rule table is outside input).
  static constexpr int c_MaxPlaneCount = 500;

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

  // --- Match values (the instance's, else the defaults) --------------------------------------
  static int PointsPerHit();
  static int PointsPerCritHit();
  static int PointsPerKill();
  static float PointsPerSecond();
  // Seconds the current wave finished under par (0 when not under it), and that in points
  // (halves to the even neighbour).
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
  // The template of match plane number planeNum (from 1), or nullptr outside the queue.
  static std::shared_ptr<engine::Template> GetPlanePrefab(int planeNum);

  // --- Match set-up --------------------------------------------------------------------------
  // The cached instance; else the first Competitive in the loaded scenes. Never created.
  static Competitive* Instance();
  // Starts iLoad on the GameState object (not waited for).
  static void Load();
  // The world of the match: the instance's location when it is set and in the world list, else
  // a random one of s_worldNums.
  static std::string GetWorldName();
  // Score card reset, plane queue and par time. False (logged, queue empty) when the match
  // cannot be built: no instance, or fewer than three plane templates.
  static bool Init();
  // The queue: light fighters by the light share, the boss last; maxSpeeds beside it.
  static void CreatePlaneQueue();
  // parTime from the launch gaps and the queued planes' pass times, plus parTimePad.
  static void CalculateParTime();
  // Wave.OnPlaneLaunched: match top speed, and the boss's health.
  static void OnPlaneLaunched(EnemyPlane* plane);
  // Removes OnPlaneLaunched from Wave.OnPlaneLaunched.
  static void Unload();

  // --- Match rules ---------------------------------------------------------------------------
  // The table as GetMatchRules builds it from the instance's values.
  static MatchRules DefaultMatchRules();
  // Blitz and the development environment: DefaultMatchRules, applied.
  static void GetMatchRules();
  // Applies a rule table to the instance (see the .cpp for what is refused). A queue already
  // built is built again. False when there is no instance.
  static bool ParseMatchRules(const MatchRules& rules);
  // "x,y" (each part trimmed): both parts finite numbers, or nothing.
  static std::optional<engine::Vector2> ParseVector2(std::string_view text);

  // --- Launching -----------------------------------------------------------------------------
  // Starts iLaunch on the GameState object. Ignored while a launch is under way.
  static void LaunchGame();
  // The match whose launch began and whose game has not ended yet.
  static bool Launching() { return s_launching; }

  // --- Component -----------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  // --- Statics -------------------------------------------------------------------------------
  static inline float parTime = 150.0f;
  static inline std::vector<int> s_worldNums = {0, 1, 2, 3};
  static inline engine::Vector2 minTimeBetweenPlanes{1.0f, 3.0f};
  static inline std::string randomsString;
  static inline int randomIndex = 0;
  static inline std::vector<std::shared_ptr<engine::Template>> planeQueue;
  static inline std::vector<float> maxSpeeds;

  // --- Fields (the scene "Competitive" sets its own) -----------------------------------------
  int m_planeCount = 25;
  std::vector<engine::TemplateRef> m_planePrefabs;  // entries 0 and 1: the light fighters
  engine::TemplateRef m_bossPrefab;
  int m_bossHitPoints = 100;
  float m_bossLaunchTime = 5.0f;
  int m_location = 0;  // world index; 0: one of s_worldNums at random
  engine::Vector2 m_lightPercent{100.0f, 0.0f};
  engine::Vector2 m_timeBetweenPlanes{2.0f, 6.0f};
  float m_quickLaunchTime = 1.0f;
  int m_difficulty = 5;
  float m_maxDifficultySpeedMult = 2.0f;
  int m_difficultyPlaneCountStep = 4;
  float m_speedMult = 1.0f;
  int m_pointsPerHit = 1;
  int m_pointsPerCritHit = 100;
  int m_pointsPerKill = 10000;
  float m_pointsPerSecond = 1.0f;

 private:
  static engine::Routine iLaunch();
  static engine::Routine iLoad();
  static engine::Routine iPlay();
  // The quality level before the match lowered it, back when the game ends.
  static void RestoreQuality();
  static void ClearStatics();

  static inline engine::Ref<Competitive> instance;
  static inline bool s_launching = false;
  static inline bool s_queueBuilt = false;
  static inline std::optional<int> s_qualityBeforeMatch;
  static inline bool s_staticsRegistered = false;
};
