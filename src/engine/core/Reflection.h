// Reflection: each component type registers once its name, its base type, the fields a data file
// may set and the methods that event bindings and SendMessage may call. Loading a scene or
// template file then needs no code per type.
//
//   void RegisterCombatTypes() {   // one function per library, called at start-up
//     TypeRegistry::RegisterEnum<Gun::e_Mode>("e_Mode", {{"Single", 0}, {"Burst", 1}});
//     Gun::RegisterType();         // a static member, so private fields can be named
//   }
//   void Gun::RegisterType() {
//     TypeRegistry::Register<Gun>("Gun").Base<Component>()
//         .Field("m_roundsPerSecond", &Gun::m_roundsPerSecond)
//         .Field("m_muzzle", &Gun::m_muzzle)            // Ref<Transform>: a path in the file
//         .Method("Fire", &Gun::Fire);                  // void(), or void(int|float|string|bool)
//   }
//
// Registration is explicit (not static initialisers), because the linker drops unreferenced
// objects of static libraries and their registrations with them. Registering again is harmless:
// a field or method of the same name replaces the earlier one.
//
// Field types: bool, integers, float, double, std::string, registered enums (by name or
// number), Vector2/3/4 ([x, y(, z, w)] or {"x":..}), Quaternion (Euler degrees [x, y, z]),
// Color ("#rrggbb[aa]" or [r, g, b(, a)] in 0..1), LayerMask (a layer name, a list of names or
// the bits), Ref<GameObject> and Ref<T> of a component type (a path, see SceneLoader.h),
// ResourceRef<T> and TemplateRef (a resource path), EventBinding, std::vector of any of these,
// and plain structs registered with Register<S> (an object of their fields).
//
// Contents: FieldContext · FieldInfo, MethodInfo, TypeInfo, EnumInfo · TypeRegistry ·
// TypeBuilder · field codecs.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// What a field reader needs from the file being loaded. A codec that cannot read its value
// calls Fail (the field then keeps its value); a problem that still lets it set the field (a
// reference whose target is missing) goes to Report.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // The object a path in the file names (see SceneLoader.h), or nullptr. Outside a file load
  // nothing resolves.
  virtual GameObject* ResolvePath(std::string_view /*path*/) { return nullptr; }
  // Logs a problem with the field being read.
  virtual void Report(std::string_view message);

  bool Fail(std::string message) {
    m_error = std::move(message);
    return false;
  }
  const std::string& Error() const { return m_error; }
  void ClearError() { m_error.clear(); }

 private:
  std::string m_error;
};

// Reads `json` into the field of `object` (an Object* for scene objects and components, the
// struct itself for plain structs). False (with the context's error) leaves the field as it was.
using FieldReader = std::function<bool(void* object, const JsonValue& json, FieldContext& context)>;
using MethodInvoker = std::function<void(void* object, const MessageArgument& argument)>;

struct FieldInfo {
  std::string name;
  FieldReader read;
  // The member's C++ type, for readers of other formats than JSON (a data table's text cells).
  std::type_index type = typeid(void);
};

struct MethodInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  MethodInvoker call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);  // typeid(void): none
  bool isObject = false;                    // derives from engine::Object (else a plain struct)
  // Components only: makes a new one (nullptr for types that cannot be added from data, such
  // as Transform or abstract bases), with the lifecycle hooks it overrides.
  std::function<std::unique_ptr<Component>()> create;
  std::uint8_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // The registered base type, or nullptr.
  const TypeInfo* Base() const;
  // This type or one of its registered bases is `other` (or is named `name`).
  bool IsA(const TypeInfo& other) const;
  bool IsA(std::string_view name) const;
  // Looked up here, then through the bases.
  const FieldInfo* FindField(std::string_view name) const;
  // The method of that name taking `argument`; with ArgumentKind's absence (FindAnyMethod) any.
  const MethodInfo* FindMethod(std::string_view name, ArgumentKind argument) const;
  const MethodInfo* FindAnyMethod(std::string_view name) const;
};

struct EnumInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<std::pair<std::string, int>> values;

  // nullptr for an unknown name / value.
  const int* ValueOf(std::string_view valueName) const;
  const std::string* NameOf(int value) const;
};

template <typename T>
class TypeBuilder;

class TypeRegistry {
 public:
  // Registers (or extends) a component, a scene object type or a plain struct.
  template <typename T>
  static TypeBuilder<T> Register(std::string_view name);
  template <typename E>
  static void RegisterEnum(std::string_view name, std::initializer_list<std::pair<std::string_view, int>> values) {
    static_assert(std::is_enum_v<E>, "RegisterEnum needs an enumeration");
    AddEnum(name, typeid(E), values);
  }

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <typename T>
  static const TypeInfo* Find() {
    return Find(std::type_index(typeid(T)));
  }
  // The registered type of an object's most derived class, or nullptr.
  static const TypeInfo* Of(const Object& object);
  static const EnumInfo* FindEnum(std::type_index type);
  template <typename E>
  static const EnumInfo* FindEnum() {
    return FindEnum(std::type_index(typeid(E)));
  }
  // Whether any type registered a method of this name ("Method" or "TypeName.Method").
  static bool IsKnownMethod(std::string_view name);
  // Every registered type, in no particular order.
  static void ForEachType(const std::function<void(const TypeInfo&)>& fn);

  // Engine internals used by TypeBuilder.
  static TypeInfo& Declare(std::string_view name, std::type_index type, bool isObject);
  static void AddEnum(std::string_view name, std::type_index type,
                      std::initializer_list<std::pair<std::string_view, int>> values);
};

// Registers the engine core's own types (Component, Transform, GameObject and its "SetActive").
// Each later library adds its own RegisterXxxTypes(). Idempotent; the registry calls it itself
// before its first lookup.
void RegisterCoreTypes();

template <typename T, typename Enable = void>
struct FieldCodec;

// Chained calls that fill one TypeInfo; see the example at the top.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base class of T");
    static_assert(std::is_base_of_v<Object, T>, "plain structs are registered without a base");
    m_info.baseType = typeid(B);
    return *this;
  }

  // Not creatable from data (Transform; abstract bases are detected by themselves).
  TypeBuilder& NotAddable() {
    m_info.create = nullptr;
    return *this;
  }

  template <typename F, typename C>
  TypeBuilder& Field(std::string_view name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "Field: the member must belong to T or a base of T");
    static_assert(!std::is_function_v<F>, "Field: pass a data member; methods go to Method");
    F T::*field = member;
    AddField(name, typeid(F), [field](void* object, const JsonValue& json, FieldContext& context) {
      T& self = Self(object);
      F value = self.*field;  // start from the current value: an object may set some members only
      if (!FieldCodec<F>::Read(json, value, context)) return false;
      self.*field = std::move(value);
      return true;
    });
    return *this;
  }

  template <typename C>
  TypeBuilder& Method(std::string_view name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod(name, ArgumentKind::None, [fn](void* o, const MessageArgument&) { (Self(o).*fn)(); });
  }
  template <typename C>
  TypeBuilder& Method(std::string_view name, void (C::*fn)(int)) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod(name, ArgumentKind::Int, [fn](void* o, const MessageArgument& a) { (Self(o).*fn)(a.intValue); });
  }
  template <typename C>
  TypeBuilder& Method(std::string_view name, void (C::*fn)(float)) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod(name, ArgumentKind::Float,
                     [fn](void* o, const MessageArgument& a) { (Self(o).*fn)(a.floatValue); });
  }
  template <typename C>
  TypeBuilder& Method(std::string_view name, void (C::*fn)(const std::string&)) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod(name, ArgumentKind::String, [fn](void* o, const MessageArgument& a) {
      static const std::string empty;
      (Self(o).*fn)(a.stringValue ? *a.stringValue : empty);
    });
  }
  template <typename C>
  TypeBuilder& Method(std::string_view name, void (C::*fn)(bool)) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod(name, ArgumentKind::Bool, [fn](void* o, const MessageArgument& a) { (Self(o).*fn)(a.boolValue); });
  }

  const TypeInfo& Info() const { return m_info; }

 private:
  static T& Self(void* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T&>(*static_cast<Object*>(object));
    } else {
      return *static_cast<T*>(object);
    }
  }
  void AddField(std::string_view name, std::type_index type, FieldReader read) {
    for (auto& field : m_info.fields) {
      if (field.name == name) {
        field.read = std::move(read);
        field.type = type;
        return;
      }
    }
    m_info.fields.push_back(FieldInfo{std::string(name), std::move(read), type});
  }
  TypeBuilder& AddMethod(std::string_view name, ArgumentKind argument, MethodInvoker call) {
    for (auto& method : m_info.methods) {
      if (method.name == name && method.argument == argument) {
        method.call = std::move(call);
        return *this;
      }
    }
    m_info.methods.push_back(MethodInfo{std::string(name), argument, std::move(call)});
    return *this;
  }

  TypeInfo& m_info;
};

template <typename T>
TypeBuilder<T> TypeRegistry::Register(std::string_view name) {
  static_assert(std::is_class_v<T>, "Register needs a class");
  constexpr bool isObject = std::is_base_of_v<Object, T>;
  TypeInfo& info = Declare(name, typeid(T), isObject);
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    if (!info.create) {
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      info.hooks = HooksOf<T>();
    }
  }
  return TypeBuilder<T>(info);
}

// --- Field codecs ------------------------------------------------------------------------------
// FieldCodec<T>::Read(json, value, context) sets `value` from `json` or fails. The common ones
// live in Reflection.cpp; these templates only adapt them to the field's C++ type.

namespace codec {
bool ReadBool(const JsonValue& json, bool& out, FieldContext& context);
bool ReadInteger(const JsonValue& json, std::int64_t min, std::int64_t max, std::int64_t& out, FieldContext& context);
bool ReadDouble(const JsonValue& json, double& out, FieldContext& context);
bool ReadString(const JsonValue& json, std::string& out, FieldContext& context);
bool ReadEnum(const JsonValue& json, std::type_index type, int& out, FieldContext& context);
// `count` floats from [a, b, ..] or from an object with members named by `names` ("xyzw");
// members an object leaves out keep their value.
bool ReadFloats(const JsonValue& json, float* values, int count, const char* names, FieldContext& context);
bool ReadQuaternion(const JsonValue& json, Quaternion& out, FieldContext& context);
bool ReadColor(const JsonValue& json, Color& out, FieldContext& context);
bool ReadLayerMask(const JsonValue& json, LayerMask& out, FieldContext& context);
// A path (or null / "" for none). Sets `out` to the object, or nullptr when there is none
// (a missing target is reported, not failed).
bool ReadObjectPath(const JsonValue& json, GameObject*& out, FieldContext& context);
// A component of `object` of type `type`, for Ref<T> fields: reported when missing.
void ReportMissingComponent(GameObject& object, std::type_index type, FieldContext& context);
bool ReadResourcePath(const JsonValue& json, std::string& out, FieldContext& context);
bool ReadStruct(const JsonValue& json, std::type_index type, void* object, FieldContext& context);
bool ReadEventBinding(const JsonValue& json, EventBinding& out, FieldContext& context);
}  // namespace codec

// Plain structs registered with TypeRegistry::Register<S>: an object of their fields.
template <typename T, typename Enable>
struct FieldCodec {
  static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                "no FieldCodec for this field type (register the struct, or write a codec)");
  static bool Read(const JsonValue& json, T& out, FieldContext& context) {
    return codec::ReadStruct(json, typeid(T), &out, context);
  }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const JsonValue& json, bool& out, FieldContext& context) {
    return codec::ReadBool(json, out, context);
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const JsonValue& json, T& out, FieldContext& context) {
    // Unsigned 64-bit values beyond int64 are out of reach of a double anyway.
    constexpr std::uint64_t c_Int64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    constexpr std::int64_t max = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) > c_Int64Max
                                     ? std::numeric_limits<std::int64_t>::max()
                                     : static_cast<std::int64_t>(std::numeric_limits<T>::max());
    std::int64_t value = 0;
    if (!codec::ReadInteger(json, static_cast<std::int64_t>(std::numeric_limits<T>::min()), max, value, context)) {
      return false;
    }
    out = static_cast<T>(value);
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const JsonValue& json, T& out, FieldContext& context) {
    double value = 0.0;
    if (!codec::ReadDouble(json, value, context)) return false;
    // A double beyond the float range does not convert (undefined, not infinity).
    if constexpr (std::is_same_v<T, float>) {
      if (!json.FitsFloat()) return context.Fail(json.Dump() + " is beyond the range of a float");
    }
    out = static_cast<T>(value);
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const JsonValue& json, std::string& out, FieldContext& context) {
    return codec::ReadString(json, out, context);
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const JsonValue& json, T& out, FieldContext& context) {
    int value = 0;
    if (!codec::ReadEnum(json, typeid(T), value, context)) return false;
    out = static_cast<T>(value);
    return true;
  }
};

template <>
struct FieldCodec<Vector2> {
  static bool Read(const JsonValue& json, Vector2& out, FieldContext& context) {
    float v[2] = {out.x, out.y};
    if (!codec::ReadFloats(json, v, 2, "xy", context)) return false;
    out = Vector2(v[0], v[1]);
    return true;
  }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(const JsonValue& json, Vector3& out, FieldContext& context) {
    float v[3] = {out.x, out.y, out.z};
    if (!codec::ReadFloats(json, v, 3, "xyz", context)) return false;
    out = Vector3(v[0], v[1], v[2]);
    return true;
  }
};

template <>
struct FieldCodec<Vector4> {
  static bool Read(const JsonValue& json, Vector4& out, FieldContext& context) {
    float v[4] = {out.x, out.y, out.z, out.w};
    if (!codec::ReadFloats(json, v, 4, "xyzw", context)) return false;
    out = Vector4(v[0], v[1], v[2], v[3]);
    return true;
  }
};

template <>
struct FieldCodec<Quaternion> {
  static bool Read(const JsonValue& json, Quaternion& out, FieldContext& context) {
    return codec::ReadQuaternion(json, out, context);
  }
};

template <>
struct FieldCodec<Color> {
  static bool Read(const JsonValue& json, Color& out, FieldContext& context) {
    return codec::ReadColor(json, out, context);
  }
};

template <>
struct FieldCodec<LayerMask> {
  static bool Read(const JsonValue& json, LayerMask& out, FieldContext& context) {
    return codec::ReadLayerMask(json, out, context);
  }
};

template <typename T>
struct FieldCodec<Ref<T>> {
  static bool Read(const JsonValue& json, Ref<T>& out, FieldContext& context) {
    GameObject* object = nullptr;
    if (!codec::ReadObjectPath(json, object, context)) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
      out.Reset(object);
    } else {
      static_assert(std::is_base_of_v<Component, T>, "Ref fields hold a GameObject or a component type");
      T* component = object ? object->GetComponent<T>() : nullptr;
      if (object && !component) codec::ReportMissingComponent(*object, typeid(T), context);
      out.Reset(component);
    }
    return true;
  }
};

template <typename T>
struct FieldCodec<ResourceRef<T>> {
  static bool Read(const JsonValue& json, ResourceRef<T>& out, FieldContext& context) {
    std::string path;
    if (!codec::ReadResourcePath(json, path, context)) return false;
    out.SetPath(std::move(path));
    return true;
  }
};

template <>
struct FieldCodec<EventBinding> {
  static bool Read(const JsonValue& json, EventBinding& out, FieldContext& context) {
    return codec::ReadEventBinding(json, out, context);
  }
};

template <typename T, typename Allocator>
struct FieldCodec<std::vector<T, Allocator>> {
  static bool Read(const JsonValue& json, std::vector<T, Allocator>& out, FieldContext& context) {
    if (json.IsNull()) {
      out.clear();
      return true;
    }
    if (!json.IsArray()) {
      return context.Fail("expected an array, got " + std::string(json.TypeName()));
    }
    std::vector<T, Allocator> items(json.Size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      T item{};
      if (!FieldCodec<T>::Read(json[i], item, context)) {
        // Appended piece by piece: g++ 12 at -O2 raises a false -Wrestrict on "[" + ... + ...
        std::string message = "[";
        message += std::to_string(i);
        message += "]: ";
        message += context.Error();
        return context.Fail(std::move(message));
      }
      items[i] = std::move(item);
    }
    out = std::move(items);
    return true;
  }
};

}  // namespace engine
