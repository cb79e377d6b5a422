// JsonValue: the engine's own JSON value tree (null, bool, number, string, array, object) and its
// reader and writer. Scene and template files and server answers are read into it, so only
// JsonValue.cpp ever includes the (heavy) JSON library header.
//
// Contents: building values · parsing and dumping · type tests · reading with defaults ·
// arrays and objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JsonValue {
 public:
  enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  // Members keep the order they were written in (a file reads back as it was written).
  using Object = std::vector<Member>;

  // --- Building ---------------------------------------------------------------------------
  JsonValue() = default;  // null
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : m_value(value) {}
  JsonValue(int value) : m_value(static_cast<double>(value)) {}
  JsonValue(unsigned value) : m_value(static_cast<double>(value)) {}
  JsonValue(std::int64_t value) : m_value(static_cast<double>(value)) {}
  JsonValue(std::uint64_t value) : m_value(static_cast<double>(value)) {}
  JsonValue(float value) : m_value(static_cast<double>(value)) {}
  JsonValue(double value) : m_value(value) {}
  JsonValue(const char* value) : m_value(std::string(value)) {}
  JsonValue(std::string_view value) : m_value(std::string(value)) {}
  JsonValue(std::string value) : m_value(std::move(value)) {}
  JsonValue(Array items) : m_value(std::move(items)) {}
  JsonValue(Object members) : m_value(std::move(members)) {}

  static JsonValue MakeArray(Array items = {}) { return JsonValue(std::move(items)); }
  static JsonValue MakeObject(Object members = {}) { return JsonValue(std::move(members)); }

  // Appends to an array (any other value becomes an empty array first). Returns the new item.
  JsonValue& Append(JsonValue item);
  // Sets a member of an object (any other value becomes an empty object first), replacing one
  // of the same key in place or appending. Returns the member's value.
  JsonValue& Set(std::string_view key, JsonValue value);
  // Appends a member without looking for the key (as a parser does with a repeated key).
  JsonValue& AddMember(std::string key, JsonValue value);

  // A tree may be destroyed whatever its depth: containers are taken apart without recursion.
  ~JsonValue();
  JsonValue(const JsonValue&) = default;
  JsonValue(JsonValue&&) noexcept = default;
  JsonValue& operator=(const JsonValue&) = default;
  JsonValue& operator=(JsonValue&&) noexcept = default;

  // --- Parsing and dumping ----------------------------------------------------------------
  // Arrays and objects nested deeper than this are refused. Every JSON file the game reads
  // (scenes, templates, settings, preferences, saves, match files) comes through Parse, and the
  // code that walks a tree recurses over it; a hand-made file a few hundred kilobytes of "["
  // long would otherwise run the stack out. The game's own files nest fewer than 20 levels.
  static constexpr int c_MaxDepth = 256;
  // The whole text must be one JSON value, nested at most c_MaxDepth levels, with every number
  // finite. On failure: nullopt, and `error` (if given) says what and where ("line 3, column
  // 12: ...").
  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
  // indent < 0: one line, no spaces. Otherwise pretty-printed with that many spaces per level.
  // Whole numbers within ±2^53 are written without a fraction.
  std::string Dump(int indent = -1) const;

  // --- Type tests -------------------------------------------------------------------------
  Type GetType() const { return static_cast<Type>(m_value.index()); }
  bool IsNull() const { return GetType() == Type::Null; }
  bool IsBool() const { return GetType() == Type::Bool; }
  bool IsNumber() const { return GetType() == Type::Number; }
  // A number with no fraction (3, -2, 1e3), within ±2^53 where doubles hold integers exactly.
  bool IsInteger() const;
  // A finite number within the float range (what a float field or tag can hold).
  bool FitsFloat() const;
  bool IsString() const { return GetType() == Type::String; }
  bool IsArray() const { return GetType() == Type::Array; }
  bool IsObject() const { return GetType() == Type::Object; }
  // "null", "bool", "number", "string", "array" or "object", for messages.
  static std::string_view TypeName(Type type);
  std::string_view TypeName() const { return TypeName(GetType()); }

  // --- Reading with defaults: the fallback when the value is not of that type --------------
  bool AsBool(bool fallback = false) const;
  double AsDouble(double fallback = 0.0) const;
  // A number beyond the float range (1e39) is not a float: the fallback.
  float AsFloat(float fallback = 0.0f) const;
  // Truncates towards zero; saturates at the int range.
  int AsInt(int fallback = 0) const;
  std::int64_t AsInt64(std::int64_t fallback = 0) const;
  std::string AsString(std::string_view fallback = {}) const;
  // The string itself (no copy), or nullptr when this is not a string.
  const std::string* StringIf() const { return std::get_if<std::string>(&m_value); }

  // --- Arrays and objects -----------------------------------------------------------------
  // Items of an array (empty for anything else).
  const Array& Items() const;
  // Members of an object in written order (empty for anything else).
  const Object& Members() const;
  // Number of items or members; 0 for other values.
  std::size_t Size() const;
  // The member of that key (the last one if a file repeats a key), or nullptr.
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  // Like Find, but a missing member (or a non-object) reads as a shared null value.
  const JsonValue& operator[](std::string_view key) const;
  // An array's item, or a shared null value when out of range.
  const JsonValue& operator[](std::size_t index) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  bool operator==(const JsonValue& other) const = default;

 private:
  // Order matches Type.
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> m_value;
};

}  // namespace engine
