// EnumUtils<T>: lists of the names and values of one of the game's enumerations, its size and a
// random value, for tables, drop-downs and debug panels that walk a whole enumeration.
//
// The names come from the enumeration's registration with the engine's type registry (the same
// one data files read names through), so T must be registered there. Several enumerations end
// in a member "Count" that only counts the others; the lists that skip it say so.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

template <typename T>
class EnumUtils {
  static_assert(std::is_enum_v<T>, "T must be an enumerated type");

 public:
  // Number of names of T, a "Count" member included.
  static int Count() { return static_cast<int>(Sorted().size()); }
  // One of T's values, drawn uniformly with the engine's shared generator.
  static T RandomValue() {
    const auto& values = Sorted();
    if (values.empty()) return T{};
    return static_cast<T>(
        values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(values.size())))].second);
  }
  // T's names in value order, without a "Count" member when skipCount is true.
  static std::vector<std::string> GetNameList(bool skipCount = true) {
    std::vector<std::string> names;
    for (const auto& [name, value] : Sorted()) {
      if (skipCount && name == "Count") continue;
      names.push_back(name);
    }
    return names;
  }
  // Every value of T in ascending order.
  static std::vector<T> GetValueList() {
    std::vector<T> values;
    for (const auto& entry : Sorted()) values.push_back(static_cast<T>(entry.second));
    return values;
  }
  // Number of names without a "Count" member.
  static int GetCount() { return static_cast<int>(GetNameList(true).size()); }

 private:
  // The registered names and values in ascending order of value (the registry keeps them in
  // registration order). Empty, with an error logged, for an enumeration nobody registered.
  static std::vector<std::pair<std::string, int>> Sorted() {
    const engine::EnumInfo* info = engine::TypeRegistry::FindEnum<T>();
    if (!info) {
      engine::Log::Errorf("EnumUtils: the enumeration {} is not registered", typeid(T).name());
      return {};
    }
    auto values = info->values;
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return values;
  }
};
