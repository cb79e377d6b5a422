/*
 * Runs one kind of power-up: prices it, translates its texts, keeps its level in range, counts
 * down its time and reports changes to the overlay button through events. Levels live in Player
 * and use counts in Scorecard, both indexed by m_type, while the remaining time is held here in
 * m_timer. Time and CountdownTimer feed that timer, and a routine hosted on another component
 * takes a second off at a time until it reaches 0. The end of a wave only zeroes the timer, so a
 * running countdown ends itself at its next tick.
 */
#include "combat/Powerup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "combat/Player.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/i18n/TextFormat.h"
#include "engine/math/Mathf.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameState.h"
#include "foundation/SoundManager.h"
#include "ui/HUD.h"
#include "ui/TermCatalog.h"

using namespace engine;

namespace {

// Indexed by the number of e_Type, so the order must follow the enum. The words also form the
// translation keys, so changing one changes which texts are found.
constexpr std::string_view c_TypeNames[] = {"None",    "FlakAttack",     "WaterCooling", "ExplosiveShells",
                                            "Rockets", "FighterSupport", "RapidFire",    "ShieldBoost"};

// The sound manager knows its clips by name: the last part of the clip's path.
void PlayByName(const ResourceRef<AudioClip>& clip) {
  // The sounds are optional; a kind without one stays silent.
  if (!clip.HasPath()) return;
  SoundManager::PlayClip(std::filesystem::path(clip.Path()).filename().string());
}

// Rounds down and stops at 0: 3.7 gives "3" and -0.5 gives "0".
std::string WholeSeconds(float value) {
  return std::to_string(static_cast<long long>(std::floor(std::max(0.0f, value))));
}

}  // namespace

std::string_view Powerup::TypeName(e_Type type) {
  const int index = static_cast<int>(type);
  // Count is 8, one past the last name, so it gives "None" like other values outside the table.
  if (index < 0 || index >= static_cast<int>(std::size(c_TypeNames))) return "None";
  return c_TypeNames[index];
}

// --- Price and texts ----------------------------------------------------------------------------

int Powerup::Price(int count) const {
  if (count <= 0) return 0;
  int percentOff = 0;
  // The larger step is tested first, because 12 uses would also pass the test for 3.
  if (count >= 10) {
    percentOff = Powerups::c_bulkDiscount10Percent;
  } else if (count >= 3) {
    percentOff = Powerups::c_bulkDiscount3Percent;
  }
  // Whole numbers throughout: 9 × 10 × 0.9f comes out a hair under 81 in floats and is cut to 80.
  const long long price = static_cast<long long>(count) * m_price * (100 - percentOff) / 100;
  // The division has already cut the fraction: 3 uses at 25 make 75 × 90 / 100 = 67. The clamp
  // turns a negative price into 0 and keeps a huge one within int.
  return static_cast<int>(std::clamp<long long>(price, 0, std::numeric_limits<int>::max()));
}

std::string Powerup::Name() const {
  return TermCatalog::Translate("Powerups/" + std::string(TypeName(m_type)) + "_Title");
}

std::string Powerup::Description() const {
  std::string text = TermCatalog::Translate("Powerups/" + std::string(TypeName(m_type)) + "_Desc");
  // A text without the placeholder is returned as it stands and never reaches the formatter.
  if (text.find("{0}") == std::string::npos) return text;
  return TextFormat::Format(text, {m_resource});
}

// --- Level --------------------------------------------------------------------------------------

int Powerup::Level() const { return Player::PowerupLevel(m_type); }

void Powerup::Level(int value) {
  std::vector<int>& levels = Player::PowerupLevels();
  // A negative type would become a huge unsigned number here, so the one test below covers both
  // ends of the array.
  const auto slot = static_cast<std::size_t>(m_type);
  if (slot >= levels.size()) return;
  // Clamping here lets iActivate ask for one level more without checking: at level 9 it asks for
  // 10 and 9 is stored. Listeners are told the stored level, not the requested one, and are told
  // even if it did not change.
  const int stored = std::clamp(value, 0, static_cast<int>(c_maxLevel));
  levels[slot] = stored;
  if (OnLevelChanged.SubscriberCount() > 0) OnLevelChanged.Raise(stored);
}

float Powerup::LevelValue() const { return Player::PowerupLevelValue(m_type); }

// --- Timer --------------------------------------------------------------------------------------

void Powerup::Time(float value) {
  // Never below 0: a countdown that ended on a fraction of a second would otherwise leave a debt
  // that the next use pays out of its own time.
  m_timer = std::max(0.0f, value);
  ShowText(WholeSeconds(m_timer));
}

// The level stretches the scene's time evenly. With m_resource 20, level 0 adds 20 seconds, level
// 3 about 26.7 (20 × 1.33) and level 9 adds 40.
void Powerup::CountdownTimer() { CountdownTimer(m_resource * Mathf::Lerp(1.0f, c_maxLevelTimeMult, LevelValue())); }

void Powerup::CountdownTimer(float seconds) {
  GUIDebug::Log("Adding {0} seconds to {1}", {seconds, std::string(TypeName(m_type))});
  // Time left from an earlier use is kept: 5 seconds left plus 20 new ones make 25.
  Time(m_timer + seconds);
  // Two routines on one timer would each take off a second and drain it at double speed. The new
  // routine begins with a full second's wait, so the part of a second already waited is not
  // charged.
  if (m_countdownTimer.IsRunning()) m_countdownTimer.Stop();
  // The overlay hosts the countdown, as it shows it; without one the catalogue does.
  Component* host = HUD::Instance();
  // A host must be active and enabled to be chosen; the power-up itself is the last resort, taken
  // without that test.
  if (!host || !host->IsActiveAndEnabled()) host = Powerups::Instance();
  if (!host || !host->IsActiveAndEnabled()) host = this;
  m_countdownTimer = host->StartRoutine(iCountdownTimer());
}

Routine Powerup::iCountdownTimer() {
  // The routine usually runs on another component and can outlive this power-up, so the reference
  // is tested again after each wait before a member is touched.
  Ref<Powerup> self(this);
  while (self && self->m_timer > 0.0f) {
    co_await WaitForSeconds(1.0f);
    if (!self) co_return;
    // Goes through Time, which updates the label and stops at 0. From 2.5 the label reads 2, 1, 0
    // and 0 again, so the effect lasts three ticks.
    self->Time(self->m_timer - 1.0f);
  }
  if (!self) co_return;
  // Reached when the time has run out or a wave end has zeroed it. Only the label and the handle
  // are cleared; the end sound belongs to Finish.
  self->ShowText("");
  self->m_countdownTimer = RoutineHandle();
}

void Powerup::ShowText(const std::string& text) {
  if (OnResourceText.SubscriberCount() > 0) OnResourceText.Raise(text);
}

// --- Activation ---------------------------------------------------------------------------------

Routine Powerup::iActivate() {
  Ref<Powerup> self(this);
  std::vector<int>& used = Scorecard::PowerupsUsed();
  const auto slot = static_cast<std::size_t>(m_type);
  // Counted before the first wait, so the use is on the score card even if the power-up goes
  // during the next frame.
  if (slot < used.size()) ++used[slot];
  if (OnActivated.SubscriberCount() > 0) OnActivated.Raise();
  PlayByName(m_startSound);
  // The level rises one frame late, so an effect that reads it in the starting frame is still
  // sized by the old level.
  co_await NextFrame();
  if (!self) co_return;
  self->Level(self->Level() + 1);
}

void Powerup::Finish() {
  ShowText("");
  PlayByName(m_endSound);
}

// Sets the field directly instead of calling Time, so the label stays until the countdown's next
// tick clears it.
void Powerup::WaveEndedHandler() { m_timer = 0.0f; }

// --- Component ----------------------------------------------------------------------------------

void Powerup::OnEnable() {
  // OnEnable can run many times. The flag keeps a single subscription, whose token OnDestroy needs
  // to remove it.
  if (m_subscribed) return;
  m_waveEndedToken = GameState::OnWaveEnded.Subscribe(*this, [this] { WaveEndedHandler(); });
  m_subscribed = true;
}

// The handler captures this object, so the subscription must not outlive it.
void Powerup::OnDestroy() {
  if (!m_subscribed) return;
  GameState::OnWaveEnded.Unsubscribe(m_waveEndedToken);
  m_subscribed = false;
}

void Powerup::RegisterType() {
  // Names and numbers are written out by hand and must stay equal to e_Type. A new kind needs an
  // entry here, one in c_TypeNames and a higher Count.
  TypeRegistry::RegisterEnum<e_Type>("Powerup.e_Type", {{"None", 0},
                                                        {"FlakAttack", 1},
                                                        {"WaterCooling", 2},
                                                        {"ExplosiveShells", 3},
                                                        {"Rockets", 4},
                                                        {"FighterSupport", 5},
                                                        {"RapidFire", 6},
                                                        {"ShieldBoost", 7},
                                                        {"Count", 8}});
  TypeRegistry::RegisterEnum<ZuveZazInput::e_Button>("ZuveZazInput.e_Button", {{"buttonX", 0},
                                                                               {"buttonY", 1},
                                                                               {"buttonA", 2},
                                                                               {"buttonB", 3},
                                                                               {"buttonC", 4},
                                                                               {"buttonD", 5},
                                                                               {"buttonE", 6},
                                                                               {"buttonF", 7},
                                                                               {"fire", 8},
                                                                               {"thumb1", 9},
                                                                               {"thumb2", 10},
                                                                               {"forward1", 11},
                                                                               {"forward2", 12},
                                                                               {"backward", 13},
                                                                               {"none", 14}});
  // The timer, the button reference and the countdown handle are left out, as they are running
  // state and not scene data.
  TypeRegistry::Register<Powerup>("Powerup")
      .Base<Component>()
      .Field("m_type", &Powerup::m_type)
      .Field("m_resource", &Powerup::m_resource)
      .Field("m_intialCount", &Powerup::m_intialCount)
      .Field("m_iconActive", &Powerup::m_iconActive)
      .Field("m_iconInactive", &Powerup::m_iconInactive)
      .Field("m_price", &Powerup::m_price)
      .Field("m_startSound", &Powerup::m_startSound)
      .Field("m_endSound", &Powerup::m_endSound)
      .Field("m_hotKey", &Powerup::m_hotKey)
      .Field("m_blasterButton", &Powerup::m_blasterButton);
}
