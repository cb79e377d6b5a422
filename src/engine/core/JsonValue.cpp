#include "engine/core/JsonValue.h"

#include <fmt/format.h>
#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Past this, doubles can't hold every integer: 9007199254740993 is stored as 9007199254740992.
constexpr double c_MaxExactInteger = 9007199254740992.0;  // 2^53

const JsonValue& SharedNull() {
  // Static, so the references handed out by operator[] stay valid and lookups can be chained
  // through missing members.
  static const JsonValue null;
  return null;
}

// Reads JSON text (RFC 8259, with // and /* */ comments, as asset files are written by hand)
// straight into a JsonValue: members stay in file order, repeated keys are kept (Find answers
// the last). It accepts what the JSON library accepts, with its numbers: a whole number is read
// exactly and then made a double (so "-0" is 0), any other by correct rounding; a number beyond
// a double is refused, one too small to tell from zero is kept as the nearest double. Strings
// must be well-formed UTF-8 without control characters; escaped surrogates must pair. A UTF-8
// byte order mark at the start is skipped.
// The library's own reader took 80 instructions a byte; a level reads 700 KB of scenes and
// templates, and this reader is several times faster.
class Reader {
 public:
  explicit Reader(std::string_view text) : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size()) {}

  bool Read(JsonValue& root) {
    if (m_end - m_at >= 3 && static_cast<unsigned char>(m_at[0]) == 0xEF && static_cast<unsigned char>(m_at[1]) == 0xBB &&
        static_cast<unsigned char>(m_at[2]) == 0xBF) {
      m_at += 3;
    }
    if (!Skip()) return false;
    if (!Value(root, 0)) return false;
    if (!Skip()) return false;
    // A NUL byte ends the text, as it does for the library (whatever follows is not read).
    if (m_at != m_end && *m_at != '\0') return Fail("syntax error: more text after the value");
    return true;
  }

  // Stays empty unless the parser reports an error or Parse catches an exception.
  std::string error;

 private:
  // Whitespace and comments.
  bool Skip() {
    for (;;) {
      while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) ++m_at;
      if (m_at == m_end || *m_at != '/') return true;
      if (m_end - m_at < 2 || (m_at[1] != '/' && m_at[1] != '*')) return Fail("invalid comment; expecting '/' or '*' after '/'");
      if (m_at[1] == '/') {
        // To the end of the line; a NUL byte ends it too, as for the library.
        m_at += 2;
        while (m_at != m_end && *m_at != '\n' && *m_at != '\r' && *m_at != '\0') ++m_at;
        if (m_at != m_end) ++m_at;
      } else {
        const char* start = m_at;
        m_at += 2;
        for (;;) {
          if (m_end - m_at < 2 || *m_at == '\0') {
            m_at = start;
            return Fail("invalid comment; missing closing '*/'");
          }
          if (m_at[0] == '*' && m_at[1] == '/') break;
          ++m_at;
        }
        m_at += 2;
      }
    }
  }

  bool Value(JsonValue& out, int depth) {
    if (m_at == m_end) return Fail("syntax error: unexpected end of input; expected a value");
    switch (*m_at) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = JsonValue(std::move(text));
        return true;
      }
      case 't':
        return Word("true", JsonValue(true), out);
      case 'f':
        return Word("false", JsonValue(false), out);
      case 'n':
        return Word("null", JsonValue(), out);
      default:
        if (*m_at == '-' || (*m_at >= '0' && *m_at <= '9')) return Number(out);
        return Fail("syntax error: expected a value");
    }
  }

  bool Word(std::string_view word, JsonValue value, JsonValue& out) {
    if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word) {
      return Fail("syntax error: invalid literal");
    }
    m_at += word.size();
    out = std::move(value);
    return true;
  }

  bool Open(int depth) {
    if (depth >= JsonValue::c_MaxDepth) {
      error = fmt::format("arrays and objects nest deeper than {} levels", JsonValue::c_MaxDepth);
      return false;
    }
    ++m_at;
    return Skip();
  }

  // Takes `c` if it comes next.
  bool Accept(char c) {
    if (m_at == m_end || *m_at != c) return false;
    ++m_at;
    return true;
  }

  bool Array(JsonValue& out, int depth) {
    if (!Open(depth)) return false;
    out = JsonValue::MakeArray();
    if (Accept(']')) return true;
    for (;;) {
      // Parsed in place: only the last item is being read, so the reference stays good.
      if (!Value(out.Append(JsonValue()), depth + 1) || !Skip()) return false;
      if (Accept(',')) {
        if (!Skip()) return false;
        continue;
      }
      if (Accept(']')) return true;
      return Fail("syntax error: expected ',' or ']' in an array");
    }
  }

  bool Object(JsonValue& out, int depth) {
    if (!Open(depth)) return false;
    out = JsonValue::MakeObject();
    if (Accept('}')) return true;
    for (;;) {
      if (m_at == m_end || *m_at != '"') return Fail("syntax error: expected a member name in quotes");
      std::string key;
      if (!String(key) || !Skip()) return false;
      if (!Accept(':')) return Fail("syntax error: expected ':' after a member name");
      if (!Skip() || !Value(out.AddMember(std::move(key), JsonValue()), depth + 1) || !Skip()) return false;
      if (Accept(',')) {
        if (!Skip()) return false;
        continue;
      }
      if (Accept('}')) return true;
      return Fail("syntax error: expected ',' or '}' in an object");
    }
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Four hex digits after "\u"; -1 if they are not.
  int Escaped(const char* at) const {
    if (m_end - at < 4) return -1;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = Hex(at[i]);
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  }
  // Bytes after a UTF-8 lead byte that make a well-formed character (RFC 3629), or 0.
  std::size_t Utf8Length(const unsigned char* at) const {
    const std::size_t room = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(m_end) - at);
    const unsigned char lead = at[0];
    auto in = [&](std::size_t i, unsigned char lo, unsigned char hi) { return i < room && at[i] >= lo && at[i] <= hi; };
    if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (lead == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (lead == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
  }

  bool String(std::string& out) {
    const char* start = m_at;
    ++m_at;  // the opening quote
    for (;;) {
      // Plain ASCII in one piece.
      const char* run = m_at;
      while (m_at != m_end) {
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++m_at;
      }
      out.append(run, static_cast<std::size_t>(m_at - run));
      if (m_at == m_end) {
        m_at = start;
        return Fail("invalid string: missing closing quote");
      }
      const auto c = static_cast<unsigned char>(*m_at);
      if (c == '"') {
        ++m_at;
        return true;
      }
      if (c < 0x20) return Fail("invalid string: control characters must be escaped");
      if (c >= 0x80) {
        const std::size_t length = Utf8Length(reinterpret_cast<const unsigned char*>(m_at));
        if (length == 0) return Fail("invalid string: ill-formed UTF-8 byte");
        out.append(m_at, length);
        m_at += static_cast<std::ptrdiff_t>(length);
        continue;
      }
      // An escape.
      if (m_end - m_at < 2) return Fail("invalid string: an escape at the end of the text");
      const char kind = m_at[1];
      m_at += 2;
      switch (kind) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          const int code = Escaped(m_at);
          if (code < 0) return Fail("invalid string: '\\u' must be followed by 4 hex digits");
          m_at += 4;
          std::uint32_t point = static_cast<std::uint32_t>(code);
          if (point >= 0xD800 && point <= 0xDBFF) {
            const int low = m_end - m_at >= 2 && m_at[0] == '\\' && m_at[1] == 'u' ? Escaped(m_at + 2) : -1;
            if (low < 0xDC00 || low > 0xDFFF) {
              return Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            }
            m_at += 6;
            point = 0x10000 + ((point - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
          } else if (point >= 0xDC00 && point <= 0xDFFF) {
            return Fail("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
          }
          Utf8::Append(out, static_cast<char32_t>(point));  // never a lone surrogate here
          break;
        }
        default:
          m_at -= 2;
          return Fail("invalid string: forbidden character after backslash");
      }
    }
  }

  bool Number(JsonValue& out) {
    const char* start = m_at;
    auto digits = [&] {
      const char* from = m_at;
      while (m_at != m_end && *m_at >= '0' && *m_at <= '9') ++m_at;
      return m_at != from;
    };
    if (*m_at == '-') ++m_at;
    if (m_at != m_end && *m_at == '0') {
      ++m_at;
    } else if (!digits()) {
      return Fail("syntax error: invalid number; expected a digit");
    }
    bool whole = true;
    if (m_at != m_end && *m_at == '.') {
      whole = false;
      ++m_at;
      if (!digits()) return Fail("syntax error: invalid number; expected a digit after '.'");
    }
    if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
      whole = false;
      ++m_at;
      if (m_at != m_end && (*m_at == '+' || *m_at == '-')) ++m_at;
      if (!digits()) return Fail("syntax error: invalid number; expected a digit in the exponent");
    }
    if (whole) {
      // Exactly, then to the nearest double, as whole numbers always were; past 64 bits, as
      // any other number.
      if (*start == '-') {
        std::int64_t value = 0;
        if (auto [end, ec] = std::from_chars(start, m_at, value); ec == std::errc() && end == m_at) {
          out = JsonValue(static_cast<double>(value));
          return true;
        }
      } else {
        std::uint64_t value = 0;
        if (auto [end, ec] = std::from_chars(start, m_at, value); ec == std::errc() && end == m_at) {
          out = JsonValue(static_cast<double>(value));
          return true;
        }
      }
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(start, m_at, value);
    if (ec == std::errc::result_out_of_range) {
      // Too large for a double is refused; too small is the nearest double (C's strtod, in the
      // "C" locale, gives it where from_chars gives up).
      static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
      const std::string token(start, m_at);
      value = ::strtod_l(token.c_str(), nullptr, c_locale);
    } else if (ec != std::errc() || end != m_at) {
      return Fail("syntax error: invalid number");
    }
    if (!std::isfinite(value)) {
      m_at = start;
      return Fail("number overflow: beyond a double");
    }
    out = JsonValue(value);
    return true;
  }

  // "line L, column C: why", for the place being read (lines and columns count from 1, columns
  // in bytes).
  bool Fail(std::string_view why) {
    int line = 1;
    const char* lineStart = m_begin;
    for (const char* c = m_begin; c < m_at; ++c) {
      if (*c == '\n') {
        ++line;
        lineStart = c + 1;
      }
    }
    error = fmt::format("line {}, column {}: {}", line, m_at - lineStart + 1, why);
    return false;
  }

  const char* m_begin;
  const char* m_at;
  const char* m_end;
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
  // The reference holds only until the array next grows.
  return items.back();
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (!IsObject()) m_value = Object{};
  auto* members = &std::get<Object>(m_value);
  // Searched from the back so that Set changes the same member Find answers. With "a" stored as 1
  // and then 2, setting it to 5 leaves 1 and 5.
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
  Reader reader(text);
  JsonValue root;
  if (!reader.Read(root)) {
    if (error) *error = reader.error.empty() ? std::string("malformed JSON") : reader.error;
    return std::nullopt;
  }
  return root;
}

std::string JsonValue::Dump(int indent) const {
  // Non-ASCII text is written as it is, and invalid UTF-8 is replaced by U+FFFD, where the
  // library's default would throw.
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
  // Only a real bool counts; the number 1 gives the fallback.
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
  // The limits are tested before the cast, since casting an out-of-range double is undefined. 3e9
  // gives 2147483647, -2.7 gives -2, and NaN gives the fallback.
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
  // A static empty array lets callers loop over any value by reference without testing its type.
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
  // Walks backwards so the last of several equal keys wins; the cost is linear in the number of
  // members.
  for (auto it = members->rbegin(); it != members->rend(); ++it) {
    if (it->first == key) return &it->second;
  }
  return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
  // Casting const away is sound because this overload runs on a non-const object.
  return const_cast<JsonValue*>(static_cast<const JsonValue&>(*this).Find(key));
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  const JsonValue* found = Find(key);
  return found ? *found : SharedNull();
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  // Items() is empty for anything but an array, so indexing other types falls through to the
  // shared null.
  const Array& items = Items();
  return index < items.size() ? items[index] : SharedNull();
}

}  // namespace engine
