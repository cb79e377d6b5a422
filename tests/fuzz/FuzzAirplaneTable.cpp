// The aircraft table (Data/AirplaneSpecs, a CSV a player may replace): lines and quoted cells,
// then every row into an aircraft record through the type registry, as the game loads it.
#include "FuzzSupport.h"
#include "engine/core/Reflection.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  static const engine::TypeInfo* type = [] {
    AirplaneSpec::RegisterType();
    return engine::TypeRegistry::Find<AirplaneSpec>();
  }();
  const CSVReader::Table table = CSVReader::ParseTable(fuzz::Text(data, size));
  for (const CSVReader::Line& line : table.rows) {
    AirplaneSpec record;
    std::string problems;
    CSVReader::SetValues(&record, *type, line.row, &problems);
    for (const auto& [column, value] : line.row) (void)CSVReader::ValueText(value);
  }
  return 0;
}
