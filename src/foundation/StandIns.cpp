#include "foundation/StandIns.h"

#include <algorithm>
#include <set>

#include "combat/CameraShake.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Powerups.h"
#include "combat/Parachute.h"
#include "combat/Practice.h"
#include "combat/PulseJet.h"
#include "combat/SmokeGenerator.h"
#include "foundation/GUIDebug.h"
#include "ui/ToastMessage.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuCompetitiveResults.h"
#include "online/Leaderboard.h"
#include "online/KelpfallAd.h"
#include "online/Italy01Ad.h"
#include "online/Device.h"
#include "foundation/Stats.h"
#include "combat/Ranks.h"
#include "foundation/GameSettings.h"
#include "input/GyroController.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"
#include "input/ZuveZazInput.h"
#include "input/Tutorial.h"
#include "input/Zuvezaz_Debug.h"
#include "online/Adverts.h"
#include "online/WarBonds.h"
#include "ui/CovertArt.h"
#include "scenery/Contrail.h"
#include "ui/HUD.h"
#include "ui/HUDMessage.h"
#include "ui/HealthBar.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuWaveResults.h"
#include "ui/OffScreenMarker.h"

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

// The match values as the competitive rules start out, before a match sets its own.
int Competitive::PointsPerHit() {
  StandIns::Reached("Competitive.PointsPerHit");
  return 1;
}
int Competitive::PointsPerCritHit() {
  StandIns::Reached("Competitive.PointsPerCritHit");
  return 100;
}

// The rest of the match values as the competitive rules start out.
int Competitive::PointsPerKill() {
  StandIns::Reached("Competitive.PointsPerKill");
  return 10000;
}
int Competitive::PlaneCount() {
  StandIns::Reached("Competitive.PlaneCount");
  return 25;
}
engine::Vector2 Competitive::TimeBetweenPlanes() {
  StandIns::Reached("Competitive.TimeBetweenPlanes");
  return {2.0f, 6.0f};
}
float Competitive::QuickLaunchTime() {
  StandIns::Reached("Competitive.QuickLaunchTime");
  return 1.0f;
}
float Competitive::BossLaunchTime() {
  StandIns::Reached("Competitive.BossLaunchTime");
  return 5.0f;
}
// No plane queue yet: no template (the wave skips the plane and logs it).
std::shared_ptr<engine::Template> Competitive::GetPlanePrefab(int /*planeNum*/) {
  StandIns::Reached("Competitive.GetPlanePrefab");
  return nullptr;
}

// --- Combat effects and the overlay around the enemy planes --------------------------------------

void HUD::ShowWave() { StandIns::Reached("HUD.ShowWave"); }
void HUD::SetWave(int /*waveNum*/, bool /*bonus*/) { StandIns::Reached("HUD.SetWave"); }
void HUD::ShowHit(bool critical) { StandIns::Reached(critical ? "HUD.ShowHit(critical)" : "HUD.ShowHit"); }
void HUDMessage::Show(const std::string& /*text*/) { StandIns::Reached("HUDMessage.Show"); }
// No marker template yet: no marker (the plane then has none to remove).
OffScreenMarker* OffScreenMarker::Add(engine::Transform& /*target*/) {
  StandIns::Reached("OffScreenMarker.Add");
  return nullptr;
}
void OffScreenMarker::Remove() { StandIns::Reached("OffScreenMarker.Remove"); }
void Contrail::SetOpacity(float /*opacity*/) { StandIns::Reached("Contrail.SetOpacity"); }
void Contrail::Fade(float /*seconds*/) { StandIns::Reached("Contrail.Fade"); }
void SmokeGenerator::Fade(float /*seconds*/) { StandIns::Reached("SmokeGenerator.Fade"); }
void SmokeGenerator::Detach() { StandIns::Reached("SmokeGenerator.Detach"); }
void SmokeGenerator::SetZOffsetSpeed(float /*speed*/) { StandIns::Reached("SmokeGenerator.SetZOffsetSpeed"); }
void SmokeGenerator::FaceGunCamera() { StandIns::Reached("SmokeGenerator.FaceGunCamera"); }
void Parachute::Create(const engine::Vector3& /*position*/) { StandIns::Reached("Parachute.Create"); }
void PulseJet::Stop() { StandIns::Reached("PulseJet.Stop"); }

// --- The player's plane and guns ----------------------------------------------------------------

// Without the input-mode code the stored choice is the mode in force.
bool InputMode::GyroMode() {
  StandIns::Reached("InputMode.GyroMode");
  return GameSettings::Instance()->m_inputMode == e_inputMode::Gyro;
}
bool InputMode::MouseMode() {
  StandIns::Reached("InputMode.MouseMode");
  return GameSettings::Instance()->m_inputMode == e_inputMode::Mouse;
}
bool InputMode::BlasterMode() {
  StandIns::Reached("InputMode.BlasterMode");
  return GameSettings::Instance()->m_inputMode == e_inputMode::Blaster;
}
void TouchLook::CenterCamera() { StandIns::Reached("TouchLook.CenterCamera"); }
void GyroController::CalibrateView() { StandIns::Reached("GyroController.CalibrateView"); }
// No blaster layer: no blaster button is ever held.
ZuveZazInput::ButtonState ZuveZazInput::GetButton(e_Button /*button*/) {
  StandIns::Reached("ZuveZazInput.GetButton");
  return {};
}
bool ZuveZazInput::GetButtonDown(e_Button /*button*/) {
  StandIns::Reached("ZuveZazInput.GetButtonDown");
  return false;
}
void ZuveZazInput::TakeDamage(float /*duration*/) { StandIns::Reached("ZuveZazInput.TakeDamage"); }
void ZuveZazInput::Heal(float /*duration*/) { StandIns::Reached("ZuveZazInput.Heal"); }

void HUD::SetHeatBar(float /*level*/, bool /*overheated*/) { StandIns::Reached("HUD.SetHeatBar"); }
void HUD::RemoveAllPowerupButtons() { StandIns::Reached("HUD.RemoveAllPowerupButtons"); }
void HUD::AddPowerupButton(int /*powerupIndex*/, bool /*quiet*/) { StandIns::Reached("HUD.AddPowerupButton"); }
void HUD::UpdatePowerupButtonCounts() { StandIns::Reached("HUD.UpdatePowerupButtonCounts"); }
void HealthBar::Add() { StandIns::Reached("HealthBar.Add"); }
void HealthBar::Remove() { StandIns::Reached("HealthBar.Remove"); }
void CameraShake::ShakeCamera() { StandIns::Reached("CameraShake.ShakeCamera"); }

// No catalogue yet: no power-ups (the neutral answer of a failed lookup).
std::vector<Powerup*> Powerups::powerups() {
  StandIns::Reached("Powerups.powerups");
  return {};
}
Powerup* Powerups::GetPowerup(Powerup::e_Type /*type*/) {
  StandIns::Reached("Powerups.GetPowerup");
  return nullptr;
}

// No bond file yet: the counts keep what they hold.
void WarBonds::Load() { StandIns::Reached("WarBonds.Load"); }
void WarBonds::CollectLegacyBonds() { StandIns::Reached("WarBonds.CollectLegacyBonds"); }
void WarBonds::Save() { StandIns::Reached("WarBonds.Save"); }

// --- World loading and start-up -----------------------------------------------------------------

// No cover art in this build: world loading finds none and has no fade to wait for.
CovertArt* CovertArt::Instance() {
  StandIns::Reached("CovertArt.Instance");
  return nullptr;
}
engine::Routine CovertArt::iFadeTo(float /*target*/, float /*time*/) {
  StandIns::Reached("CovertArt.iFadeTo");
  co_return;
}
void CovertArt::NudgeCanvasOrder() { StandIns::Reached("CovertArt.NudgeCanvasOrder"); }
void Competitive::Load() { StandIns::Reached("Competitive.Load"); }
void Competitive::Init() { StandIns::Reached("Competitive.Init"); }
// No match rules yet: no world name (world loading then flies the first world).
std::string Competitive::GetWorldName() {
  StandIns::Reached("Competitive.GetWorldName");
  return {};
}
void Tutorial::Play() { StandIns::Reached("Tutorial.Play"); }
// No adverts yet: none watched.
int Adverts::AdsWatched() {
  StandIns::Reached("Adverts.AdsWatched");
  return 0;
}
void Adverts::AdsWatched(int /*value*/) { StandIns::Reached("Adverts.AdsWatched(set)"); }

// --- The game flows -----------------------------------------------------------------------------

// No counters yet: no launches counted (the launch summary then reports launch 1 each run).
int Stats::GamesLaunches() {
  StandIns::Reached("Stats.GamesLaunches");
  return 0;
}
void Stats::GamesLaunches(int /*value*/) { StandIns::Reached("Stats.GamesLaunches(set)"); }
void Stats::EndGame() { StandIns::Reached("Stats.EndGame"); }
engine::Routine Stats::RateGame() {
  StandIns::Reached("Stats.RateGame");
  co_return;
}
void Device::SaveToDB() { StandIns::Reached("Device.SaveToDB"); }
void WarBonds::GrantStartingBonds() { StandIns::Reached("WarBonds.GrantStartingBonds"); }
engine::Routine Leaderboard::iGetOverrideLeaderboardVersion() {
  StandIns::Reached("Leaderboard.iGetOverrideLeaderboardVersion");
  co_return;
}
engine::Routine Leaderboard::SaveScoreToNetwork() {
  StandIns::Reached("Leaderboard.SaveScoreToNetwork");
  co_return;
}
engine::Routine KelpfallAd::Show(bool /*force*/) {
  StandIns::Reached("KelpfallAd.Show");
  co_return;
}
engine::Routine Italy01Ad::Show(bool /*force*/) {
  StandIns::Reached("Italy01Ad.Show");
  co_return;
}
engine::Routine ZuveZazInput::iGetAndroidPermissions() {
  StandIns::Reached("ZuveZazInput.iGetAndroidPermissions");
  co_return;
}
void ZuveZazInput::Init() { StandIns::Reached("ZuveZazInput.Init"); }
void ZuveZazInput::StartGame() { StandIns::Reached("ZuveZazInput.StartGame"); }
void InputMode::Init() { StandIns::Reached("InputMode.Init"); }
void Adverts::ShowRewardAd() { StandIns::Reached("Adverts.ShowRewardAd"); }
void Powerups::RemoveAll() { StandIns::Reached("Powerups.RemoveAll"); }
void Practice::Init() { StandIns::Reached("Practice.Init"); }
// No rank table yet: the first rank.
Ranks::Rank Ranks::RankAtWave(int /*waveNum*/) {
  StandIns::Reached("Ranks.RankAtWave");
  return {};
}
void HUD::Init() { StandIns::Reached("HUD.Init"); }
void HUD::Show() { StandIns::Reached("HUD.Show"); }
void HUD::HideWave() { StandIns::Reached("HUD.HideWave"); }
void HUD::HideMenuButton() { StandIns::Reached("HUD.HideMenuButton"); }
void HUDMessage::Show(const std::string& text, float /*duration*/) { StandIns::Reached("HUDMessage.Show(" + text + ")"); }
void HealthBar::Set() { StandIns::Reached("HealthBar.Set"); }
void ToastMessage::ShowTip() { StandIns::Reached("ToastMessage.ShowTip"); }
void MenuGameResults::Show() { StandIns::Reached("MenuGameResults.Show"); }
void MenuCompetitiveResults::Show() { StandIns::Reached("MenuCompetitiveResults.Show"); }
