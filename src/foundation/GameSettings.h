// GameSettings: the settings store of the game — the user's settings (plain stored entries,
// loaded once at start-up), the mode of the game being set up or played, the tuning constants
// of combat and arcade waves, and the two storage settings every save file is written with.
//
// The per-wave rules read their values through the mode-dependent getters: the constant here
// in arcade games, the campaign table's value in every other mode.
//
// Contents: e_GameMode · instance · stored settings · mode flags · per-wave rules · scoring ·
// sensitivity · tuning constants · component.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceCount.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/storage/StorageResult.h"
#include "engine/storage/StorageSettings.h"
#include "foundation/Hardware.h"
#include "input/InputMode.h"
#include "online/Adverts.h"
#include "ui/HUD.h"

// The mode of a game. The value names form the save-file names ("SaveGame" + name).
enum class e_GameMode { Arcade = 0, Campaign = 1, Competitive = 2, Tutorial = 3, Blitz = 4, Practice = 5 };

class GameSettings : public engine::Component, public engine::InstanceCount<GameSettings> {
 public:
  // --- Instance -------------------------------------------------------------------------------
  // The cached instance; else the first GameSettings of the loaded scenes; else a new object
  // "GameSettings" with one.
  static GameSettings* Instance();
  // Existing() (from InstanceCount): GameSettings components in existence, live or not; code that
  // only reads a setting when there is one (smoke trails, every frame) skips the search while 0.

  // --- Stored settings ------------------------------------------------------------------------
  // Reads the stored entries (Volume, TouchSensitivity, ... ShowTips) into the instance. Each
  // entry is read on its own: one that is absent keeps its default, one that cannot be read
  // (wrong type, or a number outside its enumeration) keeps its default too and is logged, and
  // neither stops the entries after it.
  static void LoadSettings();
  // LoadSettings, unless the instance has loaded them already (the component's first frame
  // does; GameState's first frame makes sure of it before it reads them).
  static void EnsureSettingsLoaded();
  // Writes the settings that the settings screens change, all in one write: on failure none of
  // them is stored (every stored setting keeps its old value) and the failure is answered.
  static engine::StorageResult SaveSettings();

  // The volume at once, on the audio listener too (stored by the next SaveSettings).
  static void SetVolume(float volume);
  // The stored "Username", or "" when there is none.
  static std::string LoadUserName();
  static engine::StorageResult SaveUserName(const std::string& username);

  // --- Mode flags -----------------------------------------------------------------------------
  // Each tests GameMode; writing true selects that mode.
  static bool ArcadeMode();
  static void ArcadeMode(bool value);
  static bool CampaignMode();
  static void CampaignMode(bool value);
  // Also true in every mode in the tournament edition.
  static bool CompetitiveMode();
  static void CompetitiveMode(bool value);
  static bool BlitzMode();
  static void BlitzMode(bool value);
  static bool PracticeMode();
  static void PracticeMode(bool value);
  static bool TutorialMode();
  static void TutorialMode(bool value);
  static bool CompetitiveOrBlitzMode();
  // Wave numbers are shown: not competitive, blitz or practice.
  static bool ShowWaveMode();

  // --- Per-wave rules: the constant below in arcade games, the campaign value otherwise --------
  static float WaveMaxDifficulty();
  static int MaxPowerupSlots();
  static int AddPowerupEvery();
  static int WavesAddPlaneEveryWave();
  static int AddDronesPerWave();
  static int AddBombersPerWave();
  static float HealthIncreasePerWave();

  // --- Scoring: the match values in competitive and blitz games ------------------------------
  static int PointsPerHit();
  static int PointsPerCritHit();

  // --- Sensitivity and the other plain settings ------------------------------------------------
  // The touch, mouse or gyroscope sensitivity, by the input mode.
  static float Sensitivity();
  static void Sensitivity(float value);
  static float TouchSensitivity();
  static void TouchSensitivity(float value);
  static float MouseSensitivity();
  static void MouseSensitivity(float value);
  static float GyroSensitivity();
  static void GyroSensitivity(float value);
  static bool MouseButtonFires();
  static void MouseButtonFires(bool value);
  static bool InvertHor();
  static void InvertHor(bool value);
  static bool InvertVer();
  static void InvertVer(bool value);
  static int AimAssist();
  static bool GodMode();
  static void GodMode(bool value);
  static int Difficulty();
  static void Difficulty(int value);
  // The plane models of a practice game: the available ones minus those switched off; all the
  // fighters when every available one is switched off.
  static std::vector<std::string> PracticeModePlanes();

  // --- Tuning constants (class-wide) -----------------------------------------------------------
  static constexpr int MaxDifficulty = 4;

  static inline int PlayerHP = 5;  // shields at the start of a game
  static inline int maxPowerupSlots = 6;
  static inline float BulletSpeed = 3500.0f;           // units per second
  static inline float BulletMaxDrop = 0.0f;            // units; set at the first frame
  static inline int CriticalKillExplosionChance = 70;  // percent
  static inline int DeadHitExplosionChance = 3;        // percent
  static inline float MaxDistance = 5000.0f;           // units
  static inline float WeaveSpeedMin = 1.5f;
  static inline float WeaveSpeedMax = 5.0f;
  static inline float WaveStartIncreaseDifficulty = 1.0f;
  static inline float waveMaxDifficulty = 25.0f;
  static inline int NumPlanesInFirstWave = 3;
  static inline int AddPlanesPerWave = 1;
  static inline int wavesAddPlaneEveryWave = 8;
  static inline int MaxFightersPerWave = 15;
  static inline float healthIncreasePerWave = 0.25f;
  static inline int addDronesPerWave = 5;
  static inline int addBombersPerWave = 3;
  static inline int MaxDronesPerWave = 60;
  static inline int MaxBombersPerWave = 45;
  static inline engine::Vector2 MaxTimeBetweenPlanes{8.0f, 5.0f};  // seconds: first gap, last gap
  static inline engine::Vector2 MinTimeBetweenPlanes{6.0f, 4.0f};  // seconds
  static inline float MaxThrottleOffset = 2.0f;
  static inline float DamagedSpeedMultiplier = 0.66f;
  static inline int BonusLevelEvery = 4;
  static inline int addPowerupEvery = 2;
  static inline int SpecialTargetStartWave = 4;
  static inline int SpecialTargetValue = 100;
  static inline int WaveBonus = 10;
  static inline int WaveWipeBonus = 3;
  static inline engine::Vector2 MaxExplosionDebrisCount{3.0f, 5.0f};
  // Changed by power-ups while they run.
  static inline float gunHeatRateMult = 1.0f;
  static inline int bulletDamageMult = 1;
  static inline float fireRateMult = 1.0f;
  // Stored as "PlayMusic" and "ShowTips".
  static inline bool PlayMusic = true;
  static inline bool s_showTips = true;
  // The mode of the game being set up or played; the screens write it before they start one.
  static inline e_GameMode GameMode = e_GameMode::Arcade;
  // Every save file is written with one of these: games in progress, best scores and war bonds
  // encrypted, the tip number plain. Built by every new GameSettings.
  static inline engine::StorageSettings EncryptedSaveSettings;
  static inline engine::StorageSettings PlainSaveSettings;
  // What EncryptedSaveSettings will be, from the configuration alone (before any GameSettings
  // wakes: the start prepares the save files' key with it).
  static engine::StorageSettings EncryptedSettingsFromConfig();

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  static void RegisterType();

  // Set only at construction (or on the scene object).
  bool m_godMode = false;
  bool m_particlesEnabled = true;
  int m_startWaveOverride = 1;  // debug builds: a new game starts here when above 1
  bool m_enableSmoke = true;
  bool m_enableWaves = true;
  int m_pointsPerHit = 1;
  int m_pointsPerCritHit = 2;
  // The stored user settings.
  e_inputMode m_inputMode = e_inputMode::Touch;  // set by LoadSettings
  bool m_mouseButtonFires = true;
  float m_volume = 1.0f;           // master volume, 0..1
  float m_gyroSensitivity = 2.0f;  // not stored
  Adverts::e_showVideoAds m_showAds = Adverts::e_showVideoAds::Ask;
  Hardware::e_quality m_quality = Hardware::e_quality::medium;  // loaded only; the tier in use is Hardware's
  float m_touchSensitivity = 0.15f;
  float m_mouseSensitivity = 1.0f;
  HUD::e_FireButtons m_fireButtons = HUD::e_FireButtons::Both;
  HUD::e_PowerupButtonPosition m_powerupButtonPos = HUD::e_PowerupButtonPosition::Bottom;
  int m_aimAssist = 0;  // HUD::e_AimAssist
  bool m_invertHor = false;
  bool m_invertVer = false;
  float m_practicePlaneFreq = 10.0f;
  float m_practicePlaneSpeedMult = 1.0f;
  float m_practicePlaneArmorMult = 1.0f;
  std::vector<std::string> m_practiceSkipPlanes;
  int m_difficulty = 1;  // arcade difficulty, 1..MaxDifficulty; saved with a game, not here

 private:
  static void ResetClassValues();
  // The score server's key, which also encrypts the save files (from the game's configuration).
  static std::string SaveFilePassword();
  void LoadInto();

  bool m_settingsLoaded = false;

  static inline engine::Ref<GameSettings> instance;
  static inline bool s_clearRegistered = false;
};
