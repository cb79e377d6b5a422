// A headless engine on a manual clock, for tests that step exact frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace test {

class HeadlessEngineTest : public ::testing::Test {
 protected:
  HeadlessEngineTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_TEST_ASSETS;
    options.dataDir = ::testing::TempDir();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
  }

  engine::Engine& GetEngine() { return *m_engine; }
  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }
  // Drops the engine (and with it every scene) before the test's own members go.
  void ShutDown() { m_engine.reset(); }

  std::unique_ptr<engine::Engine> m_engine;
};

// Collects log messages of at least a given level while it lives.
class LogCapture {
 public:
  explicit LogCapture(engine::LogType minimum = engine::LogType::Warning) : m_minimum(minimum) {
    m_id = engine::Log::AddListener([this](engine::LogType type, std::string_view message) {
      if (type >= m_minimum) m_messages.emplace_back(message);
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(m_id); }
  const std::vector<std::string>& Messages() const { return m_messages; }
  bool Contains(std::string_view fragment) const {
    for (auto& m : m_messages) {
      if (m.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

 private:
  engine::LogType m_minimum;
  int m_id = 0;
  std::vector<std::string> m_messages;
};

}  // namespace test
