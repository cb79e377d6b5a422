// Whole-game launches, headless, as `brackwing --headless` starts: the program's systems, the
// game's types and the "Loading" scene, stepped on a manual clock until the start-up has settled
// on a screen. The data folder outlives the launches, so each launch finds what the earlier ones
// stored; the loopback score server is reached through a deployment's Settings.json in it, and
// the wall clock of the save files is the engine's test clock (DateTime::SetNowForTests).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CommandLine.h"
#include "ScoreServerFixture.h"
#include "Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DateTime.h"
#include "foundation/StandIns.h"
#include "ui/Menus.h"

namespace test {

class GameLaunchTest : public ::testing::Test {
 protected:
  using e_Menu = Menus::e_Menu;

  GameLaunchTest() : m_scoreServer(m_certificates.Path()) {
    std::ofstream settings(m_data / "Settings.json");
    settings << R"({"ScoreServerHost": ")" << m_scoreServer.Host() << R"(", "ScoreServerKey": ")" << c_TestKey
             << R"(", "DeviceFilePassword": ")" << c_TestDevicePassword << R"(", "HttpCaFile": ")"
             << m_scoreServer.CaFile() << R"("})";
  }
  ~GameLaunchTest() override {
    m_scoreServer.Server().ReleaseHeld();
    Menus::OnMenuShown.Clear();
    m_engine.reset();
    engine::Reachability::SetOverride(std::nullopt);
    engine::Config::Clear();
    engine::DateTime::SetNowForTests(std::nullopt);
    Device::ClearCachedGUID();
  }

  // One run of the program up to the screen its start-up settles on: a screen in `settleOn`
  // that stays open 20 frames with no request under way. The screens opened on the way are in
  // m_shown.
  void Launch(std::vector<e_Menu> settleOn = {e_Menu::Main}) {
    m_engine.reset();
    engine::Config::Clear();
    Device::ClearCachedGUID();  // a new process
    engine::Reachability::SetOverride(m_reachable);
    CommandLine commandLine;
    commandLine.headless = true;
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    ASSERT_TRUE(InstallSystems(*m_engine, commandLine));
    RegisterGameTypes();
    StandIns::Clear();
    Menus::CurrentMenu = e_Menu::none;
    m_shown.clear();
    Menus::OnMenuShown.Clear();
    Menus::OnMenuShown.Subscribe([this](e_Menu menu) { m_shown.push_back(menu); });
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntilSettled(settleOn)) << "settled on " << Menus::MenuName(Menus::CurrentMenu);
  }

  // Frames until one of `screens` has been open for 20 quiet frames.
  bool StepUntilSettled(const std::vector<e_Menu>& screens, int maxFrames = 3000) {
    auto* client = m_engine->GetSystem<engine::HttpClient>();
    int quietFrames = 0;
    for (int frame = 0; frame < maxFrames && quietFrames < 20; ++frame) {
      if (client) client->WaitForActivity(5);
      m_engine->StepFrame(0.02);
      const bool on = std::find(screens.begin(), screens.end(), Menus::CurrentMenu) != screens.end();
      quietFrames = on && (!client || client->ActiveCount() == 0) ? quietFrames + 1 : 0;
    }
    return quietFrames >= 20;
  }
  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }
  int TimesShown(e_Menu menu) const { return static_cast<int>(std::count(m_shown.begin(), m_shown.end(), menu)); }

  TempFolder m_certificates;
  TempFolder m_data;
  ScoreServer m_scoreServer;
  bool m_reachable = true;
  std::unique_ptr<engine::Engine> m_engine;
  std::vector<e_Menu> m_shown;
};

}  // namespace test
