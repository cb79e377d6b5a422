// A headless engine over the game's own assets (the shipped texts and fonts), with a data
// folder of its own so a stored language never leaks from one test into another.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/i18n/LocalizationManager.h"
#include "support/TempFolder.h"

namespace test {

class GameAssetsTest : public ::testing::Test {
 protected:
  GameAssetsTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::LocalizationManager::Reload();
  }
  ~GameAssetsTest() override { m_engine.reset(); }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }

  TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace test
