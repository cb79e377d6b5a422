/*
 * Keeps the player's state for a run (health, rank, coins, power-ups) in one Player component,
 * reached through static functions. They go through Plane(), which finds or creates that
 * component, so even a plain read may make it; StopEngines and the setter of CoinsEarned look
 * first and do nothing without one. Setting coins raises OnWarBondsChanged and then saves, while
 * AddPowerup saves only when asked. AddHealth and DeductHealth change health together with the
 * health bar and the input feedback, and the last shield lost ends the game.
 */
#include "combat/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/CameraShake.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Powerups.h"
#include "combat/Wave.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/storage/TaggedFile.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Hardware.h"
#include "foundation/Numbers.h"
#include "foundation/SaveGame.h"
#include "foundation/SingleInstance.h"
#include "foundation/SoundManager.h"
#include "input/ZuveZazInput.h"
#include "online/WarBonds.h"
#include "ui/HUD.h"
#include "ui/HealthBar.h"

using namespace engine;

namespace {

constexpr const char* c_TipNumberKey = "TipNumber";
constexpr int c_MaxPowerupLevel = 9;

// There is no null test, so the accessors built on this rely on Instance() to give back an object.
Player& Plane() { return *Player::Instance(); }

// The enum's value is the index into the stock, level and leftover arrays, so reordering the enum
// would hand existing entries to other kinds.
std::size_t Slot(Powerup::e_Type type) { return static_cast<std::size_t>(type); }

// Used for log texts. Without a default label a compiler can warn about a kind missing here; a
// number cast to the enum that matches no kind falls through to "None".
const char* TypeName(Powerup::e_Type type) {
  switch (type) {
    case Powerup::e_Type::None:
      return "None";
    case Powerup::e_Type::FlakAttack:
      return "FlakAttack";
    case Powerup::e_Type::WaterCooling:
      return "WaterCooling";
    case Powerup::e_Type::ExplosiveShells:
      return "ExplosiveShells";
    case Powerup::e_Type::Rockets:
      return "Rockets";
    case Powerup::e_Type::FighterSupport:
      return "FighterSupport";
    case Powerup::e_Type::RapidFire:
      return "RapidFire";
    case Powerup::e_Type::ShieldBoost:
      return "ShieldBoost";
    case Powerup::e_Type::Count:
      return "Count";
  }
  return "None";
}

// The stock is written with the game: on its own in practice games, the whole game otherwise.
// SaveGame logs a failed write; the stock in play stays as it is.
void SaveStock() {
  if (GameSettings::PracticeMode()) {
    SaveGame::SavePowerups();
  } else {
    SaveGame::Save();
  }
}

void RaiseWarBondsChanged() {
  if (Player::OnWarBondsChanged.SubscriberCount() > 0) Player::OnWarBondsChanged.Raise();
}

}  // namespace

// --- Instance ---------------------------------------------------------------------------------

Player* Player::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, false); }

void Player::Awake() {
  // The first live Player keeps the place: a second one does not take over, but a dead reference
  // is replaced. This comes first so that static accessors called during the rest of Awake find a
  // live instance.
  if (!instance.Get() || !SingleInstance::IsLive(instance.Get())) instance.Reset(this);
  GameObject* cameraObject = GameObject::Find("Main Camera");
  // "Camera" is the second choice of name. If neither object exists, or it has no camera
  // component, m_camera stays null.
  if (!cameraObject) cameraObject = GameObject::Find("Camera");
  m_camera.Reset(cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr);
  // Stock and leftovers start from zero, whatever they held before. The levels are not touched
  // here; PowerupLevels sizes them on first use, so levels already set survive.
  m_powerups.assign(c_PowerupSlots, 0);
  m_powerupLeftovers.assign(c_PowerupSlots, 0.0f);
  WarBonds::Load();
  WarBonds::CollectLegacyBonds();
  // StartEngines reads this volume on each call, so the lower value applies to fades started from
  // now on.
  if (Hardware::SamsungHomeButton()) EngineVolume = 0.4f;
}

// --- Engines ----------------------------------------------------------------------------------

void Player::StartEngines(float fadeInTime) {
  SoundManager::FadeInSound(Plane().GetComponent<AudioSource>(), fadeInTime, EngineVolume);
}

void Player::StopEngines(float fadeTime) {
  // The quit flow stops the engines whether or not a plane was ever made; making one just to
  // fade a sound that never played would be pointless.
  Player* plane = SingleInstance::Find(instance);
  if (!plane) return;
  if (AudioSource* source = plane->GetComponent<AudioSource>()) SoundManager::FadeOutSound(source, fadeTime);
}

// --- Plain properties -------------------------------------------------------------------------

int Player::Health() { return Plane().m_HP; }
// Writes the bare value, without a limit and without touching the health bar; AddHealth and
// DeductHealth take care of both.
void Player::Health(int value) { Plane().m_HP = value; }
int Player::LastCompletedWave() { return Plane().m_lastCompletedWave; }
void Player::LastCompletedWave(int value) { Plane().m_lastCompletedWave = value; }
int Player::FailedAttempts() { return Plane().m_failedAttempts; }
void Player::FailedAttempts(int value) { Plane().m_failedAttempts = value; }
const Ranks::Rank& Player::Rank() { return Plane().m_rank; }
void Player::Rank(const Ranks::Rank& value) { Plane().m_rank = value; }
engine::Camera* Player::Camera() { return Plane().m_camera.Get(); }
void Player::Camera(engine::Camera* value) { Plane().m_camera.Reset(value); }

// Hands out the live array, so a caller's changes take effect at once. Its size can differ from
// c_PowerupSlots once the setter has replaced it, which is why the readers by type check their
// index.
std::vector<int>& Player::PowerupCounts() { return Plane().m_powerups; }
void Player::PowerupCounts(std::vector<int> value) { Plane().m_powerups = std::move(value); }

std::vector<int>& Player::PowerupLevels() {
  Player& plane = Plane();
  // Only an empty array is filled. A short one is left alone, and PowerupLevel reads 0 for the
  // kinds it lacks.
  if (plane.m_powerupLevels.empty()) plane.m_powerupLevels.assign(c_PowerupSlots, 0);
  return plane.m_powerupLevels;
}
void Player::PowerupLevels(std::vector<int> value) { Plane().m_powerupLevels = std::move(value); }

std::vector<float>& Player::PowerupLeftovers() { return Plane().m_powerupLeftovers; }
void Player::PowerupLeftovers(std::vector<float> value) { Plane().m_powerupLeftovers = std::move(value); }

// --- War bonds --------------------------------------------------------------------------------

int Player::CoinsEarned() { return Plane().m_coinsEarned; }

void Player::CoinsEarned(int value) {
  Player* plane = instance.Get();
  if (!plane || !SingleInstance::IsLive(plane)) return;
  // The value is stored before the event, so listeners already read the new sum, and the save
  // follows once they have run.
  plane->m_coinsEarned = value;
  RaiseWarBondsChanged();
  WarBonds::Save();
}

int Player::CoinsPurchased() { return Plane().m_coinsPurchased; }

void Player::CoinsPurchased(int value) {
  Plane().m_coinsPurchased = value;
  RaiseWarBondsChanged();
  WarBonds::Save();
}

int Player::Coins() { return CoinsEarned() + CoinsPurchased(); }

// Takes earned coins first and purchased ones for the rest. With 30 earned, 50 purchased and a
// price of 45, the difference is -15, leaving 0 earned and 35 purchased. If both together fall
// short, nothing changes and the result is false.
bool Player::SpendCoins(int amount) {
  if (Coins() < amount) return false;
  const int earned = CoinsEarned();
  const int purchased = CoinsPurchased();
  const int difference = earned - amount;
  CoinsEarned(difference);
  if (difference < 0) {
    CoinsEarned(0);
    CoinsPurchased(purchased - std::abs(difference));
  }
  return true;
}

// --- Tips -------------------------------------------------------------------------------------

int Player::TipNum() { return TaggedFile::LoadEntry<int>(c_TipNumberKey, GameSettings::PlainSaveSettings).value_or(1); }

// The number is not cached: the getter loads it on each call and gives 1 when there is none to
// load. A failed write is only logged.
void Player::TipNum(int value) {
  StorageResult saved = TaggedFile::SaveEntry(c_TipNumberKey, value, GameSettings::PlainSaveSettings);
  if (!saved) GUIDebug::LogError("The tip number could not be saved: {0}", {saved.message});
}

// --- Power-up stock ---------------------------------------------------------------------------

int Player::PowerupCount(Powerup::e_Type type) {
  const std::vector<int>& counts = PowerupCounts();
  // A stock replaced by a short array (a damaged save) reads 0 rather than past its end.
  return Slot(type) < counts.size() ? counts[Slot(type)] : 0;
}

int Player::PowerupLevel(Powerup::e_Type type) {
  const std::vector<int>& levels = PowerupLevels();
  return Slot(type) < levels.size() ? levels[Slot(type)] : 0;
}

// The level as a share of the highest one: level 3 gives about 0.33 and level 9 gives 1. Levels
// beyond either end are held at 0 or 1.
float Player::PowerupLevelValue(Powerup::e_Type type) {
  return std::clamp(static_cast<float>(PowerupLevel(type)) / static_cast<float>(c_MaxPowerupLevel), 0.0f, 1.0f);
}

float Player::PowerupLeftover(Powerup::e_Type type) {
  const std::vector<float>& leftovers = PowerupLeftovers();
  return Slot(type) < leftovers.size() ? leftovers[Slot(type)] : 0.0f;
}

// Adds to the stock without an upper limit. A count of zero or less leaves the stock alone but
// still saves when `save` is set.
void Player::AddPowerup(Powerup::e_Type type, int count, bool save) {
  std::vector<int>& counts = PowerupCounts();
  if (count > 0) {
    // Grow a short stock instead of writing past its end; the missing kinds hold none.
    if (Slot(type) >= counts.size()) counts.resize(std::max<std::size_t>(Slot(type) + 1, c_PowerupSlots), 0);
    counts[Slot(type)] += count;
  }
  if (save) SaveStock();
}

// Awards nothing when the wave has no slots. The drawn number is cast straight to the enum, so the
// enum's order decides which kinds a low slot count can yield.
void Player::AwardRandomPowerup() {
  const int slots = Wave::GetPowerupCount(EnemyPlaneMgr::WaveNumber());
  if (slots <= 0) return;
  const int drawn = Numbers::RandomNumber(1, slots, static_cast<int>(Powerup::e_Type::FighterSupport));
  const auto type = static_cast<Powerup::e_Type>(drawn);
  GUIDebug::Log("Awarding powerup #{0}: {1}", {drawn, TypeName(type)});
  Powerup* entry = Powerups::GetPowerup(type);
  if (!entry) {
    GUIDebug::LogWarning("The power-up catalogue has no {0}; nothing awarded", {TypeName(type)});
    return;
  }
  // The catalogue entry decides how many are given. Nothing is saved here, so the award stays in
  // memory until a later save; the buttons are refreshed after the stock has changed.
  AddPowerup(entry->m_type, entry->m_intialCount, false);
  HUD::UpdatePowerupButtonCounts();
}

// Buttons are removed first, so repeated calls do not pile them up.
void Player::EquipPowerups() {
  HUD::RemoveAllPowerupButtons();
  int buttons = 0;
  if (GameSettings::CompetitiveOrBlitzMode() || GameSettings::PracticeMode()) {
    // A catalogue of 8 entries gives buttons 0 to 6. An empty one gives -1, and the loop below
    // does not run.
    buttons = static_cast<int>(Powerups::powerups().size()) - 1;
  } else {
    // The same count limits the draw in AwardRandomPowerup.
    buttons = Wave::GetPowerupCount(EnemyPlaneMgr::WaveNumber());
  }
  for (int index = 0; index < buttons; ++index) HUD::AddPowerupButton(index, true);
}

// --- Shields ----------------------------------------------------------------------------------

void Player::AddHealth() {
  const int shields = Health() + 1;
  // At the limit the function returns before HealthBar::Add, so the bar gets no mark without a
  // shield behind it. With a limit of 3 and health 3, `shields` is 4 and health stays 3.
  if (shields > GameSettings::PlayerHP) {
    Health(GameSettings::PlayerHP);
    return;
  }
  Health(shields);
  HealthBar::Add();
  ZuveZazInput::Heal(2.0f);
}

void Player::DeductHealth() {
  // God mode skips the whole hit, the camera shake and the input feedback included.
  if (GameSettings::GodMode()) return;
  Health(Health() - 1);
  HealthBar::Remove();
  // Clamping before the test for zero means a negative value cannot slip past the end of the game.
  if (Health() < 0) Health(0);
  if (Health() == 0) {
    // The state changes before the attempt is counted, so code reacting at once to the change
    // still reads the earlier number of attempts.
    GameState::State(e_GameState::GameOver);
    FailedAttempts(FailedAttempts() + 1);
  }
  CameraShake::ShakeCamera();
  ZuveZazInput::TakeDamage(2.0f);
}

// --- Geometry ---------------------------------------------------------------------------------

Vector2 Player::ViewBoundsAtDistance(float distance) {
  // The bounds grow in proportion to the distance: 147 by 82 at 100, and 73.5 by 41 at 50.
  return Vector2(distance / 100.0f * 147.0f, distance / 100.0f * 82.0f);
}

float Player::GetObjectDistanceScaleFactor(const Vector3& pos, float maxDistance) {
  // Measures from the origin, not from the player's object: 1 at the origin, 0.75 at a quarter of
  // maxDistance, 0 at maxDistance and negative beyond. maxDistance must not be zero.
  return 1.0f - pos.Magnitude() / maxDistance;
}

float Player::GetObjectDistanceScaleFactor(const Vector3& pos) {
  return GetObjectDistanceScaleFactor(pos, GameSettings::MaxDistance);
}

// --- Registration -----------------------------------------------------------------------------

void Player::RegisterType() {
  // The field names are separate strings, so renaming a member does not change the name it is
  // registered under.
  TypeRegistry::Register<Player>("Player")
      .Base<Component>()
      .Field("m_HP", &Player::m_HP)
      .Field("m_powerups", &Player::m_powerups)
      .Field("m_powerupLevels", &Player::m_powerupLevels)
      .Field("m_powerupLeftovers", &Player::m_powerupLeftovers)
      .Field("m_lastCompletedWave", &Player::m_lastCompletedWave)
      .Field("m_failedAttempts", &Player::m_failedAttempts)
      .Field("m_rocketSpawnPoints", &Player::m_rocketSpawnPoints)
      .Field("m_coinsEarned", &Player::m_coinsEarned)
      .Field("m_coinsPurchased", &Player::m_coinsPurchased)
      .Field("m_camera", &Player::m_camera);
}
