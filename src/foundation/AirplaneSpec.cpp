/*
 * Holds the enemy aircraft table in a static vector and answers look-ups from it. RegisterType
 * describes the columns and the two enumerations to the type registry. Specs loads the rows on its
 * first call, and HasPlanes and Get both go through it, so neither depends on an earlier load.
 */
#include "foundation/AirplaneSpec.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

// Empty until Specs() has run, so code that needs the rows asks Specs() and does not read this
// directly.
std::vector<AirplaneSpec> AirplaneSpec::s_specs;
bool AirplaneSpec::s_loaded = false;

void AirplaneSpec::RegisterType() {
  using engine::TypeRegistry;
  // The enemy plane's enumerations, by the names the table and the packs write.
  TypeRegistry::RegisterEnum<EnemyPlane::e_Class>(
      "e_Class", {{"Fighter", 0}, {"Bomber", 1}, {"Drone", 2}, {"UFO", 3}, {"V2", 4}, {"Static", 5}});
  TypeRegistry::RegisterEnum<EnemyPlane::e_nation>("e_nation", {{"Germany", 0}, {"Japan", 1}, {"Italy", 2}});
  // The quoted names are the ones a field is looked up by, so renaming one also changes what the
  // data has to write.
  TypeRegistry::Register<AirplaneSpec>("AirplaneSpec")
      .Field("PrefabName", &AirplaneSpec::PrefabName)
      .Field("Class", &AirplaneSpec::Class)
      .Field("Nation", &AirplaneSpec::Nation)
      .Field("Name", &AirplaneSpec::Name)
      .Field("EnginePower", &AirplaneSpec::EnginePower)
      .Field("MaxSpeed", &AirplaneSpec::MaxSpeed)
      .Field("WeavePower", &AirplaneSpec::WeavePower)
      .Field("RollPower", &AirplaneSpec::RollPower)
      .Field("HitPoints", &AirplaneSpec::HitPoints)
      .Field("CrewSize", &AirplaneSpec::CrewSize)
      .Field("TimingMultiplier", &AirplaneSpec::TimingMultiplier)
      .Field("CountMultiplier", &AirplaneSpec::CountMultiplier)
      .Field("BondsPerKill", &AirplaneSpec::BondsPerKill)
      .Field("PassTime", &AirplaneSpec::PassTime);
}

const std::vector<AirplaneSpec>& AirplaneSpec::Specs() {
  if (!s_loaded) {
    // Set before the load, so a table that gives no rows is neither read again nor reported again
    // on later calls.
    s_loaded = true;
    s_specs = LoadData<AirplaneSpec>(c_dataFilename);
    if (s_specs.empty())
      engine::Log::Error(std::string("AirplaneSpec: the aircraft table ") + c_dataFilename +
                         " gave no plane; no enemy can be launched");
  }
  return s_specs;
}

bool AirplaneSpec::HasPlanes() { return !Specs().empty(); }

// Linear scan with an exact, case-sensitive comparison. When two rows share a model name, the
// earlier one is returned.
std::optional<AirplaneSpec> AirplaneSpec::Get(const std::string& prefabName) {
  for (const AirplaneSpec& spec : Specs()) {
    if (spec.PrefabName == prefabName) return spec;
  }
  engine::Log::Error("Failed to find spec for prefab '" + prefabName + "'");
  return std::nullopt;
}

// The sum is truncated, not its parts: 1.6 + 1.7 = 3.3 gives 3, where truncating each first would
// give 2.
int AirplaneSpec::Agility() const { return static_cast<int>(WeavePower + RollPower); }

std::string AirplaneSpec::ToString() const { return PrefabName + " (" + Name + ")"; }

bool AirplaneSpec::Equals(const AirplaneSpec* other) const { return other && other->PrefabName == PrefabName; }

void AirplaneSpec::Print() const {
  // Either look-up may give null, for the enumeration or for the value's name; the number is then
  // printed instead, so an unnamed Bomber shows as 1.
  const auto* classInfo = engine::TypeRegistry::FindEnum<EnemyPlane::e_Class>();
  const auto* nationInfo = engine::TypeRegistry::FindEnum<EnemyPlane::e_nation>();
  const std::string* className = classInfo ? classInfo->NameOf(static_cast<int>(Class)) : nullptr;
  const std::string* nationName = nationInfo ? nationInfo->NameOf(static_cast<int>(Nation)) : nullptr;
  engine::Log::Info(fmt::format(
      "PrefabName: {}\nClass: {}\nNation: {}\nName: {}\nEnginePower: {}\nMaxSpeed: {}\nWeavePower: {}\n"
      "RollPower: {}\nHitPoints: {}\nCrewSize: {}\nTimingMultiplier: {}\nCountMultiplier: {}\n"
      "BondsPerKill: {}\nPassTime: {}",
      PrefabName, className ? *className : std::to_string(static_cast<int>(Class)),
      nationName ? *nationName : std::to_string(static_cast<int>(Nation)), Name, EnginePower, MaxSpeed, WeavePower,
      RollPower, HitPoints, CrewSize, TimingMultiplier, CountMultiplier, BondsPerKill, PassTime));
}
