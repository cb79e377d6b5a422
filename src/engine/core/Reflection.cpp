/*
 * Keeps the table of registered types and enumerations, and uses it to create components, deliver
 * messages and read JSON into fields. Registration fills the table through Declare and AddEnum;
 * lookups go through RegistryWithCore, which adds the core types first. A field's reader calls a
 * codec below, which either sets its output and returns true or leaves a message in the
 * FieldContext and returns false. ReadStruct closes the loop by looking up a struct's fields in
 * the same table and calling their readers.
 */
#include "engine/core/Reflection.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The name maps own the entries and the type maps point at the same ones. Each entry is allocated
// on its own, so the references held by TypeBuilder and the pointers handed out by Find stay valid
// while the maps grow.
struct RegistryState {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> enumsByName;
  std::unordered_map<std::type_index, EnumInfo*> enumsByType;
  // Registrations that clashed with an existing name: kept so their builders have somewhere
  // to write, but never found.
  std::vector<std::unique_ptr<TypeInfo>> rejected;
};

// A function-local static, so the tables exist by the first registration, whichever code makes it.
RegistryState& Registry() {
  static RegistryState state;
  return state;
}

// Lookups make sure the core types are there, so code that forgets RegisterCoreTypes still
// finds Transform and GameObject.
RegistryState& RegistryWithCore() {
  static bool registered = false;
  if (!registered) {
    // Set before the call, so that a lookup made during the core registrations does not start them
    // again.
    registered = true;
    RegisterCoreTypes();
  }
  return Registry();
}

// fmt rather than "'" + ...: g++ 12 warns falsely (-Wrestrict) on that at -O2.
std::string Quoted(std::string_view text) { return fmt::format("'{}'", text); }

// Describes the offending value for an error message: strings come quoted, as in string 'on',
// numbers and booleans as written, and the rest by type name alone, which keeps a large array or
// object out of the log.
std::string Got(const JsonValue& json) {
  if (json.IsString()) return "string " + Quoted(*json.StringIf());
  if (json.IsNumber() || json.IsBool()) return json.Dump();
  return std::string(json.TypeName());
}

}  // namespace

// --- TypeInfo / EnumInfo ----------------------------------------------------------------------

const TypeInfo* TypeInfo::Base() const {
  // typeid(void) marks a type without a base. A base that was named but never registered also
  // gives nullptr, so the walks below stop there.
  if (baseType == std::type_index(typeid(void))) return nullptr;
  return TypeRegistry::Find(baseType);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    // Comparing addresses is enough, because a type has a single entry in the registry.
    if (t == &other) return true;
  }
  return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    if (t->name == typeName) return true;
  }
  return false;
}

// The derived type is searched first, so its field hides a base field of the same name. The
// pointer leads into the type's vector, and registering a further field on that type may
// invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& field : t->fields) {
      if (field.name == fieldName) return &field;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, ArgumentKind argument) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& method : t->methods) {
      // Both name and argument kind must match. A same-named method of another kind does not end
      // the search, so a base's Fire(int) is found even if the derived type registers only Fire().
      if (method.name == methodName && method.argument == argument) return &method;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindAnyMethod(std::string_view methodName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& method : t->methods) {
      if (method.name == methodName) return &method;
    }
  }
  return nullptr;
}

// Exact, case-sensitive match. The pointer leads into the value list, which AddEnum rebuilds when
// the enumeration is registered again.
const int* EnumInfo::ValueOf(std::string_view valueName) const {
  for (const auto& [n, v] : values) {
    if (n == valueName) return &v;
  }
  return nullptr;
}

const std::string* EnumInfo::NameOf(int value) const {
  for (const auto& [n, v] : values) {
    // If two names share a number, the one listed first is returned.
    if (v == value) return &n;
  }
  return nullptr;
}

// --- TypeRegistry ----------------------------------------------------------------------------

TypeInfo& TypeRegistry::Declare(std::string_view name, std::type_index type, bool isObject) {
  // Plain Registry(), not RegistryWithCore(): RegisterCoreTypes itself declares its types through
  // here.
  auto& state = Registry();
  // A known type gets its existing entry back, so a second registration extends it. This test
  // comes before the name test; otherwise registering a type again under its own name would look
  // like a clash.
  if (auto it = state.byType.find(type); it != state.byType.end()) {
    if (it->second->name != name) {
      Log::Errorf("TypeRegistry: type '{}' is registered already as '{}'; keeping that name", name, it->second->name);
    }
    return *it->second;
  }
  if (auto it = state.byName.find(name); it != state.byName.end()) {
    Log::Errorf("TypeRegistry: two different types are registered as '{}'; the second is ignored", name);
    state.rejected.push_back(std::make_unique<TypeInfo>());
    // The caller's builder still needs an entry to write to. As this one is in neither map,
    // finding by name gives the first type and finding by this type gives nullptr.
    return *state.rejected.back();
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::string(name);
  info->type = type;
  info->isObject = isObject;
  // Taken before the move below, which leaves info empty.
  TypeInfo* raw = info.get();
  state.byName.emplace(std::string(name), std::move(info));
  state.byType.emplace(type, raw);
  return *raw;
}

void TypeRegistry::AddEnum(std::string_view name, std::type_index type,
                           std::initializer_list<std::pair<std::string_view, int>> values) {
  auto& state = Registry();
  EnumInfo* info = nullptr;
  // A known enumeration keeps its first name, even when registered again under another one; only
  // its values are replaced.
  if (auto it = state.enumsByType.find(type); it != state.enumsByType.end()) {
    info = it->second;
  } else if (state.enumsByName.count(name)) {
    Log::Errorf("TypeRegistry: two different enumerations are registered as '{}'; the second is ignored", name);
    return;
  } else {
    auto owned = std::make_unique<EnumInfo>();
    owned->name = std::string(name);
    owned->type = type;
    info = owned.get();
    state.enumsByName.emplace(std::string(name), std::move(owned));
    state.enumsByType.emplace(type, info);
  }
  // The new list replaces the old one rather than adding to it: registering Single and Burst, then
  // only Auto, leaves Auto alone.
  info->values.clear();
  for (const auto& [valueName, value] : values) info->values.emplace_back(std::string(valueName), value);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& state = RegistryWithCore();
  auto it = state.byName.find(name);
  return it == state.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& state = RegistryWithCore();
  auto it = state.byType.find(type);
  return it == state.byType.end() ? nullptr : it->second;
}

// typeid sees the object's dynamic type and the match is exact, so an unregistered subclass gives
// nullptr, not the entry of its registered base.
const TypeInfo* TypeRegistry::Of(const Object& object) { return Find(std::type_index(typeid(object))); }

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
  auto& state = RegistryWithCore();
  auto it = state.enumsByType.find(type);
  return it == state.enumsByType.end() ? nullptr : it->second;
}

bool TypeRegistry::IsKnownMethod(std::string_view name) {
  auto& state = RegistryWithCore();
  // "Gun.Fire" is looked up in Gun and its bases. A bare "Fire" is searched for in each registered
  // type's own methods, which covers the bases as they have entries too. The argument kind is not
  // compared in either case.
  if (const auto dot = name.find('.'); dot != std::string_view::npos) {
    const TypeInfo* type = Find(name.substr(0, dot));
    return type && type->FindAnyMethod(name.substr(dot + 1));
  }
  for (const auto& [typeName, info] : state.byName) {
    for (const auto& method : info->methods) {
      if (method.name == name) return true;
    }
  }
  return false;
}

void TypeRegistry::ForEachType(const std::function<void(const TypeInfo&)>& fn) {
  for (const auto& [name, info] : RegistryWithCore().byName) fn(*info);
}

void RegisterCoreTypes() {
  // Register supplies a factory to a creatable component type whenever the entry has none, so
  // NotAddable must follow it each time, including when this function runs again.
  TypeRegistry::Register<Component>("Component").NotAddable().Method("SetEnabled", &Component::SetEnabled);
  // Scene files set the Transform through an object's "transform" member; every object has one.
  TypeRegistry::Register<Transform>("Transform").Base<Component>().NotAddable();
  TypeRegistry::Register<GameObject>("GameObject").Method("SetActive", &GameObject::SetActive);
  SpawnPool::RegisterType();
}

void FieldContext::Report(std::string_view message) { Log::Error(message); }

// --- GameObject members that go through the registry -----------------------------------------

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) {
    Log::Errorf("AddComponent on '{}': no component type is registered as '{}'", m_name, typeName);
    return nullptr;
  }
  return AddComponent(*type);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // The factory is empty for plain structs, abstract types and types marked NotAddable.
  if (!type.create) {
    Log::Errorf("AddComponent on '{}': '{}' cannot be added (not a component, abstract, or Transform)", m_name,
                type.name);
    return nullptr;
  }
  // The hooks were worked out from the concrete class at registration; here only a Component
  // pointer is at hand, which no longer tells them.
  return AttachComponent(type.create(), type.hooks);
}

void GameObject::SendMessage(std::string_view method) { SendMessageImpl(method, MessageArgument{}); }
// The overload decides the argument kind, and no conversion follows: an int message does not reach
// a handler registered for float.
void GameObject::SendMessage(std::string_view method, int argument) {
  SendMessageImpl(method, MessageArgument::Int(argument));
}
void GameObject::SendMessage(std::string_view method, float argument) {
  SendMessageImpl(method, MessageArgument::Float(argument));
}
void GameObject::SendMessage(std::string_view method, const std::string& argument) {
  SendMessageImpl(method, MessageArgument::String(argument));
}
void GameObject::SendMessage(std::string_view method, bool argument) {
  SendMessageImpl(method, MessageArgument::Bool(argument));
}

void GameObject::SendMessageImpl(std::string_view method, const MessageArgument& argument) {
  // Index loop: a handler may add components (appended, and then asked too) or destroy some.
  Ref<GameObject> self(this);
  // A handler may destroy this very object, so self is tested before m_components is touched. The
  // size is read afresh each round for the same reason that rules out iterators: the vector may
  // have grown.
  for (std::size_t i = 0; self && i < m_components.size(); ++i) {
    Component* component = m_components[i].get();
    // A component whose destruction has been requested can still be in the list, but gets no more
    // messages.
    if (component->IsDestroyRequested()) continue;
    const TypeInfo* type = TypeRegistry::Of(*component);
    if (!type) continue;
    // A handler for another argument type is not this message's receiver.
    if (const MethodInfo* handler = type->FindMethod(method, argument.kind)) {
      // The cast to Object* matters: the invoker receives a void* and casts it back to Object*
      // before going down to the concrete type. A Component* passed as void* would be read as the
      // wrong type.
      handler->call(static_cast<Object*>(component), argument);
    }
  }
}

// --- Codecs ----------------------------------------------------------------------------------

namespace codec {

bool ReadBool(const JsonValue& json, bool& out, FieldContext& context) {
  if (!json.IsBool()) return context.Fail("expected true or false, got " + Got(json));
  out = json.AsBool();
  return true;
}

bool ReadInteger(const JsonValue& json, std::int64_t min, std::int64_t max, std::int64_t& out, FieldContext& context) {
  if (!json.IsNumber()) return context.Fail("expected a whole number, got " + Got(json));
  if (!json.IsInteger()) return context.Fail("expected a whole number, got " + json.Dump());
  const double value = json.AsDouble();
  // The limits come from the field's type and are checked before the codec narrows the value. For
  // an 8-bit unsigned field, 300 fails with "300 is out of range (0 to 255)"; a bare cast would
  // have made it 44.
  if (value < static_cast<double>(min) || value > static_cast<double>(max)) {
    return context.Fail(fmt::format("{} is out of range ({} to {})", json.Dump(), min, max));
  }
  out = json.AsInt64();
  return true;
}

bool ReadDouble(const JsonValue& json, double& out, FieldContext& context) {
  if (!json.IsNumber()) return context.Fail("expected a number, got " + Got(json));
  out = json.AsDouble();
  return true;
}

bool ReadString(const JsonValue& json, std::string& out, FieldContext& context) {
  if (!json.IsString()) return context.Fail("expected a string, got " + Got(json));
  out = *json.StringIf();
  return true;
}

bool ReadEnum(const JsonValue& json, std::type_index type, int& out, FieldContext& context) {
  const EnumInfo* info = TypeRegistry::FindEnum(type);
  if (!info) return context.Fail("this enumeration type is not registered (RegisterEnum)");
  if (json.IsString()) {
    if (const int* value = info->ValueOf(*json.StringIf())) {
      out = *value;
      return true;
    }
    // The message lists the registered names, so that a misspelt one can be corrected from the
    // log.
    std::string known;
    for (const auto& [name, value] : info->values) known += (known.empty() ? "" : ", ") + name;
    return context.Fail(fmt::format("{} is not a value of {} ({})", Quoted(*json.StringIf()), info->name, known));
  }
  std::int64_t number = 0;
  if (json.IsNumber()) {
    // A number only has to fit an int; it need not belong to a registered name. With Single = 0
    // and Burst = 1, a 7 is accepted.
    if (!ReadInteger(json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number, context))
      return false;
    out = static_cast<int>(number);
    return true;
  }
  return context.Fail("expected a name or a number of " + info->name + ", got " + Got(json));
}

// The caller fills values with the current numbers first and passes a scratch array: items are
// stored as they are read, so a failure halfway leaves some of them changed. names must hold at
// least count characters.
bool ReadFloats(const JsonValue& json, float* values, int count, const char* names, FieldContext& context) {
  if (json.IsArray()) {
    if (json.Size() != static_cast<std::size_t>(count)) {
      return context.Fail(fmt::format("expected {} numbers, got {}", count, json.Size()));
    }
    for (int i = 0; i < count; ++i) {
      const JsonValue& item = json[static_cast<std::size_t>(i)];
      if (!item.IsNumber()) return context.Fail(fmt::format("[{}]: expected a number, got {}", i, Got(item)));
      if (!item.FitsFloat())
        return context.Fail(fmt::format("[{}]: {} is beyond the range of a float", i, item.Dump()));
      values[i] = item.AsFloat();
    }
    return true;
  }
  if (json.IsObject()) {
    const std::string_view allowed(names, static_cast<std::size_t>(count));
    for (const auto& [key, item] : json.Members()) {
      // The letter's position in names is its slot: "z" in "xyz" is 2. With current values 1, 2,
      // 3, the object {"y": 5} gives 1, 5, 3.
      const auto index = key.size() == 1 ? allowed.find(key[0]) : std::string_view::npos;
      if (index == std::string_view::npos) {
        return context.Fail(fmt::format("unknown member {} (expected {})", Quoted(key), allowed));
      }
      if (!item.IsNumber()) return context.Fail(fmt::format("{}: expected a number, got {}", key, Got(item)));
      if (!item.FitsFloat())
        return context.Fail(fmt::format("{}: {} is beyond the range of a float", key, item.Dump()));
      values[index] = item.AsFloat();
    }
    return true;
  }
  return context.Fail(fmt::format("expected [{}] numbers or an object, got {}", count, Got(json)));
}

bool ReadQuaternion(const JsonValue& json, Quaternion& out, FieldContext& context) {
  // Starting from the current angles lets an object such as {"y": 90} set one axis and keep the
  // other two.
  const Vector3 current = out.EulerAngles();
  float degrees[3] = {current.x, current.y, current.z};
  if (!ReadFloats(json, degrees, 3, "xyz", context)) {
    // Fail builds the longer message from the old error before replacing it.
    return context.Fail("Euler angles in degrees: " + context.Error());
  }
  out = Quaternion::Euler(degrees[0], degrees[1], degrees[2]);
  return true;
}

bool ReadColor(const JsonValue& json, Color& out, FieldContext& context) {
  if (json.IsString()) {
    Color parsed;
    if (!Color::TryParseHtmlString(*json.StringIf(), parsed)) {
      return context.Fail("not a colour: " + Quoted(*json.StringIf()) + " (expected \"#rrggbb\" or \"#rrggbbaa\")");
    }
    out = parsed;
    return true;
  }
  float channels[4] = {out.r, out.g, out.b, out.a};
  // Three numbers mean an opaque colour; the field's former alpha is not kept. An object without
  // "a" does keep it.
  if (json.IsArray() && json.Size() == 3) channels[3] = 1.0f;
  if (json.IsArray() && (json.Size() == 3 || json.Size() == 4)) {
    for (std::size_t i = 0; i < json.Size(); ++i) {
      if (!json[i].IsNumber()) return context.Fail(fmt::format("[{}]: expected a number, got {}", i, Got(json[i])));
      if (!json[i].FitsFloat()) {
        return context.Fail(fmt::format("[{}]: {} is beyond the range of a float", i, json[i].Dump()));
      }
      channels[i] = json[i].AsFloat();
    }
  } else if (json.IsArray()) {
    // Other lengths are refused here, because ReadFloats would ask for exactly 4 numbers although
    // 3 are allowed too.
    return context.Fail(fmt::format("expected 3 or 4 numbers, got {}", json.Size()));
  } else if (!ReadFloats(json, channels, 4, "rgba", context)) {
    return false;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

bool ReadLayerMask(const JsonValue& json, LayerMask& out, FieldContext& context) {
  // Adds one named layer to the mask, or fails with the context's error. Layer 3 sets bit 3, which
  // is the value 8.
  auto addName = [&](const JsonValue& item, LayerMask& mask) {
    if (!item.IsString()) return context.Fail("expected a layer name, got " + Got(item));
    const int layer = Layers::NameToLayer(*item.StringIf());
    if (layer < 0) return context.Fail("no layer named " + Quoted(*item.StringIf()));
    mask.value |= 1u << layer;
    return true;
  };
  // Collected in a local, so a list whose second name is unknown leaves the field's mask as it
  // was.
  LayerMask mask;
  if (json.IsNumber()) {
    std::int64_t bits = 0;
    // The bits are an unsigned 32-bit value: 4294967295 selects every layer, while -1 is refused.
    if (!ReadInteger(json, 0, 0xFFFFFFFFll, bits, context)) return false;
    mask.value = static_cast<std::uint32_t>(bits);
  } else if (json.IsString()) {
    if (!addName(json, mask)) return false;
  } else if (json.IsArray()) {
    for (const auto& item : json.Items()) {
      if (!addName(item, mask)) return false;
    }
  } else {
    return context.Fail("expected a layer name, a list of names or a number, got " + Got(json));
  }
  out = mask;
  return true;
}

bool ReadObjectPath(const JsonValue& json, GameObject*& out, FieldContext& context) {
  out = nullptr;
  if (json.IsNull()) return true;
  if (!json.IsString()) return context.Fail("expected an object path, got " + Got(json));
  const std::string& path = *json.StringIf();
  if (path.empty()) return true;
  out = context.ResolvePath(path);
  // Still a success: the reader goes on to store the empty reference. A failure would instead
  // leave the field's earlier target in place.
  if (!out) context.Report("no object at " + Quoted(path) + "; the reference stays empty");
  return true;
}

void ReportMissingComponent(GameObject& object, std::type_index type, FieldContext& context) {
  const TypeInfo* info = TypeRegistry::Find(type);
  // An unregistered type has no registry name, so the compiler's own name for it is shown.
  context.Report(fmt::format("{} has no {} component; the reference stays empty", Quoted(object.Name()),
                             info ? info->name : std::string(type.name())));
}

bool ReadResourcePath(const JsonValue& json, std::string& out, FieldContext& context) {
  if (json.IsNull()) {
    out.clear();
    return true;
  }
  if (!json.IsString()) return context.Fail("expected a resource path, got " + Got(json));
  // The path is only stored; whether a resource exists there is not checked here.
  out = *json.StringIf();
  return true;
}

bool ReadStruct(const JsonValue& json, std::type_index type, void* object, FieldContext& context) {
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) return context.Fail(fmt::format("the field type {} is not registered", type.name()));
  if (!json.IsObject()) return context.Fail("expected an object of " + info->name + " fields, got " + Got(json));
  for (const auto& [key, value] : json.Members()) {
    // FindField includes the bases' fields. An unknown key fails the whole struct, so a misspelt
    // field name is not silently passed over.
    const FieldInfo* field = info->FindField(key);
    if (!field) return context.Fail(fmt::format("{} has no field {}", info->name, Quoted(key)));
    // Fields are written into object one by one, so those before a failing one stay set. The
    // reader made by TypeBuilder::Field works on a copy of the struct, which it drops on failure.
    // Each level puts its key in front: a bad number in x inside pos reads "pos: x: expected a
    // number, got null".
    if (!field->read(object, value, context)) return context.Fail(key + ": " + context.Error());
  }
  return true;
}

}  // namespace codec
}  // namespace engine
