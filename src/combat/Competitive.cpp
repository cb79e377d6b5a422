/*
 * Runs a competitive or Blitz match from launch to time bonus, with the match values on a scene
 * component and the queue, par time and launch flags in statics. LaunchGame starts iLaunch, which
 * gets the scene in through iLoad; then iPlay or the platform's start event moves the game to
 * GameStarting. Init builds the plane queue and derives the par time from it, in that order, and
 * OnPlaneLaunched later looks planes up by their place in that queue. Rules write to the
 * component, and a queue that was already built is rebuilt from them.
 */
#include "combat/Competitive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "combat/BlitzMode.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/NumberFormat.h"
#include "engine/platform/TournamentPlatform.h"
#include "engine/render/QualitySettings.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "ui/MenuBuyBonds.h"
#include "ui/Menus.h"

namespace {

// A rule value longer than this is not a number of ours: refused unread.
constexpr std::size_t c_MaxRuleText = 64;
// Frames the play routine waits for the scene before it gives the launch up.
constexpr int c_SceneWaitFrames = 600;

std::optional<engine::EventToken> s_launchToken;
std::optional<engine::EventToken> s_gameEndedToken;
std::optional<engine::EventToken> s_matchStartedToken;
// The load in progress or last finished, shared so that two callers wait for the same one.
std::shared_ptr<engine::AsyncOperation> s_sceneLoad;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Returns a view into the caller's text, so it lives no longer than that text does; text of
// nothing but blanks comes back empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<float> ParseFinite(std::string_view text) {
  if (text.size() > c_MaxRuleText) return std::nullopt;
  std::optional<float> value = engine::NumberFormat::ParseFloat(Trim(text));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int> ParseWhole(std::string_view text) {
  if (text.size() > c_MaxRuleText) return std::nullopt;
  return engine::NumberFormat::ParseInt(Trim(text));
}

std::string Text(float value) { return engine::NumberFormat::RoundTrip(value); }

// The launch gap before plane i of n, as the competitive wave counts it: none before the first,
// the boss's own gap before the last, else shrinking from the start gap to the end gap.
float LaunchGap(int i, int n, const engine::Vector2& endAndStart, float bossGap) {
  // Tested before the last-plane case, so the single plane of a one-plane match has no gap.
  if (i == 1) return 0.0f;
  if (i == n) return bossGap;
  // x is the end gap and y the start gap. With 25 planes and the pair (2, 6), plane 2 waits 6 -
  // 4/24 = 5.83 s, plane 13 waits 4 s and plane 24 waits 2.17 s.
  const float fraction = n > 1 ? static_cast<float>(i - 1) / static_cast<float>(n - 1) : 1.0f;
  return Lerp(endAndStart.y, endAndStart.x, fraction);
}

// Without the scene every getter answers the component's own defaults, so rules and tests read
// the same numbers either way.
template <typename T>
T Value(T Competitive::*field, T fallback) {
  // The fallbacks are written out at the calls, so a default changed in the class has to be
  // changed there too.
  const Competitive* live = Competitive::Instance();
  return live ? live->*field : fallback;
}

}  // namespace

// --- Random draws ---------------------------------------------------------------------------------

int Competitive::Random(int min, int max) {
  // The generator's value may be exactly 1, which would land one past max.
  const int value = min + static_cast<int>(engine::Random::Value() * static_cast<float>(max - min + 1));
  // Random(1, 100) gives 51 for a value of 0.5; a value of 1 gives 101 and is brought back to 100.
  return value > max ? max : value;
}

float Competitive::Random(float min, float max) { return (max - min) * engine::Random::Value() + min; }

float Competitive::Random() { return engine::Random::Value(); }

// A chance of 30 succeeds on draws 1 to 30. The draw is at least 1, so 0 never succeeds, and a
// chance of maxValue or more always does.
bool Competitive::Roll(int chance, int maxValue) { return chance >= Random(1, maxValue); }

bool Competitive::Roll(int chance) { return Roll(chance, 100); }

bool Competitive::CoinFlip() { return Roll(50); }

// --- Match values ---------------------------------------------------------------------------------

int Competitive::PointsPerHit() { return Value(&Competitive::m_pointsPerHit, 1); }
int Competitive::PointsPerCritHit() { return Value(&Competitive::m_pointsPerCritHit, 100); }
int Competitive::PointsPerKill() { return Value(&Competitive::m_pointsPerKill, 10000); }
float Competitive::PointsPerSecond() { return Value(&Competitive::m_pointsPerSecond, 1.0f); }
int Competitive::PlaneCount() { return Value(&Competitive::m_planeCount, 25); }
engine::Vector2 Competitive::TimeBetweenPlanes() {
  return Value(&Competitive::m_timeBetweenPlanes, engine::Vector2(2.0f, 6.0f));
}
float Competitive::QuickLaunchTime() { return Value(&Competitive::m_quickLaunchTime, 1.0f); }
float Competitive::BossLaunchTime() { return Value(&Competitive::m_bossLaunchTime, 5.0f); }

float Competitive::BonusTime() {
  const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  const float duration = wave ? wave->m_duration : 0.0f;
  GUIDebug::Log("wave time: {0}  Par time: {1}", {duration, parTime});
  // A wave that never finished has no time to beat par with.
  if (!(duration > 0.0f)) return 0.0f;
  // With a par of 150 s, a wave of 120 s leaves 30 s; one slower than par gives 0 rather than a
  // penalty.
  const float under = parTime - duration;
  return under > 0.0f ? under : 0.0f;
}

int Competitive::CalculateTimeBonus() {
  // The default rounding mode takes halves to the even neighbour.
  const double points = std::nearbyint(static_cast<double>(BonusTime()) * static_cast<double>(PointsPerSecond()));
  if (!std::isfinite(points)) return 0;
  // Clamped while still a double, because converting one outside the range of int is undefined
  // behaviour.
  return static_cast<int>(std::clamp(points, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

std::shared_ptr<engine::Template> Competitive::GetPlanePrefab(int planeNum) {
  // Plane numbers start at 1, and a number outside the queue gives null.
  if (planeNum < 1 || planeNum > static_cast<int>(planeQueue.size())) return nullptr;
  return planeQueue[static_cast<std::size_t>(planeNum - 1)];
}

// --- Match set-up ---------------------------------------------------------------------------------

Competitive* Competitive::Instance() {
  // The cached reference is tried first; the search runs when it is empty, and its first find
  // becomes the cache.
  if (Competitive* cached = instance.Get()) return cached;
  const std::vector<Competitive*> found = Extensions::FindObjectsOfTypeAll<Competitive>();
  if (found.empty()) return nullptr;
  instance.Reset(found.front());
  return found.front();
}

void Competitive::Load() {
  // Starts the load and returns at once, so callers that need the component must wait for
  // Instance.
  if (GameState* state = GameState::Instance()) state->StartRoutine(iLoad());
}

std::string Competitive::GetWorldName() {
  const int worlds = World::Count();
  // Location 0 stands for a random world, not for world 0. The random choice is drawn anew at each
  // call, so a caller that needs one world for the whole match must keep the name.
  if (const Competitive* live = Instance(); live && live->m_location != 0) {
    if (live->m_location > 0 && live->m_location < worlds) return World::IndexToName(live->m_location);
    engine::Log::Warning("Competitive: location " + std::to_string(live->m_location) + " is not in the list of " +
                         std::to_string(worlds) + " worlds; a random world is flown");
  }
  std::vector<int> candidates;
  for (int number : s_worldNums) {
    if (number >= 0 && number < worlds) candidates.push_back(number);
  }
  // The candidates are the entries of s_worldNums that exist in the world list; if none is left,
  // world 0 is flown.
  if (candidates.empty()) return World::IndexToName(0);
  return World::IndexToName(candidates[static_cast<std::size_t>(Random(0, static_cast<int>(candidates.size()) - 1))]);
}

bool Competitive::Init() {
  Scorecard::Reset();
  // Emptied before the checks, so a failed Init leaves no planes of the last match behind.
  planeQueue.clear();
  maxSpeeds.clear();
  s_queueBuilt = false;
  randomsString.clear();
  randomIndex = 0;
  const Competitive* live = Instance();
  if (!live) {
    engine::Log::Error("Competitive: no match values (the scene \"Competitive\" is not loaded); no planes queued");
    return false;
  }
  CreatePlaneQueue();
  if (planeQueue.empty()) return false;
  // Needs the finished queue, as it adds up launch gaps and pass times plane by plane.
  CalculateParTime();
  return true;
}

void Competitive::CreatePlaneQueue() {
  planeQueue = {};
  maxSpeeds = {};
  // Set even if the build fails below, so that rules arriving later try it again.
  s_queueBuilt = true;
  const Competitive* live = Instance();
  if (!live) return;
  // Entries 0 and 1 are the light fighters and at least one more is needed for the rest; a
  // template that names no file would leave a hole in the queue.
  std::size_t loadable = 0;
  for (const engine::TemplateRef& prefab : live->m_planePrefabs) loadable += prefab.Shared() ? 1 : 0;
  if (live->m_planePrefabs.size() < 3 || loadable < live->m_planePrefabs.size() || !live->m_bossPrefab.Shared()) {
    engine::Log::Error("Competitive: a match needs three plane templates and a boss that all load (" +
                       std::to_string(loadable) + " of " + std::to_string(live->m_planePrefabs.size()) +
                       " plane templates load, the boss " + (live->m_bossPrefab.Shared() ? "does" : "does not") +
                       "); no planes queued");
    return;
  }
  // At least 1. With one plane the loop takes the boss branch straight away, so the division by
  // count - 1 below never meets 0.
  const int count = std::max(1, live->m_planeCount);
  const int last = static_cast<int>(live->m_planePrefabs.size()) - 1;
  planeQueue.reserve(static_cast<std::size_t>(count));
  maxSpeeds.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    std::shared_ptr<engine::Template> prefab;
    if (i == count) {
      prefab = live->m_bossPrefab.Shared();
    } else {
      // The share of light fighters slides from x to y over the match. With 25 planes and (100, 0)
      // it is 100 at plane 1, 50 at plane 13 and 4.17 at plane 24, which the cast makes a 4 in 100
      // chance.
      const float light = Lerp(live->m_lightPercent.x, live->m_lightPercent.y,
                               static_cast<float>(i - 1) / static_cast<float>(count - 1));
      const int index = Roll(static_cast<int>(light)) ? Random(0, 1) : Random(2, last);
      prefab = live->m_planePrefabs[static_cast<std::size_t>(index)].Shared();
    }
    EnemyPlane* info = Wave::GetPlaneInfo(prefab);
    planeQueue.push_back(prefab);
    // Both lists get an entry for each plane, also when the template gives no info, so one index
    // serves both.
    maxSpeeds.push_back(info ? info->Spec().MaxSpeed : 0.0f);
  }
}

void Competitive::CalculateParTime() {
  const engine::Vector2 gaps = TimeBetweenPlanes();
  const float bossGap = BossLaunchTime();
  const int count = static_cast<int>(planeQueue.size());
  float sum = 0.0f;
  float par = 0.0f;
  for (int i = 1; i <= count; ++i) {
    sum += LaunchGap(i, count, gaps, bossGap);
    EnemyPlane* info = Wave::GetPlaneInfo(planeQueue[static_cast<std::size_t>(i - 1)]);
    // The latest finish counts, not the last plane's: with pass times of 40 s and 20 s and a boss
    // gap of 5 s, the two planes finish at 40 and 25, so par is 40 plus the pad.
    par = std::max(par, sum + (info ? info->m_passTime : 0.0f));
  }
  parTime = par + parTimePad;
}

void Competitive::OnPlaneLaunched(EnemyPlane* plane) {
  // The subscription can outlast the match and see planes of other modes, hence the mode test.
  if (!plane || !GameSettings::CompetitiveOrBlitzMode()) return;
  const Competitive* live = Instance();
  if (!live) return;
  const int index = plane->m_index;
  if (index >= 1 && index <= static_cast<int>(maxSpeeds.size())) {
    // Set from the speed recorded with the queue instead of multiplying the current one, so a
    // plane launched again is not sped up twice.
    plane->Spec().MaxSpeed = maxSpeeds[static_cast<std::size_t>(index - 1)] * live->m_speedMult;
  }
  // The boss is the last plane of the queue, so its index equals the plane count.
  if (index == live->m_planeCount) plane->m_health = static_cast<float>(live->m_bossHitPoints);
}

void Competitive::Unload() {
  // Drops the launch handler only; the scene and its component stay loaded.
  if (s_launchToken) Wave::OnPlaneLaunched.Unsubscribe(*s_launchToken);
  s_launchToken.reset();
}

// --- Match rules ----------------------------------------------------------------------------------

Competitive::MatchRules Competitive::DefaultMatchRules() {
  const int location = Value(&Competitive::m_location, 0);
  const engine::Vector2 light = Value(&Competitive::m_lightPercent, engine::Vector2(100.0f, 0.0f));
  // The difficulty step scales the plane count, the quick launch time and the gaps in place, so
  // those are given here as fixed numbers: taken from the component, they would be scaled again
  // each time these rules are applied.
  return {
      {"location", std::to_string(location)},
      {"toggle_aim_assist", "0"},
      {"gun_heat_rate", Text(Gun::HeatRate())},
      {"total_planes", "25"},
      {"quick_launch_time", "1"},
      {"time_between_launches", Text(2.0f) + "," + Text(6.0f)},
      {"light_fighter_amount", Text(light.x) + "," + Text(light.y)},
      {"hit_bonus", std::to_string(PointsPerHit())},
      {"critical_bonus", std::to_string(PointsPerCritHit())},
      {"kill_bonus", std::to_string(PointsPerKill())},
      {"time_bonus", Text(PointsPerSecond())},
      {"vazuva_difficulty", std::to_string(Value(&Competitive::m_difficulty, 5))},
  };
}

void Competitive::GetMatchRules() {
  // Blitz and development play by the built-in table. Otherwise the platform's table is used, and
  // without a match there the values in force stay.
  if (GameSettings::BlitzMode() || BuildInfo::DevEnv()) {
    ParseMatchRules(DefaultMatchRules());
    return;
  }
  engine::TournamentPlatform& platform = engine::TournamentPlatform::Instance();
  if (platform.HasMatch()) ParseMatchRules(platform.Rules());
}

std::optional<engine::Vector2> Competitive::ParseVector2(std::string_view text) {
  if (text.size() > 2 * c_MaxRuleText) return std::nullopt;
  // Split at the first comma; blanks around either number are trimmed, so "2, 6" gives x = 2 and y
  // = 6.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<float> x = ParseFinite(text.substr(0, comma));
  const std::optional<float> y = ParseFinite(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return engine::Vector2(*x, *y);
}

// Every value is checked before it is taken: one that is missing, does not parse or is out of
// range keeps the value in force (logged), so a damaged table plays the scene's match rather
// than one of zero gaps, zero planes or infinite gun heat.
bool Competitive::ParseMatchRules(const MatchRules& rules) {
  // The result says whether there was a component to write to, not whether a rule was accepted.
  Competitive* live = Instance();
  if (!live) {
    engine::Log::Error("Competitive: match rules arrived with no match to apply them to; ignored");
    return false;
  }
  std::string applied = "Vazuva tournament rules loaded:\n";
  auto refuse = [](std::string_view key, std::string_view value, std::string_view why) {
    engine::Log::Warning("Match rule \"" + std::string(key) + "\" = \"" + std::string(value.substr(0, c_MaxRuleText)) +
                         "\" " + std::string(why) + "; the value in force is kept");
  };
  auto note = [&applied](std::string_view key, const std::string& value) {
    applied += std::string(key) + ": " + value + "\n";
  };
  // A missing key leaves the field alone without a log entry. The value goes through a local
  // first, so a refused one never reaches the field.
  auto wholeRule = [&](std::string_view key, int& field, int min, int max) {
    const auto found = rules.find(key);
    if (found == rules.end()) return;
    const std::optional<int> value = ParseWhole(found->second);
    if (!value) return refuse(key, found->second, "is not a whole number");
    if (*value < min || *value > max) return refuse(key, found->second, "is out of range");
    field = *value;
    note(key, std::to_string(field));
  };
  auto floatRule = [&](std::string_view key, float& field, float min) {
    const auto found = rules.find(key);
    if (found == rules.end()) return;
    const std::optional<float> value = ParseFinite(found->second);
    if (!value) return refuse(key, found->second, "is not a finite number");
    if (*value < min) return refuse(key, found->second, "is out of range");
    field = *value;
    note(key, Text(field));
  };
  // Both numbers must pass, or neither is taken: "2,700" is refused whole for a limit of 600.
  auto pairRule = [&](std::string_view key, engine::Vector2& field, float min, float max) {
    const auto found = rules.find(key);
    if (found == rules.end()) return;
    const std::optional<engine::Vector2> value = ParseVector2(found->second);
    if (!value) return refuse(key, found->second, "is not a pair \"x,y\" of finite numbers");
    if (value->x < min || value->y < min || value->x > max || value->y > max) {
      return refuse(key, found->second, "is out of range");
    }
    field = *value;
    note(key, Text(field.x) + "," + Text(field.y));
  };

  constexpr int c_AnyInt = std::numeric_limits<int>::max();
  constexpr float c_MaxGapSeconds = 600.0f;
  // The limit comes from the world list: with 5 worlds, 0 to 4 are accepted, 0 being the random
  // choice.
  if (const auto found = rules.find("location"); found != rules.end()) {
    const std::optional<int> value = ParseWhole(found->second);
    if (!value) {
      refuse("location", found->second, "is not a whole number");
    } else if (*value < 0 || *value >= World::Count()) {
      refuse("location", found->second, "is not in the world list");
    } else {
      live->m_location = *value;
      note("location", std::to_string(*value));
    }
  }
  if (const auto found = rules.find("toggle_aim_assist"); found != rules.end()) {
    // Read for the record only: aim assist stays the player's setting.
    const std::optional<int> value = ParseWhole(found->second);
    note("toggle_aim_assist", value ? std::to_string(*value) : std::string("(unreadable)"));
  }
  if (const auto found = rules.find("gun_heat_rate"); found != rules.end()) {
    // Heat grows by the frame time over this rate: 0 or less makes it infinite or NaN.
    const std::optional<float> value = ParseFinite(found->second);
    if (!value || !(*value > 0.0f)) {
      refuse("gun_heat_rate", found->second, "is not a positive number");
    } else {
      Gun::HeatRate(*value);
      note("gun_heat_rate", Text(*value));
    }
  }
  // Plain values go in before the difficulty is read further down, because that step scales what
  // it finds here.
  wholeRule("total_planes", live->m_planeCount, 1, c_MaxPlaneCount);
  floatRule("quick_launch_time", live->m_quickLaunchTime, 0.0f);
  pairRule("time_between_launches", live->m_timeBetweenPlanes, 0.0f, c_MaxGapSeconds);
  pairRule("light_fighter_amount", live->m_lightPercent, 0.0f, 100.0f);
  wholeRule("hit_bonus", live->m_pointsPerHit, -c_AnyInt, c_AnyInt);
  wholeRule("critical_bonus", live->m_pointsPerCritHit, -c_AnyInt, c_AnyInt);
  wholeRule("kill_bonus", live->m_pointsPerKill, -c_AnyInt, c_AnyInt);
  floatRule("time_bonus", live->m_pointsPerSecond, -std::numeric_limits<float>::max());
  for (const auto& rule : rules) {
    const std::string& key = rule.first;  // named: clang 14 cannot capture a structured binding
    // A new rule needs its key here as well, or it is reported as unknown even though it is
    // applied.
    static const char* const known[] = {"location",
                                        "toggle_aim_assist",
                                        "gun_heat_rate",
                                        "total_planes",
                                        "quick_launch_time",
                                        "time_between_launches",
                                        "light_fighter_amount",
                                        "hit_bonus",
                                        "critical_bonus",
                                        "kill_bonus",
                                        "time_bonus",
                                        "vazuva_difficulty"};
    if (std::none_of(std::begin(known), std::end(known), [&key](const char* k) { return key == k; })) {
      engine::Log::Warning("Match rule \"" + key.substr(0, c_MaxRuleText) + "\" is not one of ours; ignored");
    }
  }

  if (const auto found = rules.find("vazuva_difficulty"); found != rules.end()) {
    const std::optional<int> value = ParseWhole(found->second);
    if (!value) {
      refuse("vazuva_difficulty", found->second, "is not a whole number");
    } else {
      const int d = std::clamp(*value, 0, 10);
      if (d != *value)
        engine::Log::Warning("Match rule \"vazuva_difficulty\" " + std::to_string(*value) + " is held to " +
                             std::to_string(d) + " (0 to 10)");
      live->m_difficulty = d;
      // k is the change per difficulty level: 5 leaves the match as it is and 10 gives the full
      // speed multiplier. With a maximum of 1.5, k is 0.1; difficulty 8 then gives a speed of x1.3
      // and a gap factor f of 0.7, which turns gaps of 2 and 6 s into 1.4 and 4.2 s, unless the
      // minimum pair is higher.
      const float k = (live->m_maxDifficultySpeedMult - 1.0f) / 5.0f;
      live->m_speedMult = k * static_cast<float>(d - 5) + 1.0f;
      const float f = k * static_cast<float>(5 - d) + 1.0f;
      live->m_timeBetweenPlanes.x = std::max(live->m_timeBetweenPlanes.x * f, minTimeBetweenPlanes.x);
      live->m_timeBetweenPlanes.y = std::max(live->m_timeBetweenPlanes.y * f, minTimeBetweenPlanes.y);
      live->m_quickLaunchTime *= f;
      // With a step of 2, difficulty 8 makes 25 planes into 25 + 2 x 3 = 31.
      live->m_planeCount =
          std::clamp(live->m_planeCount + live->m_difficultyPlaneCountStep * (d - 5), 1, c_MaxPlaneCount);
      applied += "difficulty " + std::to_string(d) + ": " + std::to_string(live->m_planeCount) + " planes, speed x" +
                 Text(live->m_speedMult) + ", gaps " + Text(live->m_timeBetweenPlanes.x) + " to " +
                 Text(live->m_timeBetweenPlanes.y) + " s, quick launch " + Text(live->m_quickLaunchTime) + " s\n";
    }
  }
  GUIDebug::Log("{0}", {applied});

  // A queue built before these rules would be read past its end by a longer match.
  if (s_queueBuilt) {
    CreatePlaneQueue();
    CalculateParTime();
  }
  return true;
}

// --- Launching ------------------------------------------------------------------------------------

void Competitive::LaunchGame() {
  if (!s_staticsRegistered) {
    s_staticsRegistered = true;
    engine::Application::RegisterStaticClear(&Competitive::ClearStatics);
  }
  if (s_launching) {
    engine::Log::Warning("Competitive: a match is already being launched; the second launch is ignored");
    return;
  }
  GameState* state = GameState::Instance();
  if (!state) return;
  // From here a second launch is refused until the routines or the platform's start event clear
  // the flag; a new way out of the launch must clear it too.
  s_launching = true;
  if (!s_gameEndedToken) s_gameEndedToken = GameState::OnGameEnded.Subscribe([] { RestoreQuality(); });
  state->StartRoutine(iLaunch());
}

engine::Routine Competitive::iLaunch() {
  co_await engine::NextFrame();
  // Remembered only if nothing is remembered yet: a second launch before the restore would
  // otherwise save the low level as the player's own.
  if (!s_qualityBeforeMatch) s_qualityBeforeMatch = engine::QualitySettings::GetQualityLevel();
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::c_Low);
  // The tournament edition loaded the match at start-up; a development start may not have.
  if (!BuildInfo::VazuvaSKU()) {
    // Not awaited: iPlay polls for the component itself.
    Load();
  } else if (!Instance()) {
    // Its handler must be listening before the platform is asked to start the match.
    co_await iLoad();
  }
  if (GameSettings::BlitzMode() || BuildInfo::DevEnv()) {
    if (Menus* menus = Menus::Instance()) menus->StartRoutine(iPlay());
    co_return;
  }
  // When the request succeeds, the launch flag stays set until the matchStarted handler has taken
  // the rules.
  if (BuildInfo::VazuvaSKU() && !engine::TournamentPlatform::Instance().RequestMatchStart()) {
    engine::Log::Error("Competitive: the tournament platform has no match to play");
    RestoreQuality();
    s_launching = false;
  }
}

engine::Routine Competitive::iLoad() {
  if (!s_staticsRegistered) {
    s_staticsRegistered = true;
    engine::Application::RegisterStaticClear(&Competitive::ClearStatics);
  }
  if (!Instance()) {
    // Load and launch may both ask before the scene is in: it is loaded once.
    if (!s_sceneLoad || (s_sceneLoad->IsDone() && !engine::SceneManager::Current().IsSceneLoaded(c_SceneName))) {
      // Additive, so the scenes already loaded stay.
      s_sceneLoad = engine::SceneManager::Current().LoadSceneAsync(c_SceneName, engine::LoadSceneMode::Additive);
    }
    // A copy of its own keeps the operation alive if ClearStatics drops the shared one during the
    // wait.
    const std::shared_ptr<engine::AsyncOperation> load = s_sceneLoad;
    while (load && !load->IsDone()) co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!Instance()) engine::Log::Error("Competitive: the scene \"Competitive\" holds no match values");
  }
  // This routine can run more than once; without dropping the old handler, each plane launch would
  // be handled twice.
  Unload();
  s_launchToken = Wave::OnPlaneLaunched.Subscribe(&Competitive::OnPlaneLaunched);
  if (BuildInfo::VazuvaSKU() && !s_matchStartedToken) {
    s_matchStartedToken = engine::TournamentPlatform::Instance().matchStarted.Subscribe([](const MatchRules& rules) {
      // The mode is set before the state changes, so code that reacts to GameStarting already
      // finds a competitive game.
      GameSettings::GameMode = e_GameMode::Competitive;
      if (!ParseMatchRules(rules)) {
        s_launching = false;
        RestoreQuality();
        return;
      }
      s_launching = false;
      GameState::State(e_GameState::GameStarting);
    });
  }
}

engine::Routine Competitive::iPlay() {
  for (int frame = 0; !Instance(); ++frame) {
    // 600 frames are about ten seconds at 60 frames a second.
    if (frame >= c_SceneWaitFrames) {
      engine::Log::Error("Competitive: no match values arrived; the match is not started");
      RestoreQuality();
      s_launching = false;
      co_return;
    }
    co_await engine::NextFrame();
  }
  // Blitz is paid for when it really starts, so a launch that fails costs nothing.
  if (GameSettings::BlitzMode() && !Player::SpendCoins(BlitzMode::CostPerGame)) {
    engine::Log::Warning("Blitz: fewer than " + std::to_string(BlitzMode::CostPerGame) +
                         " war bonds at the start; the match is not started");
    RestoreQuality();
    s_launching = false;
    MenuBuyBonds::Show(Menus::e_Menu::Play);
    co_return;
  }
  s_launching = false;
  GameState::State(e_GameState::GameStarting);
}

void Competitive::RestoreQuality() {
  // The saved level is used up by the restore, so a second call, such as one at game end after a
  // failed launch, changes nothing.
  if (!s_qualityBeforeMatch) return;
  engine::QualitySettings::SetQualityLevel(*s_qualityBeforeMatch);
  s_qualityBeforeMatch.reset();
}

// --- Component ------------------------------------------------------------------------------------

void Competitive::Awake() {
  // The first component to wake is kept; a second one does not replace it, and destroying that
  // second one does not clear the reference.
  if (!instance.Get()) instance.Reset(this);
}

void Competitive::OnDestroy() {
  if (instance.Get() == this) instance.Reset(nullptr);
}

void Competitive::ClearStatics() {
  // The handlers are unsubscribed before their tokens are reset, since a lost token leaves no way
  // to remove its handler.
  Unload();
  if (s_gameEndedToken) GameState::OnGameEnded.Unsubscribe(*s_gameEndedToken);
  if (s_matchStartedToken) engine::TournamentPlatform::Instance().matchStarted.Unsubscribe(*s_matchStartedToken);
  s_gameEndedToken.reset();
  s_matchStartedToken.reset();
  s_sceneLoad.reset();
  instance.Reset(nullptr);
  s_launching = false;
  s_queueBuilt = false;
  s_qualityBeforeMatch.reset();
  s_staticsRegistered = false;
  planeQueue.clear();
  maxSpeeds.clear();
  // The par in force until CalculateParTime works one out.
  parTime = 150.0f;
  randomsString.clear();
  randomIndex = 0;
}

void Competitive::RegisterType() {
  // The quoted names are the keys for scene data, so a member can be renamed freely as long as its
  // key stays.
  engine::TypeRegistry::Register<Competitive>("Competitive")
      .Base<engine::Component>()
      .Field("m_planeCount", &Competitive::m_planeCount)
      .Field("m_planePrefabs", &Competitive::m_planePrefabs)
      .Field("m_bossPrefab", &Competitive::m_bossPrefab)
      .Field("m_bossHitPoints", &Competitive::m_bossHitPoints)
      .Field("m_bossLaunchTime", &Competitive::m_bossLaunchTime)
      .Field("m_location", &Competitive::m_location)
      .Field("m_lightPercent", &Competitive::m_lightPercent)
      .Field("m_timeBetweenPlanes", &Competitive::m_timeBetweenPlanes)
      .Field("m_quickLaunchTime", &Competitive::m_quickLaunchTime)
      .Field("m_difficulty", &Competitive::m_difficulty)
      .Field("m_maxDifficultySpeedMult", &Competitive::m_maxDifficultySpeedMult)
      .Field("m_difficultyPlaneCountStep", &Competitive::m_difficultyPlaneCountStep)
      .Field("m_speedMult", &Competitive::m_speedMult)
      .Field("m_pointsPerHit", &Competitive::m_pointsPerHit)
      .Field("m_pointsPerCritHit", &Competitive::m_pointsPerCritHit)
      .Field("m_pointsPerKill", &Competitive::m_pointsPerKill)
      .Field("m_pointsPerSecond", &Competitive::m_pointsPerSecond);
}
