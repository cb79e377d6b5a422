// Player: the player's own aircraft in the game in progress — shields, war bonds earned and
// purchased, power-up stock and levels, rank, last completed wave, failed attempts, the main
// camera, the engine sound and the rocket spawn points.
//
// Nearly everything is static and acts on the single instance (see Instance). Shields fall only
// through DeductHealth, which is the one place where combat ends a game.
//
// Contents: instance · engines · plain properties · war bonds · tips · power-up stock ·
// shields · geometry · component.
#pragma once

#include <functional>
#include <vector>

#include "combat/Powerup.h"
#include "combat/Ranks.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class Player : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "Player";
  // The length of the stock, level and leftover arrays: one element per Powerup::e_Type.
  static constexpr int c_PowerupSlots = static_cast<int>(Powerup::e_Type::Count);

  // Target volume of the engine loop when the engines start (0.4 on Samsung home-button
  // devices, whose speaker distorts at the full level).
  static inline float EngineVolume = 0.75f;
  // The plane's speed, world units per second. The world scrolls past at this speed unless a
  // world scrolls at its own ground speed.
  static inline float Speed = 500.0f;

  // Raised whenever earned or purchased bonds are set (the bond counter listens).
  using WarBondsChanged = std::function<void()>;
  static inline engine::Event<> OnWarBondsChanged;

  // --- Instance -------------------------------------------------------------------------------
  // The cached instance; else the first Player of the loaded scenes; else a new object
  // "Player" with one. Cached; empty again once its object goes (and at quit).
  static Player* Instance();

  // --- Engines --------------------------------------------------------------------------------
  // Fades the engine loop (the audio source on the Player object) in to EngineVolume.
  static void StartEngines(float fadeInTime);
  // Fades the engine loop out over `fadeTime` seconds of game time.
  static void StopEngines(float fadeTime);

  // --- Plain properties -----------------------------------------------------------------------
  static int Health();  // shields left, 0..GameSettings::PlayerHP
  static void Health(int value);
  static int LastCompletedWave();  // saved with the game as "WaveNumber"
  static void LastCompletedWave(int value);
  static int FailedAttempts();  // shot down since the last survived wave
  static void FailedAttempts(int value);
  static const Ranks::Rank& Rank();
  static void Rank(const Ranks::Rank& value);
  static engine::Camera* Camera();  // the main world camera
  static void Camera(engine::Camera* value);
  // Uses in stock per Powerup::e_Type. Replaced whole by the game flows and the save file.
  static std::vector<int>& PowerupCounts();
  static void PowerupCounts(std::vector<int> value);
  // Level 0..9 per Powerup::e_Type; eight zeros are made on the first read when none is held.
  static std::vector<int>& PowerupLevels();
  static void PowerupLevels(std::vector<int> value);
  static std::vector<float>& PowerupLeftovers();
  static void PowerupLeftovers(std::vector<float> value);

  // --- War bonds ------------------------------------------------------------------------------
  static int CoinsEarned();
  // Ignored while no Player exists (a bond award must not make one); otherwise stores, raises
  // OnWarBondsChanged and saves the bonds.
  static void CoinsEarned(int value);
  static int CoinsPurchased();
  // Stores (making the Player if need be), raises OnWarBondsChanged and saves the bonds.
  static void CoinsPurchased(int value);
  // The balance: earned plus purchased.
  static int Coins();
  // Spends earned bonds first, then purchased ones. False, with nothing changed, when the
  // balance is short.
  static bool SpendCoins(int amount);

  // --- Tips -----------------------------------------------------------------------------------
  // The plain stored entry "TipNumber"; 1 when there is none.
  static int TipNum();
  static void TipNum(int value);

  // --- Power-up stock -------------------------------------------------------------------------
  static int PowerupCount(Powerup::e_Type type);
  // 0 for a type past the end of the level array.
  static int PowerupLevel(Powerup::e_Type type);
  // The level as 0..1 (level / 9).
  static float PowerupLevelValue(Powerup::e_Type type);
  static float PowerupLeftover(Powerup::e_Type type);
  // Adds `count` uses (0 or less adds nothing). With `save`, writes the stock (practice) or the
  // whole game (every other mode).
  static void AddPowerup(Powerup::e_Type type, int count, bool save);
  // The reward of a destroyed UFO or V2: a random unlocked kind other than fighter support.
  static void AwardRandomPowerup();
  // Puts the power-up buttons on the overlay for the start of a game or a wave.
  static void EquipPowerups();

  // --- Shields --------------------------------------------------------------------------------
  // One shield more, up to GameSettings::PlayerHP (at full shields nothing shows).
  static void AddHealth();
  // One shield less; at 0 the game is over. Nothing happens in god mode.
  static void DeductHealth();

  // --- Geometry -------------------------------------------------------------------------------
  // Width and height of the visible area at `distance` in front of the camera, world units.
  static engine::Vector2 ViewBoundsAtDistance(float distance);
  // 1 at the world origin, falling to 0 at `maxDistance` (GameSettings::MaxDistance by default).
  static float GetObjectDistanceScaleFactor(const engine::Vector3& pos, float maxDistance);
  static float GetObjectDistanceScaleFactor(const engine::Vector3& pos);

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  static void RegisterType();

  // Fields in the order the save file and the scene know them.
  int m_HP = 0;
  std::vector<int> m_powerups;
  std::vector<int> m_powerupLevels;
  std::vector<float> m_powerupLeftovers;
  Ranks::Rank m_rank;
  int m_lastCompletedWave = 0;
  int m_failedAttempts = 0;
  // The points the player's rockets leave from, in turn (scene data).
  std::vector<engine::Ref<engine::Transform>> m_rocketSpawnPoints;
  int m_coinsEarned = 0;
  int m_coinsPurchased = 0;
  engine::Ref<engine::Camera> m_camera;

 private:
  static inline engine::Ref<Player> instance;
};
