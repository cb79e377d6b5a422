// Powerups: the catalogue of power-ups on the scene object "Powerups", in scene order (which
// decides the unlocks of the waves, the overlay's buttons and the shop's tiles), its lookups, the
// running of a use and the reset of the combat multipliers.
//
//   if (Powerups::TakeUse(powerup->m_type)) button->StartRoutine(Powerups::Use(*powerup));
//
// Every effect runs on the catalogue's own object, not on whoever started the use, so an effect
// always ends with its wave and puts its multiplier back even when its button goes first.
//
// Contents: constants · catalogue · stock · running a use · effects · component.
#pragma once

#include <string_view>
#include <vector>

#include "combat/Powerup.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Powerups : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "Powerups";

  // --- Constants ------------------------------------------------------------------------------
  static constexpr float c_bulkDiscount3 = 0.1f;   // buying 3 to 9 uses at once
  static constexpr float c_bulkDiscount10 = 0.2f;  // buying 10 or more
  // The same in whole percent, which is what prices are worked in.
  static constexpr int c_bulkDiscount3Percent = 10;
  static constexpr int c_bulkDiscount10Percent = 20;

  // --- Catalogue ------------------------------------------------------------------------------
  // The cached instance, else the component of the scene object "Powerups"; never made.
  static Powerups* Instance();
  // The catalogue in its scene order (entries whose objects went are left out); empty without
  // an instance.
  static std::vector<Powerup*> powerups();
  static void powerups(const std::vector<Powerup*>& value);
  // The first entry of `type`, or nullptr.
  static Powerup* GetPowerup(Powerup::e_Type type);
  // The entry at `index`; an index outside the catalogue is logged and answers nullptr.
  static Powerup* GetPowerup(int index);
  // The first entry whose type name is exactly `name` ("RapidFire"), or nullptr.
  static Powerup* GetPowerup(std::string_view name);
  // The catalogue index of the first entry of `type`, or -1.
  static int GetPowerupIndex(Powerup::e_Type type);
  // The active icon of the first entry of `type`, or nullptr.
  static engine::Sprite* GetIcon(Powerup::e_Type type);
  // The combat multipliers back to normal and god mode off (each game start, each survived wave).
  static void RemoveAll();

  // --- Stock ----------------------------------------------------------------------------------
  // One use of `type` taken from the player's stock: false, with the stock left as it is, when
  // none is left (a stock never goes below 0).
  static bool TakeUse(Powerup::e_Type type);

  // --- Running a use --------------------------------------------------------------------------
  // One use of `pup`: its activation, its effect and its finish. May be hosted by anything (the
  // overlay button); the work itself runs on the catalogue's object.
  static engine::Routine Use(Powerup& pup);

  // --- Effects --------------------------------------------------------------------------------
  static constexpr float c_waterCoolingHeatMult = 4.0f;  // guns heat a quarter as fast
  static constexpr float c_rapidFireRateMult = 2.0f;     // twice the rate of fire
  static constexpr int c_explosiveShellsDamageMult = 2;  // every round does double damage
  // Explosion radius of the player's rocket at level 0 and 9, world units.
  static constexpr float c_rocketRadiusMin = 1200.0f;
  static constexpr float c_rocketRadiusMax = 2400.0f;
  // Adds m_resource × (1 .. 2 by level) shells to the count and starts the shells routine when
  // none runs.
  static void ExplosiveShells(Powerup& pup);
  // The running shells routine, if any.
  engine::RoutineHandle explosiveShellsCoroutine;

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  static void RegisterType();

  std::vector<engine::Ref<Powerup>> m_powerups;  // scene: the catalogue

 private:
  // The whole of a use, hosted by the catalogue's object.
  static engine::Routine iUse(engine::Ref<Powerup> pup);
  static engine::Routine iFlakAttack(engine::Ref<Powerup> pup);
  static engine::Routine iWaterCooling(engine::Ref<Powerup> pup);
  static engine::Routine iFireRocket(engine::Ref<Powerup> pup);
  static engine::Routine iRapidFire(engine::Ref<Powerup> pup);
  static engine::Routine iShieldBoost(engine::Ref<Powerup> pup);
  static engine::Routine iExplosiveShells(engine::Ref<Powerup> pup);

  static inline engine::Ref<Powerups> instance;
};
