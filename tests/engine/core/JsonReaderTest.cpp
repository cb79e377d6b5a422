// The JSON reader against the JSON library's own, as the game read its files before: every
// shipped asset, a table of tricky texts, and tens of thousands of damaged ones (bytes flipped,
// cut short, spliced) must be accepted or refused alike, and read into the same tree, number
// bits included. The reference builds the tree from the library's event stream with the same
// rules (members in file order, repeated keys kept, at most c_MaxDepth levels).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/JsonValue.h"

using namespace engine;

namespace {

class LibraryTree final : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonValue root;

  bool null() override { return Add(JsonValue()); }
  bool boolean(bool value) override { return Add(JsonValue(value)); }
  bool number_integer(number_integer_t value) override { return Add(JsonValue(static_cast<double>(value))); }
  bool number_unsigned(number_unsigned_t value) override { return Add(JsonValue(static_cast<double>(value))); }
  bool number_float(number_float_t value, const string_t&) override { return Add(JsonValue(static_cast<double>(value))); }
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
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Add(JsonValue value) {
    Insert(std::move(value));
    return true;
  }
  bool Open(JsonValue container) {
    if (m_stack.size() >= static_cast<std::size_t>(JsonValue::c_MaxDepth)) return false;
    m_stack.push_back(&Insert(std::move(container)));
    return true;
  }
  bool Close() {
    m_stack.pop_back();
    return true;
  }
  JsonValue& Insert(JsonValue value) {
    if (m_stack.empty()) {
      root = std::move(value);
      return root;
    }
    JsonValue& top = *m_stack.back();
    if (top.IsArray()) return top.Append(std::move(value));
    return top.AddMember(std::move(m_key), std::move(value));
  }
  std::vector<JsonValue*> m_stack;
  std::string m_key;
};

std::optional<JsonValue> LibraryRead(std::string_view text) {
  LibraryTree tree;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &tree, nlohmann::json::input_format_t::json, true, true);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return std::nullopt;
  return std::move(tree.root);
}

// Equal trees, numbers compared by their bits (so 0 and -0 differ).
bool Same(const JsonValue& a, const JsonValue& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case JsonValue::Type::Number: {
      const double x = a.AsDouble(), y = b.AsDouble();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case JsonValue::Type::Array: {
      if (a.Size() != b.Size()) return false;
      for (std::size_t i = 0; i < a.Size(); ++i) {
        if (!Same(a.Items()[i], b.Items()[i])) return false;
      }
      return true;
    }
    case JsonValue::Type::Object: {
      if (a.Size() != b.Size()) return false;
      for (std::size_t i = 0; i < a.Size(); ++i) {
        if (a.Members()[i].first != b.Members()[i].first || !Same(a.Members()[i].second, b.Members()[i].second)) {
          return false;
        }
      }
      return true;
    }
    default:
      return a == b;
  }
}

// Both readers on one text: "" when they agree, else what differs.
std::string Disagreement(std::string_view text) {
  std::string why;
  const std::optional<JsonValue> ours = JsonValue::Parse(text, &why);
  const std::optional<JsonValue> library = LibraryRead(text);
  if (ours.has_value() != library.has_value()) {
    return ours ? "accepted what the library refuses" : "refused what the library accepts (" + why + ")";
  }
  if (!ours) return why.empty() ? "refused without a message" : "";
  return Same(*ours, *library) ? "" : "read another tree";
}

TEST(JsonReaderTest, EveryShippedAssetReadsAsTheLibraryReadsIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BRACKWING_GAME_ASSETS)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(Disagreement(text), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 100);
}

// Texts at the edges of the grammar: numbers, escapes, UTF-8, comments, the byte order mark.
const char* const c_Edges[] = {
    "0", "-0", "-0.0", "0e0", "1E+2", "1e-2", "-12.5e3", "01", "-", "1.", ".5", "+1", "1e", "1e+", "0x10",
    "9007199254740993", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
    "-9223372036854775809", "123456789012345678901234567890", "1e308", "1e309", "-1e309", "1e-400", "4.9e-324",
    "2.4703282292062328e-324", "0.1", "3.14159265358979323846264338327950288",
    R"("plain")", R"("\" \\ \/ \b \f \n \r \t")", R"("\u0041\u00e9\u4e2d")", R"("\ud83d\ude00")", R"("\ud83d")",
    R"("\ude00")", R"("\ud83d\u0041")", R"("\u12")", R"("\x")", "\"tab\there\"", "\"caf\xC3\xA9\"",
    "\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF0\x9F\x98\x80\"", "\"\x7F\"",
    "\"unterminated", "\xEF\xBB\xBF{}", "\xEF\xBB{}", "// note\n[1]", "/* a */ [1, /* b */ 2] // c",
    "[1] /* open", "/ [1]", "[1,]", "[,1]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":1,\"a\":2}", "[[[]]]", "{}",
    "[]", "", "   ", "\n", "true", "false", "null", "nul", "truex", "[true false]", "{\"k\":[1,{\"m\":null}]}",
    "[1]\n", "[1] [2]", "\t{ \"a\" : [ 1 , 2 ] }\r\n",
};

TEST(JsonReaderTest, EdgesOfTheGrammarReadAsTheLibraryReadsThem) {
  for (const char* edge : c_Edges) {
    EXPECT_EQ(Disagreement(edge), "") << edge;
  }
  // A NUL byte: inside a string refused, between tokens the end of the text, in a comment its end.
  for (const std::string& text : {std::string("\"nul\0in\"", 8), std::string("[1,\0]", 5), std::string("[1]\0junk", 8),
                                 std::string("[1]//c\0 x", 9), std::string("/*\0*/[1]", 8), std::string("\0", 1)}) {
    EXPECT_EQ(Disagreement(text), "") << nlohmann::json(text).dump();
  }
}

TEST(JsonReaderTest, DamagedTextsAreRefusedOrReadAsTheLibraryDoes) {
  // Small valid pieces, spliced and damaged at random (a fixed seed: the same texts every run).
  const std::string pieces[] = {R"({"name":"Gun","components":[{"type":"Light","range":12.5,"on":true}]})",
                                R"([1,-2.5e3,0,"\u00e9\ud83d\ude00",null,[],{}])",
                                "/* c */ {\"a\" : [ 1 , 2 ] , // d\n \"b\" : \"caf\xC3\xA9\" }",
                                R"({"deep":[[[[{"x":[0.1,1e-5,123456789012345678901]}]]]]})"};
  const char specials[] = {'"', '\\', '/', '*', '[', ']', '{', '}', ',', ':', '-', '.', 'e', '0', '9', 'u', ' ',
                           '\n', '\0', '\x7f', '\xC3', '\xA9', '\xED', '\xF4', '\xEF'};
  std::mt19937 random(20270104);
  int accepted = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string text = pieces[random() % std::size(pieces)];
    if (random() % 4 == 0) text.insert(random() % (text.size() + 1), pieces[random() % std::size(pieces)]);
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = specials[random() % std::size(specials)]; break;
        case 1: text.erase(at, 1 + random() % 3); break;
        case 2: text.insert(at, 1, specials[random() % std::size(specials)]); break;
        default: text.resize(at); break;
      }
    }
    const std::string differs = Disagreement(text);
    ASSERT_EQ(differs, "") << "round " << round << ": " << nlohmann::json(text).dump();
    accepted += JsonValue::Parse(text).has_value() ? 1 : 0;
  }
  // Both kinds were tried.
  EXPECT_GT(accepted, 1000);
  EXPECT_LT(accepted, 39000);
}

}  // namespace
