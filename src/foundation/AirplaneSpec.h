// AirplaneSpec: one enemy aircraft type as the table "Data/AirplaneSpecs" describes it — model,
// class, nation, display name, flight numbers, hit points, crew, wave scaling and war bonds.
//
// The table is read on first use and kept for the run. Each enemy plane takes its own copy of
// its row (Get), so rules may change one plane without touching the table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/EnemyPlane.h"
#include "foundation/SpecData.h"

class AirplaneSpec : public SpecData {
 public:
  // Declared for tables with named numbers; no column uses it yet.
  using MyDictionary = std::map<std::string, float>;

  static constexpr const char* c_dataFilename = "Data/AirplaneSpecs";

  // --- Columns, in table order ---------------------------------------------------------------
  std::string PrefabName;  // model name: the row's key and the plane's model resource
  EnemyPlane::e_Class Class = EnemyPlane::e_Class::Fighter;
  EnemyPlane::e_nation Nation = EnemyPlane::e_nation::Germany;
  std::string Name;               // display name
  float EnginePower = 0.0f;       // thrust of the flight model (force per unit of mass)
  float MaxSpeed = 0.0f;          // top speed, metres per second
  float WeavePower = 0.0f;        // sideways pull while weaving
  float RollPower = 0.0f;         // roll torque while weaving
  int HitPoints = 0;              // health before the wave's multiplier
  int CrewSize = 0;               // crew who can bail out
  float TimingMultiplier = 0.0f;  // factor on the launch gaps of attack waves of this plane
  float CountMultiplier = 0.0f;   // factor on the plane count of attack waves of this plane
  int BondsPerKill = 0;           // war bonds a kill earns
  float PassTime = 0.0f;          // seconds; read from the table, not used in flight

  // Registers the record and its enumerations with the type registry (idempotent).
  static void RegisterType();

  // The table, loaded on first use.
  static const std::vector<AirplaneSpec>& Specs();
  // The table (loaded on first use) holds at least one plane. False means the game has nothing
  // to fly against: the load has logged why, and start-up should not go on to a game.
  static bool HasPlanes();
  // A copy of the first row of that model; none (and an error in the log) when there is none.
  static std::optional<AirplaneSpec> Get(const std::string& prefabName);

  // WeavePower + RollPower, truncated toward zero (the gallery's agility figure).
  int Agility() const;
  // "ME109 (Messerschmitt Bf 109)".
  virtual std::string ToString() const;
  // The same model: `other` exists and has this PrefabName.
  virtual bool Equals(const AirplaneSpec* other) const;
  // What Equals compares, for loading a table without comparing every row with every other.
  const std::string& DedupeKey() const { return PrefabName; }
  // Every column as "Name: value", one per line, to the engine's log.
  void Print() const;

  static std::vector<AirplaneSpec> s_specs;

 private:
  static bool s_loaded;
};
