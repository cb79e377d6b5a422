// The preference file (Preferences.json in the data folder), read at every start-up: a file that
// cannot be read whole is set aside, bad entries are skipped, and what was read is written back
// and must read back the same.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/PlainStore.h"

namespace {

// Per process (runs may go side by side), removed at exit; never freed, so the exit handler can
// still use it.
const std::string& FilePath() {
  static const std::string* path = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("brackwing-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto* file = new std::string((folder / "Preferences.json").string());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(FilePath()).parent_path(), ec);
    });
    return file;
  }();
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << fuzz::Text(data, size);
  engine::PlainStore store(FilePath());
  // A change makes the store write every entry it read.
  if (!store.SetBool("FuzzWritten", true)) std::abort();
  engine::PlainStore reread(FilePath());
  if (reread.Keys() != store.Keys()) std::abort();
  for (const std::string& key : store.Keys()) {
    if (reread.TypeOf(key) != store.TypeOf(key)) std::abort();
    if (store.GetFloat(key) != reread.GetFloat(key) || store.GetInt(key) != reread.GetInt(key) ||
        store.GetString(key) != reread.GetString(key) || store.GetStringList(key) != reread.GetStringList(key)) {
      std::abort();
    }
  }
  return 0;
}
