#include "engine/core/JsonValue.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {
namespace {

constexpr double c_MaxExactInteger = 9007199254740992.0;  // 2^53

const JsonValue& SharedNull() {
  static const JsonValue null;
  return null;
}

// Builds a JsonValue straight from the library's event stream: no intermediate tree, members
// stay in file order, repeated keys are kept (Find answers the last).
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonValue root;
  std::string error;

  bool null() override { return Add(JsonValue()); }
  bool boolean(bool value) override { return Add(JsonValue(value)); }
  bool number_integer(number_integer_t value) override { return Add(JsonValue(static_cast<double>(value))); }
  bool number_unsigned(number_unsigned_t value) override { return Add(JsonValue(static_cast<double>(value))); }
  // The library itself refuses numbers beyond double ("number overflow"), so every number is finite.
  bool number_float(number_float_t value, const string_t&) override {
    return Add(JsonValue(static_cast<double>(value)));
  }
  bool string(string_t& value) override { return Add(JsonValue(std::move(value))); }
  bool binary(binary_t&) override { return Add(JsonValue()); }
  bool start_object(std::size_t) override { return Open(JsonValue::MakeObject()); }
  bool key(string_t& value) override {
    m_key = std::move(value);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::MakeArray()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library says "[json.exception.parse_error.101] parse error at line 2, column 5: ...";
    // keep the part from the position on.
    std::string_view what = ex.what();
    const auto at = what.find(" at line ");
    error = at == std::string_view::npos ? std::string(what) : std::string(what.substr(at + 4));
    return false;
  }

 private:
  bool Add(JsonValue value) {
    Insert(std::move(value));
    return true;
  }
  bool Open(JsonValue container) {
    if (m_stack.size() >= static_cast<std::size_t>(JsonValue::c_MaxDepth)) {
      return Refuse(fmt::format("arrays and objects nest deeper than {} levels", JsonValue::c_MaxDepth));
    }
    m_stack.push_back(&Insert(std::move(container)));
    return true;
  }
  bool Close() {
    m_stack.pop_back();
    return true;
  }
  // Stops the parse: the library then answers false without a message of its own.
  bool Refuse(std::string why) {
    error = std::move(why);
    return false;
  }
  JsonValue& Insert(JsonValue value) {
    if (m_stack.empty()) {
      root = std::move(value);
      return root;
    }
    JsonValue& top = *m_stack.back();
    // Only the innermost container grows, so the pointers to its ancestors stay valid.
    if (top.IsArray()) return top.Append(std::move(value));
    return top.AddMember(std::move(m_key), std::move(value));
  }

  std::vector<JsonValue*> m_stack;
  std::string m_key;
};

nlohmann::ordered_json ToLibrary(const JsonValue& value) {
  switch (value.GetType()) {
    case JsonValue::Type::Null:
      return nullptr;
    case JsonValue::Type::Bool:
      return value.AsBool();
    case JsonValue::Type::Number:
      if (value.IsInteger()) return static_cast<std::int64_t>(value.AsDouble());
      return value.AsDouble();
    case JsonValue::Type::String:
      return *value.StringIf();
    case JsonValue::Type::Array: {
      auto out = nlohmann::ordered_json::array();
      for (const auto& item : value.Items()) out.push_back(ToLibrary(item));
      return out;
    }
    case JsonValue::Type::Object: {
      // The library's ordered object looks each key up by a linear search, which made writing an
      // object of many members (a save of 200,000 tags) take minutes. Members go straight into
      // its list instead; a repeated key keeps its first place and its last value, as before.
      auto out = nlohmann::ordered_json::object();
      auto& members =
          static_cast<nlohmann::ordered_json::object_t::Container&>(out.get_ref<nlohmann::ordered_json::object_t&>());
      members.reserve(value.Size());
      std::unordered_map<std::string_view, std::size_t> index;
      for (const auto& [key, member] : value.Members()) {
        if (auto [at, added] = index.emplace(key, members.size()); !added) {
          members[at->second].second = ToLibrary(member);
        } else {
          members.emplace_back(key, ToLibrary(member));
        }
      }
      return out;
    }
  }
  return nullptr;
}

}  // namespace

JsonValue::~JsonValue() {
  // The default destructor would recurse once per level. Instead the children of every container
  // met are moved out onto one list, leaving each value to destroy with no children of its own.
  auto takeChildren = [](JsonValue& value, std::vector<JsonValue>& into) {
    if (auto* items = std::get_if<Array>(&value.m_value)) {
      for (auto& item : *items) {
        if (item.Size() > 0) into.push_back(std::move(item));
      }
      items->clear();
    } else if (auto* members = std::get_if<Object>(&value.m_value)) {
      for (auto& member : *members) {
        if (member.second.Size() > 0) into.push_back(std::move(member.second));
      }
      members->clear();
    }
  };
  if (Size() == 0) return;
  // Shallow trees (nearly all) need no list: only containers that hold containers do.
  bool nested = false;
  for (const auto& item : Items()) nested = nested || item.Size() > 0;
  for (const auto& member : Members()) nested = nested || member.second.Size() > 0;
  if (!nested) return;
  std::vector<JsonValue> pending;
  takeChildren(*this, pending);
  while (!pending.empty()) {
    JsonValue next = std::move(pending.back());
    pending.pop_back();
    takeChildren(next, pending);
  }
}

JsonValue& JsonValue::Append(JsonValue item) {
  if (!IsArray()) m_value = Array{};
  auto& items = std::get<Array>(m_value);
  items.push_back(std::move(item));
  return items.back();
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (!IsObject()) m_value = Object{};
  auto* members = &std::get<Object>(m_value);
  for (auto it = members->rbegin(); it != members->rend(); ++it) {
    if (it->first == key) {
      it->second = std::move(value);
      return it->second;
    }
  }
  members->emplace_back(std::string(key), std::move(value));
  return members->back().second;
}

JsonValue& JsonValue::AddMember(std::string key, JsonValue value) {
  if (!IsObject()) m_value = Object{};
  auto& members = std::get<Object>(m_value);
  members.emplace_back(std::move(key), std::move(value));
  return members.back().second;
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
  TreeBuilder builder;
  bool ok = false;
  try {
    // Comments are allowed: asset files are written by hand.
    ok = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true);
  } catch (const std::exception& e) {
    builder.error = e.what();
    ok = false;
  }
  if (!ok) {
    if (error) *error = builder.error.empty() ? std::string("malformed JSON") : builder.error;
    return std::nullopt;
  }
  return std::move(builder.root);
}

std::string JsonValue::Dump(int indent) const {
  return ToLibrary(*this).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool JsonValue::IsInteger() const {
  const double* number = std::get_if<double>(&m_value);
  return number && std::isfinite(*number) && std::floor(*number) == *number && std::fabs(*number) <= c_MaxExactInteger;
}

bool JsonValue::FitsFloat() const {
  const double* number = std::get_if<double>(&m_value);
  // Converting a double beyond the largest float is undefined behaviour, not infinity.
  return number && std::isfinite(*number) &&
         std::fabs(*number) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::string_view JsonValue::TypeName(Type type) {
  switch (type) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return "bool";
    case Type::Number:
      return "number";
    case Type::String:
      return "string";
    case Type::Array:
      return "array";
    case Type::Object:
      return "object";
  }
  return "null";
}

bool JsonValue::AsBool(bool fallback) const {
  const bool* value = std::get_if<bool>(&m_value);
  return value ? *value : fallback;
}

double JsonValue::AsDouble(double fallback) const {
  const double* value = std::get_if<double>(&m_value);
  return value ? *value : fallback;
}

float JsonValue::AsFloat(float fallback) const {
  const double* value = std::get_if<double>(&m_value);
  return value && FitsFloat() ? static_cast<float>(*value) : fallback;
}

int JsonValue::AsInt(int fallback) const {
  const double* value = std::get_if<double>(&m_value);
  if (!value || std::isnan(*value)) return fallback;
  if (*value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (*value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(*value);
}

std::int64_t JsonValue::AsInt64(std::int64_t fallback) const {
  const double* value = std::get_if<double>(&m_value);
  if (!value || std::isnan(*value)) return fallback;
  // 2^63 is exactly representable; anything at or past it saturates.
  if (*value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (*value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(*value);
}

std::string JsonValue::AsString(std::string_view fallback) const {
  const std::string* value = std::get_if<std::string>(&m_value);
  return value ? *value : std::string(fallback);
}

const JsonValue::Array& JsonValue::Items() const {
  static const Array empty;
  const Array* items = std::get_if<Array>(&m_value);
  return items ? *items : empty;
}

const JsonValue::Object& JsonValue::Members() const {
  static const Object empty;
  const Object* members = std::get_if<Object>(&m_value);
  return members ? *members : empty;
}

std::size_t JsonValue::Size() const {
  if (const Array* items = std::get_if<Array>(&m_value)) return items->size();
  if (const Object* members = std::get_if<Object>(&m_value)) return members->size();
  return 0;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  const Object* members = std::get_if<Object>(&m_value);
  if (!members) return nullptr;
  for (auto it = members->rbegin(); it != members->rend(); ++it) {
    if (it->first == key) return &it->second;
  }
  return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
  return const_cast<JsonValue*>(static_cast<const JsonValue&>(*this).Find(key));
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  const JsonValue* found = Find(key);
  return found ? *found : SharedNull();
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  const Array& items = Items();
  return index < items.size() ? items[index] : SharedNull();
}

}  // namespace engine
