// What a headless start does not pay for, through the real start. The save files' keys: every
// start reads several encrypted files (the bond records and the campaign save under the save
// password, the device id under a password of its own), and deriving a key is slow on purpose;
// once a start has written the data folder, each later start derives one key per password, not
// one per file. Debug shapes: nothing draws them headless, so a debug run gathers none. The
// overlay's pictures: nothing uploads them headless, so a run draws them only if something reads
// their pixels.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Texture.h"
#include "engine/storage/TaggedFileCodec.h"
#include "foundation/GameState.h"
#include "online/Device.h"
#include "support/TempFolder.h"
#include "ui/HUDPictures.h"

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

// FNV-1a over a picture's bytes.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// The overlay's pictures as they were drawn at creation, before they were drawn on first use: a
// picture read later must be the same picture.
const std::map<std::string, std::uint64_t>& PictureChecksums() {
  static const std::map<std::string, std::uint64_t> checksums = {
      {"ShieldFull", 4027272489016893149ull},
      {"ShieldGold", 11254326341674225853ull},
      {"ShieldEmpty", 11623429716014587065ull},
      {"HitIndicator", 5954606619066071309ull},
      {"HitIndicatorCrit", 2054908928108160797ull},
      {"HeatBar", 3727922226049944229ull},
      {"HeatBarFrame", 13743439808337038757ull},
      {"MarkerArrow", 5633268598915285357ull},
      {"LeadMarker", 5996642052416004485ull},
      {"FireButton", 12180462533556751349ull},
      {"MenuButton", 6535594567814044053ull},
      {"CenterCameraButton", 11669457737692608565ull},
      {"GyroIndicator", 11275784225311520517ull},
  };
  return checksums;
}

// The shields and the other overlay pictures are made at the level load, but headless nothing
// uploads or shows them: a run to combat must not pay for drawing them, and reading one gives
// the pixels it always had.
TEST(HeadlessStartCostTest, TheOverlayPicturesAreDrawnOnlyWhenRead) {
  test::TempFolder data;
  StartupWatch* watch = nullptr;
  std::unique_ptr<engine::Engine> game = e2e::BootHeadlessGame(data.Path(), e_GameMode::Arcade, watch);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
  ASSERT_TRUE(e2e::StepGameUntil(*game, [] { return GameState::State() == e_GameState::InCombat; }, 3000))
      << watch->Failure();
  e2e::StepGame(*game, 50);

  engine::Resources& resources = game->GetResources();
  const std::string folder(HUDPictures::c_Folder);
  int inUse = 0;
  for (const std::string& name : HUDPictures::Names()) {
    if (!resources.IsCached<engine::Texture>(folder + name)) continue;
    ++inUse;
    EXPECT_FALSE(resources.Get<engine::Texture>(folder + name)->HasCpuCopy()) << name << " was drawn headless";
  }
  EXPECT_TRUE(resources.IsCached<engine::Texture>(folder + "ShieldFull")) << "the overlay shows its shields";
  EXPECT_GE(inUse, 2);

  for (const std::string& name : HUDPictures::Names()) {
    const std::shared_ptr<engine::Texture> texture = resources.Get<engine::Texture>(folder + name);
    ASSERT_NE(texture, nullptr) << name;
    const std::uint64_t checksum = Checksum(texture->RawData());
    const auto expected = PictureChecksums().find(name);
    ASSERT_NE(expected, PictureChecksums().end()) << name << ": a new picture needs its checksum here";
    EXPECT_EQ(checksum, expected->second) << name << " reads as another picture";
    // A window uploads it and lets the pixels go; a later read (a new texture limit) makes them again.
    texture->UploadedToGpu();
    EXPECT_FALSE(texture->HasCpuCopy()) << name;
    EXPECT_EQ(Checksum(texture->RawData()), expected->second) << name << " after an upload";
  }
  game.reset();
}

}  // namespace
