#include "engine/ui/UiRoles.h"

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
  // worked out twice. Never freed: components torn down at exit may still ask.
  static auto& s_roles = *new std::unordered_map<const std::type_info*, Roles>();
  const std::type_info* type = &typeid(component);
  auto it = s_roles.find(type);
  if (it != s_roles.end()) return it->second;
  Roles roles;
  roles.graphic = OffsetOf<Graphic>(component);
  roles.element = OffsetOf<ILayoutElement>(component);
  roles.controller = OffsetOf<ILayoutController>(component);
  roles.ignorer = OffsetOf<ILayoutIgnorer>(component);
  roles.selfController = dynamic_cast<const ILayoutSelfController*>(&component) != nullptr;
  return s_roles.emplace(type, roles).first->second;
}

}  // namespace engine::ui_roles
