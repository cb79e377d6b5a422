// PlaneDic: aircraft model names with their class, in the order they were written — the enemy
// manager's plane-type table and each expansion pack's aircraft. In a data file it is an object
// whose members are the model names: { "G50": "Fighter", "SM79": "Bomber" }.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/EnemyPlane.h"
#include "engine/core/Reflection.h"

class PlaneDic {
 public:
  using Entry = std::pair<std::string, EnemyPlane::e_Class>;

  PlaneDic() = default;
  PlaneDic(std::initializer_list<Entry> entries) {
    for (const auto& [name, planeClass] : entries) Set(name, planeClass);
  }

  // Adds a model at the end, or changes the class of one already listed (it keeps its place).
  void Set(std::string_view name, EnemyPlane::e_Class planeClass) {
    for (auto& entry : m_entries) {
      if (entry.first == name) {
        entry.second = planeClass;
        return;
      }
    }
    m_entries.emplace_back(std::string(name), planeClass);
  }
  // The class of a listed model, or nullptr.
  const EnemyPlane::e_Class* Find(std::string_view name) const {
    for (const auto& entry : m_entries) {
      if (entry.first == name) return &entry.second;
    }
    return nullptr;
  }
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t Count() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
};

namespace engine {

// Each member's value is a class name (or number); a file repeating a model keeps the last class.
template <>
struct FieldCodec<PlaneDic> {
  static bool Read(const JsonValue& json, PlaneDic& out, FieldContext& context) {
    if (json.IsNull()) {
      out = PlaneDic();
      return true;
    }
    if (!json.IsObject()) {
      return context.Fail("expected an object of model names and classes, got " + std::string(json.TypeName()));
    }
    PlaneDic planes;
    for (const auto& [name, value] : json.Members()) {
      EnemyPlane::e_Class planeClass{};
      if (!FieldCodec<EnemyPlane::e_Class>::Read(value, planeClass, context)) {
        return context.Fail(name + ": " + context.Error());
      }
      planes.Set(name, planeClass);
    }
    out = std::move(planes);
    return true;
  }
};

}  // namespace engine
