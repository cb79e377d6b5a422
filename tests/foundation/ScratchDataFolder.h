// ScratchDataFolder: a data folder of its own for one test (test processes run in parallel, so
// they must not share the preference file), removed again at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/storage/DataFolder.h"

namespace test {

class ScratchDataFolder {
 public:
  ScratchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brackwing-foundation-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
    engine::DataFolder::SetOverride(m_path);
  }
  ~ScratchDataFolder() {
    engine::DataFolder::SetOverride(std::nullopt);
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace test
