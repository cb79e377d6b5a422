/*
 * Runs power-ups from the catalogue lookup to the end of their effect. TakeUse takes one from the
 * player's stock, then Use starts iUse on the catalogue's object and waits for it; iUse starts the
 * activation beside the effect chosen by type. The timed effects change a value in GameSettings,
 * wait until the power-up's m_timer is 0 and put the value back, so whoever zeroes the timer ends
 * them. Explosive shells use the same m_timer as a count of rounds instead of seconds.
 */
#include "combat/Powerups.h"

#include "combat/FlakAttack.h"
#include "combat/Player.h"
#include "combat/Rocket.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "ui/HealthBar.h"

using namespace engine;

namespace {

// Waits while the power-up's timer runs (a wave end sets it to 0; so does its object going).
Routine WhileRunning(Ref<Powerup> pup) {
  while (pup && pup->m_timer > 0.0f) co_await NextFrame();
}

}  // namespace

// --- Catalogue ----------------------------------------------------------------------------------

Powerups* Powerups::Instance() {
  // A failed lookup stores null, so the next call searches the scene again.
  if (Powerups* cached = instance.Get()) return cached;
  GameObject* object = GameObject::Find(c_ObjectName);
  Powerups* found = object ? object->GetComponent<Powerups>() : nullptr;
  instance.Reset(found);
  return found;
}

// The first catalogue to wake keeps the cache; a second one does not replace it while the first is
// there.
void Powerups::Awake() {
  if (!instance.Get()) instance.Reset(this);
}

// Builds a new list at each call, so callers may hold it while the catalogue changes, but its
// positions can differ from those in m_powerups when an entry has gone.
std::vector<Powerup*> Powerups::powerups() {
  std::vector<Powerup*> list;
  Powerups* catalogue = Instance();
  if (!catalogue) return list;
  list.reserve(catalogue->m_powerups.size());
  for (const Ref<Powerup>& entry : catalogue->m_powerups) {
    if (Powerup* pup = entry.Get()) list.push_back(pup);
  }
  return list;
}

// Replaces the whole catalogue and does nothing without an instance. A null in `value` is stored,
// but the getter leaves it out.
void Powerups::powerups(const std::vector<Powerup*>& value) {
  Powerups* catalogue = Instance();
  if (!catalogue) return;
  catalogue->m_powerups.clear();
  for (Powerup* pup : value) catalogue->m_powerups.emplace_back(pup);
}

Powerup* Powerups::GetPowerup(Powerup::e_Type type) {
  for (Powerup* pup : powerups()) {
    if (pup->m_type == type) return pup;
  }
  return nullptr;
}

Powerup* Powerups::GetPowerup(int index) {
  const std::vector<Powerup*> list = powerups();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Warningf("Powerups: no power-up at index {} (the catalogue holds {})", index, list.size());
    return nullptr;
  }
  return list[static_cast<std::size_t>(index)];
}

Powerup* Powerups::GetPowerup(std::string_view name) {
  for (Powerup* pup : powerups()) {
    if (Powerup::TypeName(pup->m_type) == name) return pup;
  }
  return nullptr;
}

// The index counts in the filtered list, the same one GetPowerup(int) reads, so the two agree as
// long as no entry goes between the calls.
int Powerups::GetPowerupIndex(Powerup::e_Type type) {
  const std::vector<Powerup*> list = powerups();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->m_type == type) return static_cast<int>(i);
  }
  return -1;
}

Sprite* Powerups::GetIcon(Powerup::e_Type type) {
  Powerup* pup = GetPowerup(type);
  return pup ? pup->m_iconActive.Get() : nullptr;
}

// The timers alone would end the timed effects only when their routines next look, so the
// multipliers are also reset here at once. A routine that wakes later writes the same normal
// values again.
void Powerups::RemoveAll() {
  // Every running effect ends too: RemoveAll comes at a game start and after a wave, and an
  // effect left running from a game that was quit must not carry on into the next one.
  for (Powerup* pup : powerups()) pup->m_timer = 0.0f;
  GameSettings::gunHeatRateMult = 1.0f;
  GameSettings::bulletDamageMult = 1;
  GameSettings::fireRateMult = 1.0f;
  GameSettings::GodMode(false);
}

// --- Stock --------------------------------------------------------------------------------------

bool Powerups::TakeUse(Powerup::e_Type type) {
  // The counts are indexed by the numeric value of the type. A type beyond the list has no stock,
  // and a negative value would turn into a huge slot and fail the same check.
  std::vector<int>& counts = Player::PowerupCounts();
  const auto slot = static_cast<std::size_t>(type);
  if (slot >= counts.size()) return false;
  // A negative count is brought up to 0 here, so it cannot swallow uses added later.
  if (counts[slot] <= 0) {
    counts[slot] = 0;
    return false;
  }
  --counts[slot];
  return true;
}

// --- Running a use ------------------------------------------------------------------------------

Routine Powerups::Use(Powerup& pup) {
  // The Ref lets the routine notice that the power-up's object has gone, which a plain reference
  // could not show.
  Ref<Powerup> target(&pup);
  Component* host = Instance();
  // Without an active catalogue the power-up hosts its own effect.
  if (!host || !host->IsActiveAndEnabled()) host = &pup;
  RoutineHandle work = host->StartRoutine(iUse(target));
  co_await work;
}

Routine Powerups::iUse(Ref<Powerup> pup) {
  if (!pup) co_return;
  Component* host = Instance();
  if (!host || !host->IsActiveAndEnabled()) host = pup.Get();
  // Not awaited: the activation runs alongside, and the effect below does not wait for it to end.
  host->StartRoutine(pup->iActivate());
  switch (pup->m_type) {
    case Powerup::e_Type::FlakAttack:
      co_await iFlakAttack(pup);
      break;
    case Powerup::e_Type::WaterCooling:
      co_await iWaterCooling(pup);
      break;
    case Powerup::e_Type::Rockets:
      co_await iFireRocket(pup);
      break;
    case Powerup::e_Type::RapidFire:
      co_await iRapidFire(pup);
      break;
    case Powerup::e_Type::ShieldBoost:
      co_await iShieldBoost(pup);
      break;
    case Powerup::e_Type::ExplosiveShells:
      // The shells routine finishes the power-up itself once the shells are spent.
      ExplosiveShells(*pup);
      co_return;
    default:
      // Fighter support (and None) is a use without an effect: counted, levelled, finished.
      break;
  }
  // The power-up may have gone during the effect's wait, hence the second check.
  if (pup) pup->Finish();
}

// --- Effects ------------------------------------------------------------------------------------

Routine Powerups::iFlakAttack(Ref<Powerup> pup) {
  pup->Finish();
  FlakAttack::Play();
  // Keeps the use going until the barrage's duration has passed.
  co_await WaitForSeconds(FlakAttack::Duration());
}

Routine Powerups::iWaterCooling(Ref<Powerup> pup) {
  GameSettings::gunHeatRateMult = c_waterCoolingHeatMult;
  GUIDebug::Log("Water Cooling Level {0} gun Heat Rate multiplier = {1}",
                {pup->Level(), GameSettings::gunHeatRateMult});
  // WhileRunning returns at once when the timer is 0, so the countdown has to be started before
  // the wait.
  pup->CountdownTimer();
  co_await WhileRunning(pup);
  // The end of the effect touches only GameSettings, so the multiplier is put back even when the
  // power-up has gone during the wait.
  GameSettings::gunHeatRateMult = 1.0f;
}

Routine Powerups::iFireRocket(Ref<Powerup> pup) {
  // The radius grows evenly with the level value: 0.5 gives 1800, halfway between 1200 and 2400.
  Rocket::SpawnFriendly(Mathf::Lerp(c_rocketRadiusMin, c_rocketRadiusMax, pup->LevelValue()));
  pup->m_resource -= 1.0f;
  co_await NextFrame();
}

Routine Powerups::iRapidFire(Ref<Powerup> pup) {
  // Assigned, not multiplied, so two overlapping uses still give twice the rate and not four
  // times.
  GameSettings::fireRateMult = c_rapidFireRateMult;
  pup->CountdownTimer();
  co_await WhileRunning(pup);
  GameSettings::fireRateMult = 1.0f;
}

Routine Powerups::iShieldBoost(Ref<Powerup> pup) {
  GameSettings::GodMode(true);
  // Set after each switch of god mode, so that the bar is updated with the new state already in
  // place.
  HealthBar::Set();
  pup->CountdownTimer();
  co_await WhileRunning(pup);
  GameSettings::GodMode(false);
  HealthBar::Set();
}

void Powerups::ExplosiveShells(Powerup& pup) {
  // With an m_resource of 20, a level value of 0.5 and a top multiplier of 2, this gives 20 × 1.5
  // = 30 shells.
  const float shells = pup.m_resource * Mathf::Lerp(1.0f, Powerup::c_maxLevelTimeMult, pup.LevelValue());
  GUIDebug::Log("Explosive Shells Level {0} Adding {1} shells", {pup.Level(), shells});
  // Added before the check for a running routine, since that routine reads m_timer each frame and
  // simply goes on longer: 10 shells left plus 30 make 40.
  pup.Time(pup.m_timer + shells);
  Powerups* catalogue = Instance();
  Component* host = catalogue && catalogue->IsActiveAndEnabled() ? static_cast<Component*>(catalogue) : &pup;
  // One routine does all the counting; a second would take another shell off for the same round.
  if (catalogue && catalogue->explosiveShellsCoroutine.IsRunning()) return;
  RoutineHandle shellsRoutine = host->StartRoutine(iExplosiveShells(Ref<Powerup>(&pup)));
  if (catalogue) catalogue->explosiveShellsCoroutine = shellsRoutine;
}

Routine Powerups::iExplosiveShells(Ref<Powerup> pup) {
  GameSettings::bulletDamageMult = c_explosiveShellsDamageMult;
  // Rounds fired before the use do not count against it.
  int fired = Scorecard::LevelRoundsFired();
  while (pup && pup->m_timer > 0.0f) {
    // At most one shell a frame, however many rounds left the guns in it.
    if (Scorecard::LevelRoundsFired() > fired) {
      // If the counter goes from 50 to 53 within a frame, 10 shells become 9 and the next
      // comparison starts from 53.
      pup->Time(pup->m_timer - 1.0f);
      fired = Scorecard::LevelRoundsFired();
    }
    // Leaves in the same frame as the last shell, so the double damage does not last one frame
    // more.
    if (pup->m_timer <= 0.0f) break;
    co_await NextFrame();
  }
  if (pup) pup->Finish();
  GameSettings::bulletDamageMult = 1;
  // Looked up afresh because the catalogue may have gone meanwhile; the empty handle lets the next
  // use start a new routine.
  if (Powerups* catalogue = Instance()) catalogue->explosiveShellsCoroutine = RoutineHandle();
}

// --- Component ----------------------------------------------------------------------------------

void Powerups::RegisterType() {
  TypeRegistry::Register<Powerups>("Powerups").Base<Component>().Field("m_powerups", &Powerups::m_powerups);
}
