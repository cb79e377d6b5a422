// TargetReport: a test switch of debug builds (--target-file FILE). After every frame it writes
// where the enemy planes are on the screen, and where the mouse pointer has to be for the guns to
// point at them, together with the counters a test reads (state, wave, score, hits, kills,
// shields, heat), so that a script outside the game can play it through the real window with
// real mouse events. The file is replaced whole each frame, so a reader never sees half of one.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class TargetReport : public engine::EngineSystem {
 public:
  explicit TargetReport(std::string path) : m_path(std::move(path)) {}
  const char* SystemName() const override { return "TargetReport"; }
  void EndFrame() override;

  // The report of the frame just ended: one JSON object (see TargetReport.cpp for its fields).
  static std::string Describe(long frame);

 private:
  std::string m_path;
  long m_frame = 0;
  bool m_failed = false;  // logged once; the game plays on without its report
};
