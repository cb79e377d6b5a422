/*
 * Reads the table rows for the LoadData template and logs how the load went.
 */
#include "foundation/SpecData.h"

#include "foundation/GUIDebug.h"

bool SpecData::ValidateData(const SpecData& /*spec*/) const { return true; }

std::vector<CSVReader::Row> SpecData::LoadCSV(const std::string& filename) { return CSVReader::Read(filename); }

void SpecData::ReportLoad(std::size_t records, std::size_t rows, const std::string& filename,
                          std::string_view typeName) {
  if (records == 0) {
    // Zero records does not prove an unreadable file: it also follows when the rows were all
    // dropped or refused by validation.
    GUIDebug::LogError("SpecData: Failed to load any data from {0}", {filename});
    return;
  }
  GUIDebug::Log("SpecData: Created {0} {3}s from {1} entries in {2}.",
                {static_cast<long long>(records), static_cast<long long>(rows), filename, typeName});
}
