/*
 * Keeps the user's settings in one shared component and moves them to and from the plain store,
 * while the game mode and combat tuning live in class-wide values. Loading pulls entries through a
 * small reader that checks type and range and counts the results; saving gathers fields into one
 * batch under the same keys. Static getters and setters go through the instance and answer a fixed
 * fallback without one. Mode tests compare the shared GameMode and decide which per-wave and
 * scoring numbers are answered. Waking builds the storage settings and registers the clean-up at
 * quit; the first frame then loads the stored entries unless that has been done.
 */
#include "foundation/GameSettings.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "combat/Bullet.h"
#include "combat/Campaign.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Practice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Config.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/SingleInstance.h"

namespace {

constexpr std::string_view c_ObjectName = "GameSettings";

// These two serve both the loader and the getters that find no instance. They equal the initial
// values of the matching fields in the header, so change them together.
constexpr float c_DefaultTouchSensitivity = 0.15f;
constexpr float c_DefaultMouseSensitivity = 1.0f;

// Reads the stored settings one entry at a time: an entry that is absent leaves its field
// alone; one that is there but cannot be read (another type, a number outside its enumeration)
// is logged and leaves its field alone too. Either way the next entry is read as usual.
class SettingsReader {
 public:
  // Holds a reference, not a copy, so the store must outlive the reader; LoadInto keeps the reader
  // as a local.
  explicit SettingsReader(const engine::PlainStore& store) : m_store(store) {}

  // False when the entry is absent or unreadable.
  bool Float(std::string_view key, float& out) { return Count(Take(key, m_store.GetFloat(key), out)); }
  bool Bool(std::string_view key, bool& out) { return Count(Take(key, m_store.GetBool(key), out)); }
  bool StringList(std::string_view key, std::vector<std::string>& out) {
    return Count(Take(key, m_store.GetStringList(key), out));
  }
  // A whole number that must be one of the values first..last of an enumeration.
  template <typename E>
  bool Enum(std::string_view key, E first, E last, E& out) {
    // Read into a plain int first, so that out is touched only after the range test.
    int value = 0;
    if (!Take(key, m_store.GetInt(key), value)) return false;
    // Both ends are inclusive. With InputMode running from Gyro (0) to Blaster (3), a stored 7 is
    // counted as unreadable and the answer is false, which sends LoadInto to the device's default
    // mode.
    if (value < static_cast<int>(first) || value > static_cast<int>(last)) {
      Unreadable(key, "is not one of its choices");
      return false;
    }
    out = static_cast<E>(value);
    // Counted only here, after the range test, so a number outside the range is never counted as
    // both read and unreadable.
    return Count(true);
  }

  int Read() const { return m_read; }
  int Unreadable() const { return m_unreadable; }

 private:
  // Tells an absent entry from a bad one. It does not count successes itself, because Enum still
  // has a test to make after it.
  template <typename T>
  bool Take(std::string_view key, std::optional<T> value, T& out) {
    // Absence is tested before the value, so a first launch with nothing stored gives no warnings
    // and an unreadable count of 0.
    if (!m_store.Has(key)) return false;
    if (!value) {
      Unreadable(key, "cannot be read");
      return false;
    }
    out = std::move(*value);
    return true;
  }
  bool Count(bool read) {
    if (read) ++m_read;
    return read;
  }
  // Shares its name with the public count; the arguments choose this one, which adds to the count
  // and logs the reason.
  void Unreadable(std::string_view key, std::string_view why) {
    ++m_unreadable;
    engine::Log::Warning(std::string("Settings: the stored \"") + std::string(key) + "\" " + std::string(why) +
                         "; it keeps its default");
  }

  const engine::PlainStore& m_store;
  int m_read = 0;
  int m_unreadable = 0;
};

// Gives the mode's registered name for the log, or its number as text when the enumeration or the
// value is not registered: Mouse reads "Mouse" after RegisterType has run and "2" before.
std::string InputModeName(e_inputMode mode) {
  const engine::EnumInfo* info = engine::TypeRegistry::FindEnum<e_inputMode>();
  const std::string* name = info ? info->NameOf(static_cast<int>(mode)) : nullptr;
  return name ? *name : std::to_string(static_cast<int>(mode));
}

}  // namespace

// --- Instance -----------------------------------------------------------------------------------

GameSettings* GameSettings::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, false); }

// --- Stored settings ----------------------------------------------------------------------------

void GameSettings::LoadSettings() {
  // Reads the store again on every call, even after an earlier load; EnsureSettingsLoaded is the
  // one that loads once.
  if (GameSettings* settings = Instance()) settings->LoadInto();
}

void GameSettings::EnsureSettingsLoaded() {
  GameSettings* settings = Instance();
  if (settings && !settings->m_settingsLoaded) settings->LoadInto();
}

void GameSettings::LoadInto() {
  // Set before the reading starts, so a call to EnsureSettingsLoaded made during the load does not
  // start a second one. It stays true even when entries turn out unreadable.
  m_settingsLoaded = true;
  SettingsReader read(engine::PlainStore::Instance());

  float volume = m_volume;
  // Absent: the listener keeps whatever volume it has.
  if (read.Float("Volume", volume)) SetVolume(volume);

  // The default goes in first, so an absent or unreadable entry gives 0.15 whatever the field held
  // before. Most other entries leave their field as it was.
  m_touchSensitivity = c_DefaultTouchSensitivity;
  read.Float("TouchSensitivity", m_touchSensitivity);
  // Zero and negative values are refused too: a stored -0.2 is read successfully, then replaced by
  // 0.15.
  if (m_touchSensitivity <= 0.0f) m_touchSensitivity = c_DefaultTouchSensitivity;

  m_mouseSensitivity = c_DefaultMouseSensitivity;
  read.Float("MouseSensitivity", m_mouseSensitivity);
  if (m_mouseSensitivity <= 0.0f) m_mouseSensitivity = c_DefaultMouseSensitivity;

  read.Bool("InvertHor", m_invertHor);
  read.Bool("InvertVer", m_invertVer);
  read.Enum("ShowAds", Adverts::e_showVideoAds::Yes, Adverts::e_showVideoAds::Ask, m_showAds);
  // Without a readable stored mode the device decides; the next SaveSettings stores it.
  if (!read.Enum("InputMode", e_inputMode::Gyro, e_inputMode::Blaster, m_inputMode)) {
    m_inputMode = InputMode::DefaultInputMode();
  }
  read.Bool("MouseButtonFires", m_mouseButtonFires);
  // PlayMusic, like s_showTips below, is class-wide, so loading changes it for the whole game and
  // not just for this object.
  read.Bool("PlayMusic", PlayMusic);
  // Count marks the number of choices and is not one.
  read.Enum("FireButtons", HUD::e_FireButtons::Both, HUD::e_FireButtons::None, m_fireButtons);
  read.Enum("PowerupButtons", HUD::e_PowerupButtonPosition::Bottom, HUD::e_PowerupButtonPosition::Right,
            m_powerupButtonPos);
  // The field is an int while the reader wants the enumeration, hence the detour through a local.
  // It is copied back only on success, so a refused entry leaves the field untouched.
  HUD::e_AimAssist aimAssist = static_cast<HUD::e_AimAssist>(m_aimAssist);
  if (read.Enum("AimAssistMode", HUD::e_AimAssist::FirstWaves, HUD::e_AimAssist::Off, aimAssist)) {
    m_aimAssist = static_cast<int>(aimAssist);
  }
  // Quality and the four Practice entries are read here, but SaveSettings does not write them.
  read.Enum("Quality", Hardware::e_quality::low, Hardware::e_quality::high, m_quality);
  read.Float("PracticePlaneFreq", m_practicePlaneFreq);
  read.Float("PracticePlaneSpeed", m_practicePlaneSpeedMult);
  read.Float("PracticePlaneArmor", m_practicePlaneArmorMult);
  read.StringList("PracticeSkipPlanes", m_practiceSkipPlanes);
  read.Bool("ShowTips", s_showTips);

  // 18 entries are asked for, and those in neither count were absent. An empty store logs 0
  // stored, 0 unreadable and the device's default mode.
  GUIDebug::Log("Settings loaded: {0} stored, {1} unreadable; input mode {2}",
                {read.Read(), read.Unreadable(), InputModeName(m_inputMode)});
}

engine::StorageResult GameSettings::SaveSettings() {
  GameSettings* settings = Instance();
  if (!settings) return engine::StorageResult::Failure("Settings: no GameSettings to save");
  const GameSettings& s = *settings;
  // One write for the whole set: a kill or a full disk mid-save leaves the old settings or the
  // new ones, never half of each, and a save costs one rewrite of the file, not one per entry.
  engine::PlainStore::Batch batch = engine::PlainStore::Instance().Begin();
  // The keys must match those in LoadInto letter for letter. Enumerations are stored as their
  // numbers, so renumbering one changes what settings already on disk mean.
  batch.SetFloat("Volume", s.m_volume)
      .SetFloat("TouchSensitivity", s.m_touchSensitivity)
      .SetFloat("MouseSensitivity", s.m_mouseSensitivity)
      .SetInt("ShowAds", static_cast<int>(s.m_showAds))
      .SetInt("InputMode", static_cast<int>(s.m_inputMode))
      .SetBool("MouseButtonFires", s.m_mouseButtonFires)
      .SetBool("InvertHor", s.m_invertHor)
      .SetBool("InvertVer", s.m_invertVer)
      .SetBool("PlayMusic", PlayMusic)
      .SetInt("FireButtons", static_cast<int>(s.m_fireButtons))
      .SetInt("PowerupButtons", static_cast<int>(s.m_powerupButtonPos))
      .SetInt("AimAssistMode", s.m_aimAssist)
      .SetBool("ShowTips", s_showTips);
  // Nothing is handed to the store's file before this call; its result goes straight to the
  // caller, who has to look at it to learn of a failure.
  return batch.Commit();
}

void GameSettings::SetVolume(float volume) {
  if (GameSettings* settings = Instance()) settings->m_volume = volume;
  // Outside the test on purpose of order: the listener gets the volume even when there is no
  // instance to remember it.
  engine::AudioListener::SetVolume(volume);
}

std::string GameSettings::LoadUserName() { return engine::PlainStore::Instance().GetString("Username").value_or(""); }

// Written at once as its own entry, apart from the batch in SaveSettings, so changing the name
// does not store pending settings.
engine::StorageResult GameSettings::SaveUserName(const std::string& username) {
  return engine::PlainStore::Instance().SetString("Username", username);
}

// --- Mode flags ---------------------------------------------------------------------------------

bool GameSettings::ArcadeMode() { return GameMode == e_GameMode::Arcade; }
// Writing false does nothing, here and in the other mode setters: ArcadeMode(false) leaves the
// game in arcade. To leave a mode, select another one.
void GameSettings::ArcadeMode(bool value) {
  if (value) GameMode = e_GameMode::Arcade;
}
bool GameSettings::CampaignMode() { return GameMode == e_GameMode::Campaign; }
void GameSettings::CampaignMode(bool value) {
  if (value) GameMode = e_GameMode::Campaign;
}
// In the tournament edition this is true alongside another mode's test, so the mode tests do not
// exclude each other and the order in which callers ask them matters.
bool GameSettings::CompetitiveMode() { return GameMode == e_GameMode::Competitive || BuildInfo::VazuvaSKU(); }
void GameSettings::CompetitiveMode(bool value) {
  if (value) GameMode = e_GameMode::Competitive;
}
bool GameSettings::BlitzMode() { return GameMode == e_GameMode::Blitz; }
void GameSettings::BlitzMode(bool value) {
  if (value) GameMode = e_GameMode::Blitz;
}
bool GameSettings::PracticeMode() { return GameMode == e_GameMode::Practice; }
void GameSettings::PracticeMode(bool value) {
  if (value) GameMode = e_GameMode::Practice;
}
bool GameSettings::TutorialMode() { return GameMode == e_GameMode::Tutorial; }
void GameSettings::TutorialMode(bool value) {
  if (value) GameMode = e_GameMode::Tutorial;
}
bool GameSettings::CompetitiveOrBlitzMode() { return CompetitiveMode() || BlitzMode(); }
// Leaves arcade, campaign and tutorial games. In the tournament edition CompetitiveMode is true
// throughout, so this is false in every mode.
bool GameSettings::ShowWaveMode() { return !CompetitiveMode() && !BlitzMode() && !PracticeMode(); }

// --- Per-wave rules -----------------------------------------------------------------------------

float GameSettings::WaveMaxDifficulty() { return ArcadeMode() ? waveMaxDifficulty : Campaign::waveMaxDifficulty; }
// ArcadeMode looks at GameMode alone. With GameMode at Arcade in the tournament edition, this
// still answers the arcade value (6 unless changed), while PointsPerHit takes the competitive
// value.
int GameSettings::MaxPowerupSlots() { return ArcadeMode() ? maxPowerupSlots : Campaign::maxPowerupSlots; }
int GameSettings::AddPowerupEvery() { return ArcadeMode() ? addPowerupEvery : Campaign::addPowerupEvery; }
int GameSettings::WavesAddPlaneEveryWave() {
  return ArcadeMode() ? wavesAddPlaneEveryWave : Campaign::wavesAddPlaneEveryWave;
}
int GameSettings::AddDronesPerWave() { return ArcadeMode() ? addDronesPerWave : Campaign::addDronesPerWave; }
int GameSettings::AddBombersPerWave() { return ArcadeMode() ? addBombersPerWave : Campaign::addBombersPerWave; }
float GameSettings::HealthIncreasePerWave() {
  return ArcadeMode() ? healthIncreasePerWave : Campaign::healthIncreasePerWave;
}

// --- Scoring ------------------------------------------------------------------------------------

int GameSettings::PointsPerHit() {
  // Asked before the instance is looked up, so match games ignore the scene object's
  // m_pointsPerHit.
  if (CompetitiveOrBlitzMode()) return Competitive::PointsPerHit();
  GameSettings* settings = Instance();
  return settings ? settings->m_pointsPerHit : 1;
}

int GameSettings::PointsPerCritHit() {
  if (CompetitiveOrBlitzMode()) return Competitive::PointsPerCritHit();
  GameSettings* settings = Instance();
  return settings ? settings->m_pointsPerCritHit : 2;
}

// --- Sensitivity and the other plain settings ---------------------------------------------------
// The input mode lives here (InputMode reads and writes m_inputMode), so the sensitivity asks
// the field itself.

float GameSettings::Sensitivity() {
  GameSettings* s = Instance();
  if (!s) return 1.0f;
  // Gyro and Blaster both fall to the default case and share the gyroscope value. The setter below
  // must keep the same mapping, or a value written would not be the one read back.
  switch (s->m_inputMode) {
    case e_inputMode::Touch:
      return s->m_touchSensitivity;
    case e_inputMode::Mouse:
      return s->m_mouseSensitivity;
    default:
      return s->m_gyroSensitivity;
  }
}

void GameSettings::Sensitivity(float value) {
  GameSettings* s = Instance();
  if (!s) return;
  switch (s->m_inputMode) {
    case e_inputMode::Touch:
      s->m_touchSensitivity = value;
      break;
    case e_inputMode::Mouse:
      s->m_mouseSensitivity = value;
      break;
    default:
      // This value is not among the entries SaveSettings writes, so it lasts only as long as the
      // instance, unlike the touch and mouse values.
      s->m_gyroSensitivity = value;
      break;
  }
}

namespace {
// Reads or writes one field of the instance; reads answer `fallback` without one.
template <typename T>
T Get(T GameSettings::*field, T fallback) {
  // The instance is looked up on each call and not kept, so no pointer is held across a scene
  // change.
  GameSettings* settings = GameSettings::Instance();
  return settings ? settings->*field : fallback;
}
template <typename T>
void Put(T GameSettings::*field, T value) {
  if (GameSettings* settings = GameSettings::Instance()) settings->*field = value;
}
}  // namespace

// Each fallback in this group repeats the field's initial value in the header, so a caller without
// an instance sees what a fresh one would hold. Change both together.
float GameSettings::TouchSensitivity() { return Get(&GameSettings::m_touchSensitivity, c_DefaultTouchSensitivity); }
void GameSettings::TouchSensitivity(float value) { Put(&GameSettings::m_touchSensitivity, value); }
float GameSettings::MouseSensitivity() { return Get(&GameSettings::m_mouseSensitivity, c_DefaultMouseSensitivity); }
void GameSettings::MouseSensitivity(float value) { Put(&GameSettings::m_mouseSensitivity, value); }
float GameSettings::GyroSensitivity() { return Get(&GameSettings::m_gyroSensitivity, 2.0f); }
void GameSettings::GyroSensitivity(float value) { Put(&GameSettings::m_gyroSensitivity, value); }
bool GameSettings::MouseButtonFires() { return Get(&GameSettings::m_mouseButtonFires, true); }
void GameSettings::MouseButtonFires(bool value) { Put(&GameSettings::m_mouseButtonFires, value); }
bool GameSettings::InvertHor() { return Get(&GameSettings::m_invertHor, false); }
void GameSettings::InvertHor(bool value) { Put(&GameSettings::m_invertHor, value); }
bool GameSettings::InvertVer() { return Get(&GameSettings::m_invertVer, false); }
void GameSettings::InvertVer(bool value) { Put(&GameSettings::m_invertVer, value); }
int GameSettings::AimAssist() { return Get(&GameSettings::m_aimAssist, 0); }
bool GameSettings::GodMode() { return Get(&GameSettings::m_godMode, false); }
void GameSettings::GodMode(bool value) { Put(&GameSettings::m_godMode, value); }
int GameSettings::Difficulty() { return Get(&GameSettings::m_difficulty, 1); }
void GameSettings::Difficulty(int value) { Put(&GameSettings::m_difficulty, value); }

std::vector<std::string> GameSettings::PracticeModePlanes() {
  // The empty braces take no part in deducing T, which comes from the field, so the fallback is an
  // empty list. The result is a copy, and the stored choice is not altered below.
  const std::vector<std::string> skip = Get(&GameSettings::m_practiceSkipPlanes, {});
  std::vector<std::string> available = Practice::AvailablePrefabNames();
  // Every plane switched off would leave nothing to fly against.
  if (skip.size() >= available.size()) return EnemyPlaneMgr::FighterPrefabNames();
  // Drops the switched-off names and keeps the order of the rest: from A, B, C with B skipped, A
  // and C remain.
  std::erase_if(available,
                [&](const std::string& name) { return std::find(skip.begin(), skip.end(), name) != skip.end(); });
  return available;
}

// --- Component ----------------------------------------------------------------------------------

void GameSettings::Awake() {
  // Registers the clean-up once, however many GameSettings wake; ResetClassValues clears the flag
  // again.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&GameSettings::ResetClassValues);
  }
  SingleInstance::KeepFirst(*this, instance);
  // Needs the configuration's key to be readable by now. Code that needs the same settings earlier
  // calls EncryptedSettingsFromConfig.
  EncryptedSaveSettings = engine::StorageSettings::Encrypted(SaveFilePassword());
  PlainSaveSettings = engine::StorageSettings::Plain();
}

void GameSettings::Start() {
  // A second GameSettings stops here, so it neither triggers a load nor sets the bullet drop.
  if (instance.Get() != this) return;
  EnsureSettingsLoaded();
  // Until this first frame BulletMaxDrop is 0, so code that runs earlier must not rely on it.
  BulletMaxDrop = Bullet::MaxDrop();
}

std::string GameSettings::SaveFilePassword() { return engine::Config::Get("ScoreServerKey"); }

// Goes through the same password function as Awake, so both build their settings from one key.
engine::StorageSettings GameSettings::EncryptedSettingsFromConfig() {
  return engine::StorageSettings::Encrypted(SaveFilePassword());
}

void GameSettings::RegisterType() {
  // The stored settings' enumerations, by name for data files and the debug overlay (their
  // classes register them again as they arrive, which is harmless).
  engine::TypeRegistry::RegisterEnum<e_inputMode>("e_inputMode",
                                                  {{"Gyro", 0}, {"Touch", 1}, {"Mouse", 2}, {"Blaster", 3}});
  // Count is registered as a name, but LoadInto ends its range at None, so a stored 4 is refused.
  engine::TypeRegistry::RegisterEnum<HUD::e_FireButtons>(
      "e_FireButtons", {{"Both", 0}, {"Left", 1}, {"Right", 2}, {"None", 3}, {"Count", 4}});
  engine::TypeRegistry::RegisterEnum<HUD::e_PowerupButtonPosition>(
      "e_PowerupButtonPosition", {{"Bottom", 0}, {"Side", 1}, {"Left", 2}, {"Right", 3}});
  engine::TypeRegistry::RegisterEnum<HUD::e_AimAssist>("e_AimAssist", {{"FirstWaves", 0}, {"Always", 1}, {"Off", 2}});
  engine::TypeRegistry::RegisterEnum<Adverts::e_showVideoAds>("e_showVideoAds", {{"Yes", 0}, {"No", 1}, {"Ask", 2}});
  engine::TypeRegistry::RegisterEnum<e_GameMode>(
      "e_GameMode",
      {{"Arcade", 0}, {"Campaign", 1}, {"Competitive", 2}, {"Tutorial", 3}, {"Blitz", 4}, {"Practice", 5}});
  // Of the sensitivities only the gyroscope's is listed, so a scene object can set it, whereas
  // touch and mouse come from the store.
  engine::TypeRegistry::Register<GameSettings>("GameSettings")
      .Base<engine::Component>()
      .Field("m_godMode", &GameSettings::m_godMode)
      .Field("m_particlesEnabled", &GameSettings::m_particlesEnabled)
      .Field("m_startWaveOverride", &GameSettings::m_startWaveOverride)
      .Field("m_enableSmoke", &GameSettings::m_enableSmoke)
      .Field("m_enableWaves", &GameSettings::m_enableWaves)
      .Field("m_pointsPerHit", &GameSettings::m_pointsPerHit)
      .Field("m_pointsPerCritHit", &GameSettings::m_pointsPerCritHit)
      .Field("m_gyroSensitivity", &GameSettings::m_gyroSensitivity);
}

// What the game changes at run time goes back to its class value when the program quits, as a
// new launch would find it.
void GameSettings::ResetClassValues() {
  // A class-wide value that starts to change during play needs a line in this method, or it keeps
  // its last value past the reset.
  instance.Reset();
  GameMode = e_GameMode::Arcade;
  PlayMusic = true;
  s_showTips = true;
  BulletMaxDrop = 0.0f;
  // These three are changed by power-ups while they run; going back to 1 keeps one that was active
  // at quit from carrying over.
  gunHeatRateMult = 1.0f;
  bulletDamageMult = 1;
  fireRateMult = 1.0f;
  EncryptedSaveSettings = {};
  PlainSaveSettings = {};
  // Lets the next GameSettings to wake register this method again.
  s_clearRegistered = false;
}
