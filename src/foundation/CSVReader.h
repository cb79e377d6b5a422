// CSVReader: reads the game's comma-separated data tables (text resources) into rows of typed
// cells, and sets a record's fields from a row by column name through the type registry.
//
// The first line names the columns. A line beginning with "#" (or with "\"#") is a comment, and
// a line whose first cell is empty is skipped. Commas inside double-quoted cells do not split
// them; the quotes are stripped and backslashes dropped. A cell is a whole number when it reads
// as one, else a decimal number when it reads as one, else text; numbers always read with a
// decimal point, whatever the device's regional settings.
//
// Lines and cells are split by hand in one pass, with the same result as the two patterns
// below: the guarded regular expressions refuse long input, and the cell pattern looks ahead to
// the end of the line at every comma, which made a long line cost time quadratic in its length.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
struct TypeInfo;
}

class CSVReader {
 public:
  // One cell: a whole number, a decimal number or text.
  using Value = std::variant<int, double, std::string>;
  // Column name → cell.
  using Row = std::map<std::string, Value, std::less<>>;

  // Line breaks of every kind.
  static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  // A comma followed by an even number of double quotes up to the end of the line.
  static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  static constexpr char TRIM_CHARS = '"';

  // A data row with where it came from, for messages about it.
  struct Line {
    Row row;
    int number = 0;         // 1-based line of the text
    std::size_t cells = 0;  // cells on the line (beyond the header's they are not in `row`)
  };
  // The header's column names, as written, and the data rows in order.
  struct Table {
    std::vector<std::string> columns;
    std::vector<Line> rows;
  };

  // The rows of the text resource at `file` ("Data/AirplaneSpecs"); none when there is none.
  static std::vector<Row> Read(std::string_view file);
  static Table ReadTable(std::string_view file);
  // The rows of a file on the device; none when it does not exist.
  static std::vector<Row> ReadExternal(const std::string& filename);
  static std::vector<Row> Parse(std::string_view text);
  static Table ParseTable(std::string_view text);

  // The text's lines, as LINE_SPLIT_RE splits them ("\r\n", "\n\r", "\n" and "\r" each end one;
  // empty lines included). Views into `text`.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // The line's cells, as SPLIT_RE splits them: at every comma followed by an even number of
  // double quotes up to the end of the line. Views into `line`.
  static std::vector<std::string_view> SplitCells(std::string_view line);

  // SetValue for every column of the row (all are tried); true when every one succeeded.
  // `type` is the registered type of `target` (a registered struct or component). Each failure
  // adds "column: why" to `problems` ("; " between them).
  static bool SetValues(void* target, const engine::TypeInfo& type, const Row& row, std::string* problems = nullptr);
  // The column `propName` into the field of `target` named `propName` without its spaces. A
  // column no field matches, and an empty cell, leave the record as it is and succeed. A cell
  // the field cannot take fails, is logged (debug builds) and leaves the field as it was: a row
  // without the column, a name its enumeration lacks or a number outside it, a text that is no
  // boolean, a number that does not read as the field's type or is beyond its range.
  static bool SetValue(void* target, const engine::TypeInfo& type, const Row& row, std::string_view propName,
                       std::string* problems = nullptr);

  // The cell as text (numbers in the shortest form that reads back the same).
  static std::string ValueText(const Value& value);
  // A whole number: optional blanks, sign, digits, blanks; within the int range.
  static bool TryParseInt(std::string_view text, int& out);
  // A decimal number: optional blanks, sign, digits with a decimal point, exponent, blanks.
  static bool TryParseDouble(std::string_view text, double& out);
};
