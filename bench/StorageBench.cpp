// Saving and then loading a 20-tag encrypted save file, as a wave-results screen does: the
// save merges with the file on disk (read, decrypt, re-encrypt, atomic write with fsync) and
// the load reads it back. The key derived from the password and the file's salt is cached, so
// PBKDF2 runs once. Goal: under 2 ms per save + load.
// Run: build/<type>/bench/bench_storage (the temp folder's file system decides the fsync cost).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"

namespace {

using namespace engine;

const StorageSettings c_Settings = StorageSettings::Encrypted("0123456789abcdef");

void WriteGame(TaggedFileWriter& writer, int wave) {
  const std::vector<int> eight{0, 1, 2, 3, 4, 5, 6, 7};
  writer.Write("WaveNumber", wave);
  writer.Write("GameTime", 812.5f);
  writer.Write("PowerupLevels", eight);
  writer.Write("Health", 4);
  writer.Write("AdsWatched", 0);
  writer.Write("TotalScore", 123456);
  writer.Write("TotalHits", 3456);
  writer.Write("TotalCritHits", 345);
  writer.Write("TotalKills", 210);
  writer.Write("TotalSpecialKills", 3);
  writer.Write("PowerupsUsed", eight);
  writer.Write("Difficulty", 2);
  writer.Write("FailedAttempts", 1);
  writer.Write("Powerups", eight);
  writer.Write("HighScore", true);
  writer.Write("CoinsEarned", 180);
  writer.Write("CoinsPurchased", 30);
  writer.Write("DeviceID", "0A1B2C3D4E5F60718293A4B5C6D7E8F9");
  writer.Write("LastLoginAwardTime", std::int64_t{-8585763411243825808});
  writer.Write("Version", "0.1.0");
}

void BM_SaveAndLoadEncrypted20Tags(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brackwing-storage-bench";
  std::filesystem::create_directories(folder);
  DataFolder::SetOverride(folder.string());
  {
    TaggedFileWriter first("SaveGameCampaign", c_Settings);
    WriteGame(first, 1);
    first.Save();
  }
  int wave = 1;
  for (auto _ : state) {
    TaggedFileWriter writer("SaveGameCampaign", c_Settings);
    WriteGame(writer, ++wave);
    if (!writer.Save()) state.SkipWithError("save failed");
    TaggedFileReader reader("SaveGameCampaign", c_Settings);
    benchmark::DoNotOptimize(reader.Read<int>("WaveNumber"));
    benchmark::DoNotOptimize(reader.ReadIntArray("PowerupLevels"));
  }
  DataFolder::SetOverride(std::nullopt);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadEncrypted20Tags)->Unit(benchmark::kMicrosecond);

// The floor under the save: one atomic write of a file that size (two fsyncs, file and folder).
void BM_AtomicWriteOnly(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brackwing-storage-bench";
  std::filesystem::create_directories(folder);
  const std::string bytes(700, 'x');
  for (auto _ : state) {
    if (!AtomicFile::Write((folder / "Atomic.sav").string(), bytes)) state.SkipWithError("write failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AtomicWriteOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
