// What a headless start does not pay for, through the real start. The save files' keys: every
// start reads several encrypted files (the bond records and the campaign save under the save
// password, the device id under a password of its own), and deriving a key is slow on purpose;
// once a start has written the data folder, each later start derives one key per password, not
// one per file. Debug shapes: nothing draws them headless, so a debug run gathers none.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/DebugDraw.h"
#include "engine/storage/TaggedFileCodec.h"
#include "online/Device.h"
#include "support/TempFolder.h"

namespace {

constexpr double c_Step = 0.02;  // seconds per frame

// One start as `brackwing --headless --debug --start-game arcade`: to the main menu and five
// seconds into the arcade game. The derivations it made, counted as a new process makes them
// (no key held, the device id not yet read); `running` is asked before the game closes.
template <typename Running>
std::size_t DerivationsOfOneStart(const test::TempFolder& data, Running running) {
  engine::TaggedFileCodec::ClearKeyCache();
  Device::ClearCachedGUID();
  const std::size_t before = engine::TaggedFileCodec::DerivationCount();
  StartupWatch* watch = nullptr;
  std::unique_ptr<engine::Engine> game = e2e::BootHeadlessGame(data.Path(), e_GameMode::Arcade, watch);
  EXPECT_NE(game, nullptr);
  if (!game) return 0;
  EXPECT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  for (int frame = 0; frame < 600 && watch->FramesToMainMenu() < 0; ++frame) game->StepFrame(c_Step);
  EXPECT_GE(watch->FramesToMainMenu(), 0) << watch->Failure();
  for (int frame = 0; frame < 250; ++frame) game->StepFrame(c_Step);
  running();
  game.reset();
  return engine::TaggedFileCodec::DerivationCount() - before;
}

TEST(HeadlessStartCostTest, AStartDerivesOneKeyPerPasswordNotOnePerFile) {
  test::TempFolder data;
  const auto nothing = [] {};
  // The first launch writes the save files; the second the daily-bond record and the device id.
  EXPECT_LE(DerivationsOfOneStart(data, nothing), 1u);
  EXPECT_LE(DerivationsOfOneStart(data, nothing), 2u);
  // From then on three files under the save password and the device id are read every start.
  EXPECT_EQ(DerivationsOfOneStart(data, nothing), 2u);
  EXPECT_EQ(DerivationsOfOneStart(data, nothing), 2u);
  Device::ClearCachedGUID();
  engine::TaggedFileCodec::ClearKeyCache();
}

// Islands, colliders and trails each add their debug shapes every frame of a debug run; headless,
// where no camera draws them, the run keeps debug drawing off.
TEST(HeadlessStartCostTest, AHeadlessDebugRunGathersNoDebugShapes) {
  test::TempFolder data;
  DerivationsOfOneStart(data, [] {
    EXPECT_FALSE(engine::DebugDraw::Enabled());
    engine::DebugDraw::WireSphere(engine::Vector3(0, 0, 100), 10.0f);
    EXPECT_TRUE(engine::DebugDraw::Lines().empty());
  });
  Device::ClearCachedGUID();
  engine::TaggedFileCodec::ClearKeyCache();
}

}  // namespace
