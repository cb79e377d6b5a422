#include "foundation/SpecData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "foundation/GUIDebug.h"

bool SpecData::ValidateData(const SpecData& /*spec*/) const { return true; }

std::vector<CSVReader::Row> SpecData::LoadCSV(const std::string& filename) { return CSVReader::Read(filename); }

bool SpecData::Fill(void* record, const engine::TypeInfo& type, const CSVReader::Table& table,
                    const CSVReader::Line& line, const std::string& filename) {
  std::string problems;
  bool ok = CSVReader::SetValues(record, type, line.row, &problems);
  // A line cut short would otherwise keep zeros for the columns it lacks, and as a repeat of
  // an earlier model it would replace a good row with them.
  for (const std::string& column : table.columns) {
    if (!line.row.contains(column) && !CSVReader::SetValue(record, type, line.row, column, &problems)) ok = false;
  }
  if (ok) return true;
  const auto key = table.columns.empty() ? line.row.end() : line.row.find(table.columns.front());
  const std::string name = key == line.row.end() ? std::string() : " (" + CSVReader::ValueText(key->second) + ")";
  engine::Log::Error(fmt::format("SpecData: {} line {}{} left out: {}", filename, line.number, name, problems));
  return false;
}

void SpecData::ReportLoad(std::size_t records, std::size_t rows, const std::string& filename,
                          std::string_view typeName) {
  if (records == 0) {
    // In every build: a table that gives nothing leaves its users with nothing to work on.
    engine::Log::Error("SpecData: Failed to load any data from " + filename);
    return;
  }
  GUIDebug::Log("SpecData: Created {0} {3}s from {1} entries in {2}.",
                {static_cast<long long>(records), static_cast<long long>(rows), filename, typeName});
}
