/*
 * Decides whether a call written in data can be handed an event's value, by searching the target's
 * components and GameObject itself, as far as a type prefix allows, for a method with that name
 * and argument kind. ValueEvent asks this before filling in the argument; a target that is gone
 * answers false.
 */
#include "engine/ui/ValueEvent.h"

#include "engine/core/GameObject.h"

namespace engine::value_event {

bool TakesArgument(const EventBinding::Call& call, ArgumentKind kind) {
  GameObject* target = call.target.Get();
  if (!target) return false;
  std::string_view typeName;
  std::string_view method = call.method;
  if (const auto dot = method.find('.'); dot != std::string_view::npos) {
    typeName = method.substr(0, dot);
    method = method.substr(dot + 1);
  }
  auto typeHas = [&](const TypeInfo* type) {
    // "Type.Method" starts the search at that type (a base of the receiver's, or its own).
    while (type && !typeName.empty() && typeName != "GameObject" && type->name != typeName) type = type->Base();
    for (const TypeInfo* t = type; t; t = t->Base()) {
      for (const auto& m : t->methods) {
        if (m.name == method && m.argument == kind) return true;
      }
    }
    // A type name absent from the base chain leaves `type` null, so nothing matches.
    return false;
  };
  if (typeName != "GameObject") {
    for (const auto& component : target->Components()) {
      if (component->IsDestroyRequested()) continue;
      if (typeHas(TypeRegistry::Of(*component))) return true;
    }
  }
  if (typeName.empty() || typeName == "GameObject") return typeHas(TypeRegistry::Find<GameObject>());
  return false;
}

}  // namespace engine::value_event
