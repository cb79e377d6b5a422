/*
 * Turns comma-separated text into typed rows and writes those rows into reflected objects.
 * ParseTable splits the text into lines and cells, strips the quoting, and stores each cell as an
 * int, a double or a string under its column's name. SetValues then takes a row and, through
 * SetValue, converts each cell to the type of the field its column names. The two number parsers
 * serve both halves, so a cell counts as a number by the same rules when it is read and when it is
 * assigned.
 */
#include "foundation/CSVReader.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/JsonValue.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "foundation/GUIDebug.h"

namespace {

// The blanks number parsing skips around a number (space, tab, line breaks, form feed).
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text and lives no longer than that text; a cell of blanks
// only becomes empty.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Strips the quote character from both ends and drops every backslash.
std::string CleanCell(std::string_view cell) {
  while (!cell.empty() && cell.front() == CSVReader::TRIM_CHARS) cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == CSVReader::TRIM_CHARS) cell.remove_suffix(1);
  std::string out;
  out.reserve(cell.size());
  for (char c : cell) {
    if (c != '\\') out += c;
  }
  return out;
}

// The order matters: int is tried first, then double, and what is left stays text. "12" becomes
// the int 12, "3000000000" does not fit an int and becomes a double, and "1e3" becomes the double
// 1000. A number keeps its value but not its spelling, so "007" is held as 7.
CSVReader::Value TypeCell(std::string text) {
  int whole = 0;
  if (CSVReader::TryParseInt(text, whole)) return whole;
  double decimal = 0.0;
  if (CSVReader::TryParseDouble(text, decimal)) return decimal;
  return text;
}

// Lets a heading such as "Max Speed" find the field MaxSpeed. Only the space character goes; tabs
// stay.
std::string WithoutSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Folds the letters A to Z only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A cell as a boolean: "True" or "False" in any case, or a number (non-zero is true).
std::optional<bool> ToBoolean(const CSVReader::Value& value, std::string& why) {
  if (const int* whole = std::get_if<int>(&value)) return *whole != 0;
  if (const double* decimal = std::get_if<double>(&value)) return *decimal != 0.0;
  const std::string_view text = TrimBlanks(std::get<std::string>(value));
  if (EqualsIgnoreCase(text, "True")) return true;
  if (EqualsIgnoreCase(text, "False")) return false;
  why = "not a boolean (True or False)";
  return std::nullopt;
}

engine::JsonValue ToJson(const CSVReader::Value& value) {
  if (const int* whole = std::get_if<int>(&value)) return engine::JsonValue(*whole);
  if (const double* decimal = std::get_if<double>(&value)) return engine::JsonValue(*decimal);
  return engine::JsonValue(std::get<std::string>(value));
}

// bool is left out on purpose of the list's use: SetValue has a branch of its own for it.
bool IsWholeNumberType(std::type_index type) {
  return type == typeid(int) || type == typeid(unsigned) || type == typeid(short) || type == typeid(unsigned short) ||
         type == typeid(long) || type == typeid(unsigned long) || type == typeid(long long) ||
         type == typeid(unsigned long long) || type == typeid(signed char) || type == typeid(unsigned char);
}

}  // namespace

namespace {

// Takes the table by value so that the rows can be moved out of it; line numbers, cell counts and
// column names are dropped.
std::vector<CSVReader::Row> RowsOf(CSVReader::Table table) {
  std::vector<CSVReader::Row> rows;
  rows.reserve(table.rows.size());
  for (CSVReader::Line& line : table.rows) rows.push_back(std::move(line.row));
  return rows;
}

}  // namespace

std::vector<CSVReader::Row> CSVReader::Read(std::string_view file) { return RowsOf(ReadTable(file)); }

CSVReader::Table CSVReader::ReadTable(std::string_view file) {
  auto text = engine::Resources::Load<engine::TextAsset>(file);
  // A missing asset gives an empty table, which a caller cannot tell from a text with no data
  // lines.
  if (!text) return {};
  return ParseTable(text->Text());
}

std::vector<CSVReader::Row> CSVReader::ReadExternal(const std::string& filename) {
  std::error_code error;
  // The overload with an error code reports a bad path through its result instead of throwing; a
  // directory is turned away here too.
  if (!std::filesystem::is_regular_file(filename, error)) return {};
  std::string text;
  if (!engine::Resources::ReadTextFile(filename, text)) return {};
  return Parse(text);
}

std::vector<CSVReader::Row> CSVReader::Parse(std::string_view text) { return RowsOf(ParseTable(text)); }

CSVReader::Table CSVReader::ParseTable(std::string_view text) {
  Table table;
  const std::vector<std::string_view> lines = SplitLines(text);
  // A single line can only be a heading, so the table stays wholly empty, columns included.
  if (lines.size() <= 1) return table;

  // Copied into strings, because the cells are views into `text`, which may be gone before the
  // table is.
  for (std::string_view name : SplitCells(lines[0])) table.columns.emplace_back(name);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // A line starting with # is a comment, also when its first cell is quoted and the # follows
    // the quote.
    if (line.starts_with("#") || line.starts_with("\"#")) continue;
    const std::vector<std::string_view> cells = SplitCells(line);
    // The first cell decides whether a line counts: blank lines and lines starting with a comma
    // are skipped.
    if (cells.empty() || cells[0].empty()) continue;

    Line row{.row = {}, .number = static_cast<int>(i + 1), .cells = cells.size()};
    // Stops at the shorter of the two. A short line leaves its last columns out of the row, so
    // SetValues does not touch their fields; extra cells are ignored.
    for (std::size_t column = 0; column < table.columns.size() && column < cells.size(); ++column) {
      row.row[table.columns[column]] = TypeCell(CleanCell(cells[column]));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// Quotes play no part here, so a line break inside a quoted cell also ends the line. "a\r\nb"
// gives two lines, "a\n\nb" three with an empty one between.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // A break of two different characters ("\r\n" or "\n\r") is one break; "\n\n" is two.
    const bool pair = i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  // The rest after the last break is kept even when empty, so "a\n" gives "a" and "", and empty
  // text gives one empty line.
  lines.push_back(text.substr(start));
  return lines;
}

// In a,"b,c",d the first comma has two quotes after it and splits, the second has one and does
// not, the third has none and splits. The cells are a, "b,c" and d, with the quotes still on;
// CleanCell takes them off later.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
  // A comma splits when the quotes after it are even in number, that is when the quotes before
  // it have the parity of the line's total: one count up front, then one pass.
  std::size_t quotesLeft = 0;
  for (char c : line) {
    if (c == '"') ++quotesLeft;
  }
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotesLeft;
    } else if (line[i] == ',' && quotesLeft % 2 == 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  // Added without a test, so the result holds at least one cell, and a line ending in a comma ends
  // with an empty cell.
  cells.push_back(line.substr(start));
  return cells;
}

bool CSVReader::SetValues(void* target, const engine::TypeInfo& type, const Row& row, std::string* problems) {
  bool all = true;
  for (const auto& [column, value] : row) {
    // Carries on after a failure, so the other columns are still set and `problems` gathers every
    // fault on the row.
    if (!SetValue(target, type, row, column, problems)) all = false;
  }
  return all;
}

// Returns true when the cell was written, and also when there was nothing to write: no field of
// that name, or an empty cell. `target` must point to an object of the type that `type` describes,
// since it is passed on as a bare pointer.
bool CSVReader::SetValue(void* target, const engine::TypeInfo& type, const Row& row, std::string_view propName,
                         std::string* problems) {
  const std::string fieldName = WithoutSpaces(propName);
  const engine::FieldInfo* field = type.FindField(fieldName);
  if (!field) return true;

  auto note = [&](const std::string& problem) {
    if (!problems) return;
    if (!problems->empty()) *problems += "; ";
    *problems += problem;
  };
  // Logs, records and returns false in one step, so each branch below can end with `return
  // fail(...)`.
  auto fail = [&](std::string_view text, std::string_view why) {
    GUIDebug::LogError("Level.Load: Unable to set {0} to '{1}': {2}", {fieldName, text, why});
    note(fmt::format("column {}, '{}': {}", propName, text, why));
    return false;
  };

  // Looked up by the name as written, spaces included, because that is how ParseTable keys the
  // row; only the field look-up uses the shortened name.
  const auto cell = row.find(propName);
  if (cell == row.end()) {
    GUIDebug::LogError("Level.Load: Unable to set {0} to '{1}': {2}",
                       {fieldName, "key not found in dictionary", "no such column in the row"});
    note(fmt::format("column {}: no cell on the line", propName));
    return false;
  }
  const Value& value = cell->second;
  // The copy is needed: TrimBlanks returns a view into the temporary string from ValueText, which
  // is gone after this statement.
  const std::string text(TrimBlanks(ValueText(value)));
  // An empty cell leaves the field at the value it already had, so a record's defaults survive.
  if (text.empty()) return true;

  engine::JsonValue json;
  // Tested first, since a registered enumeration's type matches none of the plain types below.
  if (const engine::EnumInfo* enumeration = engine::TypeRegistry::FindEnum(field->type)) {
    // A value name (exact case) or the value's number; the engine takes any number, so a number
    // the enumeration does not name is refused here.
    const std::string name = WithoutSpaces(text);
    int number = 0;
    if (TryParseInt(name, number)) {
      if (!enumeration->NameOf(number)) return fail(text, "not a value of " + enumeration->name);
      json = number;
    } else {
      json = name;
    }
  } else if (IsWholeNumberType(field->type)) {
    int number = 0;
    // Each whole-number field goes through int, so 3000000000 is refused even for a long long.
    if (!TryParseInt(text, number)) return fail(text, "not a whole number");
    json = number;
  } else if (field->type == typeid(float) || field->type == typeid(double)) {
    double number = 0.0;
    if (!TryParseDouble(text, number)) return fail(text, "not a number");
    // Checked on the absolute value, so 1e39 and -1e39 are both refused before being narrowed.
    if (field->type == typeid(float) && std::fabs(number) > std::numeric_limits<float>::max())
      return fail(text, "beyond the range of a float");
    json = number;
  } else if (field->type == typeid(std::string)) {
    json = text;
  } else if (field->type == typeid(bool)) {
    std::string why;
    // Works on the typed value, not the text, so a cell holding 2 counts as true.
    const std::optional<bool> flag = ToBoolean(value, why);
    if (!flag) return fail(text, why);
    json = *flag;
  } else {
    // For other types the typed value is passed on unchanged, and the field's own reader accepts
    // or refuses it.
    json = ToJson(value);
  }

  engine::FieldContext context;
  if (!field->read(target, json, context)) return fail(text, context.Error());
  return true;
}

std::string CSVReader::ValueText(const Value& value) {
  if (const int* whole = std::get_if<int>(&value)) return std::to_string(*whole);
  // Gives the shortest text that reads back as the same double: 0.1 gives "0.1", where
  // std::to_string would give "0.100000".
  if (const double* decimal = std::get_if<double>(&value)) return fmt::format("{}", *decimal);
  return std::get<std::string>(value);
}

// Accepts one optional sign and then digits only, with blanks around them; `out` is written only
// on success.
bool CSVReader::TryParseInt(std::string_view text, int& out) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    // The limit is one above the largest int so that -2147483648 gets through. Testing after each
    // digit also keeps a long run of digits from overflowing the 64-bit total.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  // Turns away 2147483648 without a minus sign, which the loop let pass.
  if (value > 2147483647LL) return false;
  out = static_cast<int>(value);
  return true;
}

// Takes plain decimal and exponent forms with a point, whatever the locale. As in TryParseInt, a
// failure leaves `out` as it was.
bool CSVReader::TryParseDouble(std::string_view text, double& out) {
  text = TrimBlanks(text);
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // Check the shape ourselves: from_chars would also take "inf", "nan" and hexadecimal forms.
  std::size_t i = 0, digits = 0;
  while (i < rest.size() && IsDigit(rest[i])) ++i, ++digits;
  if (i < rest.size() && rest[i] == '.') {
    ++i;
    while (i < rest.size() && IsDigit(rest[i])) ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
    std::size_t exponentDigits = 0;
    while (j < rest.size() && IsDigit(rest[j])) ++j, ++exponentDigits;
    // An exponent needs digits of its own, so "1e" and "1e+" are refused.
    if (exponentDigits == 0) return false;
    i = j;
  }
  // Anything left over, as in "12abc", makes the whole text no number.
  if (i != rest.size()) return false;
  // from_chars wants a leading digit and no '+' before the exponent digits it reads itself.
  std::string number(rest);
  if (number.front() == '.') number.insert(number.begin(), '0');
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // Also refuses a well-formed number that a double cannot hold, such as 1e999.
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return false;
  // The sign was cut off before the conversion and is put back here.
  out = negative ? -value : value;
  return true;
}
