/*
 * Runs calls stored as data: a target object, a method name and at most one argument, matched to
 * registered methods by name when invoked. Calls come from the AddCall overloads or from JSON
 * through ReadEventBinding. Invoke passes each one to InvokeCall, which searches the target's
 * components and then the GameObject itself, with PickMethod choosing the overload whose argument
 * fits best. The plain listeners are raised after the stored calls.
 */
#include "engine/core/EventBinding.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Does the stored argument fit a method taking `wanted`, and how well: 2 exactly, 1 after a
// conversion, 0 not at all.
int Fit(const EventBinding::Call& call, ArgumentKind wanted) {
  if (call.argument == wanted) return 2;
  // Only whether the conversion works matters here; CallOn repeats it to get the value.
  MessageArgument unused;
  return call.ArgumentFor(wanted, unused) ? 1 : 0;
}

// The best-fitting method named `name` from `type` up through its bases.
const MethodInfo* PickMethod(const TypeInfo& type, std::string_view name, const EventBinding::Call& call,
                             bool& nameFound) {
  const MethodInfo* best = nullptr;
  int bestFit = 0;
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const auto& method : t->methods) {
      if (method.name != name) continue;
      // Set even when the argument does not fit, so InvokeCall can tell a wrong argument from an
      // unknown method. It is never set back to false, so it covers every component searched.
      nameFound = true;
      const int fit = Fit(call, method.argument);
      // Strictly greater, so on a tie the more derived type wins. An exact fit in a base still
      // beats a conversion: for an int argument, a base method taking int is chosen over a derived
      // one taking float.
      if (fit > bestFit) {
        best = &method;
        bestFit = fit;
        if (fit == 2) return best;
      }
    }
  }
  return best;
}

// Walks from the type itself up through its bases, so a component also answers to the name of a
// base type. Returns null when none matches.
const TypeInfo* AncestorNamed(const TypeInfo& type, std::string_view name) {
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    if (t->name == name) return t;
  }
  return nullptr;
}

bool CallOn(Object& receiver, const MethodInfo& method, const EventBinding::Call& call) {
  MessageArgument argument;
  if (!call.ArgumentFor(method.argument, argument)) return false;
  method.call(&receiver, argument);
  return true;
}

void InvokeCall(GameObject& target, const EventBinding::Call& call) {
  std::string_view typeName;
  std::string_view methodName = call.method;
  // A name may be qualified: "Door.Open" looks for Open only on components that are a Door or
  // derive from it. The split is at the first dot.
  if (const auto dot = methodName.find('.'); dot != std::string_view::npos) {
    typeName = methodName.substr(0, dot);
    methodName = methodName.substr(dot + 1);
  }
  bool nameFound = false;
  // "GameObject.X" skips the components and goes straight to the object's own methods.
  if (typeName != "GameObject") {
    const auto& components = target.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component& component = *components[i];
      if (component.IsDestroyRequested()) continue;
      const TypeInfo* type = TypeRegistry::Of(component);
      // The search then starts at the named type and goes up, so methods registered only on more
      // derived types are not considered.
      if (type && !typeName.empty()) type = AncestorNamed(*type, typeName);
      if (!type) continue;
      // The first component in order with any fitting method takes the call, even if a later one
      // would fit exactly. Returning at once means one receiver per call, and the component list
      // is not touched again after the method has run.
      if (const MethodInfo* method = PickMethod(*type, methodName, call, nameFound)) {
        CallOn(component, *method, call);
        return;
      }
    }
  }
  // An unqualified name falls back to the GameObject's methods only when no component took the
  // call.
  if (typeName.empty() || typeName == "GameObject") {
    if (const TypeInfo* type = TypeRegistry::Find<GameObject>()) {
      if (const MethodInfo* method = PickMethod(*type, methodName, call, nameFound)) {
        CallOn(target, *method, call);
        return;
      }
    }
  }
  if (nameFound) {
    Log::Warningf("EventBinding: '{}' on '{}' takes no {} argument", call.method, target.Name(),
                  ArgumentKindName(call.argument));
  } else {
    Log::Warningf("EventBinding: nothing on '{}' answers '{}'", target.Name(), call.method);
  }
}

}  // namespace

std::string_view ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "none";
    case ArgumentKind::Int:
      return "int";
    case ArgumentKind::Float:
      return "float";
    case ArgumentKind::String:
      return "string";
    case ArgumentKind::Bool:
      return "bool";
  }
  // Reached only by a value outside the enum.
  return "none";
}

// Converts the stored argument to the kind a method wants. The kinds must match, except that an
// int also serves a float: 3 is passed as 3.0. A call with an argument does not fit a method
// taking none, nor the reverse. On false, `out` is left as it was.
bool EventBinding::Call::ArgumentFor(ArgumentKind wanted, MessageArgument& out) const {
  switch (wanted) {
    case ArgumentKind::None:
      if (argument != ArgumentKind::None) return false;
      out = MessageArgument{};
      return true;
    case ArgumentKind::Int:
      if (argument != ArgumentKind::Int) return false;
      out = MessageArgument::Int(intValue);
      return true;
    case ArgumentKind::Float:
      if (argument == ArgumentKind::Float) {
        out = MessageArgument::Float(floatValue);
      } else if (argument == ArgumentKind::Int) {
        out = MessageArgument::Float(static_cast<float>(intValue));
      } else {
        return false;
      }
      return true;
    case ArgumentKind::String:
      if (argument != ArgumentKind::String) return false;
      out = MessageArgument::String(stringValue);
      return true;
    case ArgumentKind::Bool:
      if (argument != ArgumentKind::Bool) return false;
      out = MessageArgument::Bool(boolValue);
      return true;
  }
  return false;
}

namespace {
EventBinding::Call MakeCall(GameObject& target, std::string method) {
  EventBinding::Call call;
  call.target.Reset(&target);
  // The object's own name, not its path through the hierarchy.
  call.targetPath = target.Name();
  call.method = std::move(method);
  return call;
}
}  // namespace

void EventBinding::AddCall(GameObject& target, std::string method) {
  m_calls.push_back(MakeCall(target, std::move(method)));
}

void EventBinding::AddCall(GameObject& target, std::string method, int argument) {
  Call call = MakeCall(target, std::move(method));
  call.argument = ArgumentKind::Int;
  call.intValue = argument;
  m_calls.push_back(std::move(call));
}

void EventBinding::AddCall(GameObject& target, std::string method, float argument) {
  Call call = MakeCall(target, std::move(method));
  call.argument = ArgumentKind::Float;
  call.floatValue = argument;
  m_calls.push_back(std::move(call));
}

void EventBinding::AddCall(GameObject& target, std::string method, std::string argument) {
  Call call = MakeCall(target, std::move(method));
  call.argument = ArgumentKind::String;
  call.stringValue = std::move(argument);
  m_calls.push_back(std::move(call));
}

void EventBinding::AddCall(GameObject& target, std::string method, bool argument) {
  Call call = MakeCall(target, std::move(method));
  call.argument = ArgumentKind::Bool;
  call.boolValue = argument;
  m_calls.push_back(std::move(call));
}

void EventBinding::Invoke() {
  // Index loop over copies: a receiver may change this binding, or destroy its own target.
  for (std::size_t i = 0; i < m_calls.size(); ++i) {
    const Call call = m_calls[i];
    // A call whose target is gone is skipped silently and the rest still run.
    if (GameObject* target = call.target.Get()) InvokeCall(*target, call);
  }
  // Raised even when there are no stored calls.
  m_listeners.Raise();
}

namespace codec {

// Accepts a list of calls, a single call object, or null for no calls. Calls gather in a local
// list and replace those in `out` only once everything has been read, so a failure leaves the
// binding unchanged.
bool ReadEventBinding(const JsonValue& json, EventBinding& out, FieldContext& context) {
  std::vector<EventBinding::Call> calls;
  auto readCall = [&](const JsonValue& entry, std::size_t index) {
    // fmt rather than "[" + ...: g++ 12 warns falsely (-Wrestrict) on that at -O2.
    const std::string where = fmt::format("[{}]: ", index);
    if (!entry.IsObject()) return context.Fail(where + "expected a call { \"target\", \"method\", \"argument\" }");
    EventBinding::Call call;
    for (const auto& [key, value] : entry.Members()) {
      if (key == "target") {
        GameObject* target = nullptr;
        // Wraps the inner error with its place, as in "[2]: target: ...".
        if (!ReadObjectPath(value, target, context)) return context.Fail(where + "target: " + context.Error());
        call.targetPath = value.AsString();
        call.target.Reset(target);
      } else if (key == "method") {
        if (!value.IsString() || value.StringIf()->empty())
          return context.Fail(where + "method: expected a method name");
        call.method = *value.StringIf();
      } else if (key == "argument") {
        if (value.IsBool()) {
          call.argument = ArgumentKind::Bool;
          call.boolValue = value.AsBool();
        } else if (value.IsString()) {
          call.argument = ArgumentKind::String;
          call.stringValue = *value.StringIf();
        } else if (value.IsInteger() && std::abs(value.AsDouble()) <= 2147483647.0) {
          call.argument = ArgumentKind::Int;
          call.intValue = value.AsInt();
        } else if (value.IsNumber()) {
          call.argument = ArgumentKind::Float;
          call.floatValue = value.AsFloat();
        } else if (!value.IsNull()) {
          return context.Fail(where + "argument: expected a number, string or bool");
        }
      } else {
        return context.Fail(where + "unknown member '" + key + "'");
      }
    }
    // Checked after the loop because members may come in any order. An empty name was refused
    // above, so this catches a missing one.
    if (call.method.empty()) return context.Fail(where + "a call needs a \"method\"");
    if (!entry.Contains("target")) return context.Fail(where + "a call needs a \"target\" object path");
    if (!TypeRegistry::IsKnownMethod(call.method)) {
      // Reported but not a failure, so one unknown method does not stop the other calls from
      // loading.
      context.Report(where + "no registered type has a method '" + call.method + "'; the call is left out");
      return true;
    }
    calls.push_back(std::move(call));
    return true;
  };
  if (json.IsArray()) {
    for (std::size_t i = 0; i < json.Size(); ++i) {
      if (!readCall(json[i], i)) return false;
    }
  } else if (json.IsObject()) {
    // A lone call is reported as entry [0] in error messages.
    if (!readCall(json, 0)) return false;
  } else if (!json.IsNull()) {
    return context.Fail("expected a list of calls, got " + std::string(json.TypeName()));
  }
  // Reading replaces the stored calls and does not add to them; null or an empty list leaves none.
  out.ClearCalls();
  for (auto& call : calls) out.AddCall(std::move(call));
  return true;
}

}  // namespace codec
}  // namespace engine
