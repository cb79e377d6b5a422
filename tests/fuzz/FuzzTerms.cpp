// Term files (assets/Localization/<language>.txt): headings, escapes, blocks.
#include "FuzzSupport.h"
#include "engine/i18n/TermTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  engine::TermTable table;
  table.Parse(fuzz::Text(data, size), "Fuzz.txt");
  for (const std::string& key : table.Keys()) {
    if (!table.Find(key)) std::abort();  // every listed key has its text
  }
  return 0;
}
