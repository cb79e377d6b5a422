// DataFolderNotice: tells the player, once the main menu is up, that there is no folder to save
// into, so nothing saved in this run will be there next time. The log has said it at start-up;
// the player does not read the log, and every save of the run will fail with the same reason.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class DataFolderNotice : public engine::EngineSystem {
 public:
  // A toast at the main menu stays this long, or until it is touched.
  static constexpr float c_Seconds = 12.0f;
  static constexpr const char* c_LogLine = "Told the player";

  explicit DataFolderNotice(std::string problem) : m_problem(std::move(problem)) {}
  const char* SystemName() const override { return "DataFolderNotice"; }
  void EndFrame() override;

 private:
  std::string m_problem;
  bool m_shown = false;
};
