#include "engine/ui/UiRoles.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui_roles {
namespace {

template <typename Base>
std::ptrdiff_t OffsetOf(const Component& component) {
  const auto* base = dynamic_cast<const Base*>(&component);
  return base ? reinterpret_cast<const char*>(base) - reinterpret_cast<const char*>(&component) : -1;
}

}  // namespace

const Roles& Of(const Component& component) {
  // By the address of the type's RTTI record; a type with two records (not merged) is only
  // worked out twice. Never freed: components torn down at exit may still ask. The few types
  // of a screen fit a small direct-mapped table in front of the map, hit nearly every time.
  struct Slot {
    const std::type_info* type = nullptr;
    const Roles* roles = nullptr;
  };
  static Slot s_slots[64];
  static auto& s_roles = *new std::unordered_map<const std::type_info*, Roles>();
  const std::type_info* type = &typeid(component);
  Slot& slot = s_slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type == type) return *slot.roles;
  if (auto it = s_roles.find(type); it != s_roles.end()) {
    slot = {type, &it->second};
    return it->second;
  }
  Roles roles;
  roles.graphic = OffsetOf<Graphic>(component);
  roles.element = OffsetOf<ILayoutElement>(component);
  roles.controller = OffsetOf<ILayoutController>(component);
  roles.ignorer = OffsetOf<ILayoutIgnorer>(component);
  roles.selfController = dynamic_cast<const ILayoutSelfController*>(&component) != nullptr;
  const Roles& kept = s_roles.emplace(type, roles).first->second;  // map nodes do not move
  slot = {type, &kept};
  return kept;
}

}  // namespace engine::ui_roles
