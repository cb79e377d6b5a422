#include "foundation/StandIns.h"

#include <algorithm>
#include <set>

#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Practice.h"
#include "combat/Scorecard.h"
#include "foundation/GUIDebug.h"
#include "input/InputMode.h"
#include "input/Tutorial.h"
#include "input/Zuvezaz_Debug.h"
#include "ui/CovertArt.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuWaveResults.h"

namespace {

std::vector<std::string> s_calls;
std::set<std::string, std::less<>> s_noted;

}  // namespace

void StandIns::Reached(std::string_view call) {
  s_calls.emplace_back(call);
  if (s_noted.find(call) != s_noted.end()) return;
  s_noted.emplace(call);
  GUIDebug::LogWarning("{0}: not part of this build yet", {call});
}

const std::vector<std::string>& StandIns::Calls() { return s_calls; }

int StandIns::Count(std::string_view call) {
  return static_cast<int>(std::count(s_calls.begin(), s_calls.end(), call));
}

void StandIns::Clear() {
  s_calls.clear();
  s_noted.clear();
}

// --- Screens ------------------------------------------------------------------------------------

void MenuMain::Show() { StandIns::Reached("MenuMain.Show"); }
void MenuWaveResults::Show() { StandIns::Reached("MenuWaveResults.Show"); }
void MenuGame::Show() { StandIns::Reached("MenuGame.Show"); }
void CovertArt::Show() { StandIns::Reached("CovertArt.Show"); }

// --- Input and the tutorial ---------------------------------------------------------------------

void Tutorial::Quit() { StandIns::Reached("Tutorial.Quit"); }
void Zuvezaz_Debug::Show(bool show) {
  StandIns::Reached(show ? "Zuvezaz_Debug.Show(true)" : "Zuvezaz_Debug.Show(false)");
}

// Without the input-mode code nothing here knows which devices the player has, so the settings
// fall back on the last choice of the device rule: touch. A stored mode always wins over this.
e_inputMode InputMode::DefaultInputMode() {
  StandIns::Reached("InputMode.DefaultInputMode");
  return e_inputMode::Touch;
}

// --- Combat -------------------------------------------------------------------------------------

void Player::StopEngines(float /*seconds*/) { StandIns::Reached("Player.StopEngines"); }

// The match values as the competitive rules start out, before a match sets its own.
int Competitive::PointsPerHit() {
  StandIns::Reached("Competitive.PointsPerHit");
  return 1;
}
int Competitive::PointsPerCritHit() {
  StandIns::Reached("Competitive.PointsPerCritHit");
  return 100;
}

// No plane-type table yet: no planes (the neutral answer of a failed lookup).
std::vector<std::string> Practice::AvailablePrefabNames() {
  StandIns::Reached("Practice.AvailablePrefabNames");
  return {};
}
std::vector<std::string> EnemyPlaneMgr::FighterPrefabNames() {
  StandIns::Reached("EnemyPlaneMgr.FighterPrefabNames");
  return {};
}

// The score card's game time is kept here until the score card exists; it is a plain value,
// so keeping it is the real behaviour, not a stand-in.
namespace {
float s_gameTimeSeconds = 0.0f;
}
float Scorecard::GameTime() { return s_gameTimeSeconds; }
void Scorecard::GameTime(float seconds) { s_gameTimeSeconds = seconds; }
