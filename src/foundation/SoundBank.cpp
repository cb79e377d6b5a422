#include "foundation/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "foundation/SoundRecipes.h"

using namespace engine;

namespace {

// --- The cache file -------------------------------------------------------------------------------
// In this machine's byte order (a cache is never moved to another machine): the header below,
// then the samples as signed 16-bit mono.
constexpr char c_Magic[8] = {'B', 'W', 'S', 'O', 'U', 'N', 'D', '2'};  // the last digit counts layouts
struct Header {
  char magic[8];
  std::uint64_t recipeHash;
  std::uint32_t sampleRate;  // Hz
  std::uint32_t channels;
  std::uint64_t count;     // samples
  std::uint64_t checksum;  // of the sample bytes (Checksum below)
};
static_assert(sizeof(Header) == 40, "the header is written as it lies in memory");

// FNV-1a taken eight bytes at a time: the march alone is 1.4 MB, read at every start.
std::uint64_t Checksum(const void* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// The samples of a good cache file for `recipeHash`; nullopt when there is none or it is damaged
// or outdated (then the clip is simply made again and the file replaced).
std::optional<std::vector<std::int16_t>> ReadCache(const std::string& path, std::uint64_t recipeHash) {
  if (!AtomicFile::Exists(path)) return std::nullopt;
  std::string error;
  std::optional<std::string> bytes = AtomicFile::Read(path, &error);
  if (!bytes) {
    Log::Warningf("Sound cache: cannot read '{}' ({}); the clip is made again", path, error);
    return std::nullopt;
  }
  Header header{};
  if (bytes->size() >= sizeof header) std::memcpy(&header, bytes->data(), sizeof header);
  if (bytes->size() < sizeof header || std::memcmp(header.magic, c_Magic, sizeof c_Magic - 1) != 0) {
    Log::Warningf("Sound cache: '{}' is not a cached clip; the clip is made again", path);
    return std::nullopt;
  }
  // Another layout (another last digit) is as outdated as another version of the recipe.
  if (header.magic[7] != c_Magic[7] || header.recipeHash != recipeHash ||
      header.sampleRate != SoundRecipes::c_SampleRate || header.channels != 1) {
    // Expected after every change to the recipes, and then true of most clips: said once.
    static std::atomic<bool> s_told{false};
    if (!s_told.exchange(true)) {
      Log::Infof("Sound cache: clips kept by another version of the recipes are made again ('{}' first)", path);
    }
    return std::nullopt;
  }
  const std::size_t payload = bytes->size() - sizeof header;
  if (header.count > payload / sizeof(std::int16_t) || payload != header.count * sizeof(std::int16_t) ||
      Checksum(bytes->data() + sizeof header, payload) != header.checksum) {
    Log::Warningf("Sound cache: '{}' is damaged; the clip is made again", path);
    return std::nullopt;
  }
  std::vector<std::int16_t> samples(static_cast<std::size_t>(header.count));
  std::memcpy(samples.data(), bytes->data() + sizeof header, payload);
  return samples;
}

void WriteCache(const std::string& path, std::uint64_t recipeHash, const std::vector<std::int16_t>& samples) {
  Header header{};
  std::memcpy(header.magic, c_Magic, sizeof c_Magic);
  header.recipeHash = recipeHash;
  header.sampleRate = SoundRecipes::c_SampleRate;
  header.channels = 1;
  header.count = samples.size();
  const std::size_t payload = samples.size() * sizeof(std::int16_t);
  header.checksum = Checksum(samples.data(), payload);
  std::string bytes(sizeof header + payload, '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, samples.data(), payload);
  if (StorageResult written = AtomicFile::Write(path, bytes); !written) {
    // A read-only or full disk: the game still plays, it only makes the clips at every start. Said
    // once, not for each of the forty clips.
    static std::atomic<bool> s_told{false};
    if (!s_told.exchange(true)) Log::Warningf("Sound cache: not kept ({})", written.message);
  }
}

std::shared_ptr<AudioClip> MakeClip(const std::string& name, const std::string& dataFolder) {
  std::vector<std::int16_t> samples = SoundBank::Samples(name, dataFolder);
  if (samples.empty()) return nullptr;
  auto clip = AudioClip::Create(name, 0, 1, SoundRecipes::c_SampleRate);
  clip->MutablePcm() = std::move(samples);
  // Made once and never written again: a sound device's copy is enough.
  clip->ReleaseSamplesOnUpload();
  // Kept in the cache file, the samples can be read again whenever something needs them, so the
  // clip holds none meanwhile: a silent run (no sound device) never does. Without the file (no
  // data folder, a disk that refused it) they stay, as making them again would mean synthesis.
  std::error_code error;
  if (!dataFolder.empty() && std::filesystem::is_regular_file(SoundBank::CachePath(dataFolder, name), error)) {
    clip->SetSampleSource([name, dataFolder] { return SoundBank::Samples(name, dataFolder); });
    clip->ReleaseSamples();
  }
  return clip;
}

// --- The workers ----------------------------------------------------------------------------------

// One clip to make. Whoever claims it first (a worker, or a caller that cannot wait) makes it.
struct Slot {
  std::string name;
  std::atomic<bool> claimed{false};
  std::promise<std::shared_ptr<AudioClip>> promise;
  std::shared_future<std::shared_ptr<AudioClip>> clip;
};

struct Bank {
  std::mutex mutex;  // Start, Stop and the look-ups of Clip
  bool started = false;
  std::string dataFolder;
  std::vector<std::unique_ptr<Slot>> slots;  // in the order the workers take them
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopping{false};
  std::vector<std::thread> workers;

  ~Bank() { Stop(); }

  void Stop() {
    std::lock_guard lock(mutex);
    stopping = true;
    for (std::thread& worker : workers) worker.join();
    workers.clear();
    slots.clear();
    started = false;
  }

  void Make(Slot& slot) {
    try {
      slot.promise.set_value(MakeClip(slot.name, dataFolder));
    } catch (...) {
      slot.promise.set_exception(std::current_exception());
    }
  }

  void Work() {
    while (!stopping) {
      const std::size_t i = next.fetch_add(1);
      if (i >= slots.size()) return;
      Slot& slot = *slots[i];
      if (!slot.claimed.exchange(true)) Make(slot);
    }
  }
};

Bank& TheBank() {
  // The recipe table is made first so that it outlives the bank, whose destructor may still wait
  // for a worker reading it.
  [[maybe_unused]] static const bool s_recipesFirst = !SoundRecipes::Names().empty();
  static Bank bank;
  return bank;
}

}  // namespace

void SoundBank::Start() {
  Bank& bank = TheBank();
  {
    std::lock_guard lock(bank.mutex);
    if (bank.started) return;
    bank.started = true;
    bank.stopping = false;
    bank.next = 0;
    bank.dataFolder = DataFolder::Path();
    // Longest first: the march takes as long as a dozen short clips together.
    std::vector<std::string> names = SoundRecipes::Names();
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return SoundRecipes::Seconds(a) > SoundRecipes::Seconds(b);
    });
    for (std::string& name : names) {
      auto slot = std::make_unique<Slot>();
      slot->name = std::move(name);
      slot->clip = slot->promise.get_future().share();
      bank.slots.push_back(std::move(slot));
    }
    // A core is left to the main thread, which goes on loading the level meanwhile.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>({std::max(1u, cores - 1), 8u, bank.slots.size()});
    try {
      for (std::size_t i = 0; i < count; ++i) bank.workers.emplace_back([&bank] { bank.Work(); });
    } catch (const std::system_error& e) {
      // Without (enough) threads every clip is still made: by whoever asks for it first.
      Log::Warningf("SoundBank: {} of {} worker threads started ({})", bank.workers.size(), count, e.what());
    }
  }
  if (Engine::HasCurrent()) Application::RegisterStaticClear([] { SoundBank::Stop(); });
}

bool SoundBank::Started() {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  return bank.started;
}

std::shared_ptr<AudioClip> SoundBank::Clip(std::string_view name) {
  Bank& bank = TheBank();
  std::unique_lock lock(bank.mutex);
  if (!bank.started) {
    lock.unlock();
    return MakeClip(std::string(name), DataFolder::Path());
  }
  auto found = std::find_if(bank.slots.begin(), bank.slots.end(), [&](const auto& slot) { return slot->name == name; });
  if (found == bank.slots.end()) return nullptr;
  Slot& slot = **found;
  // Not begun by any worker yet: quicker to make it here than to wait for one to get to it.
  if (!slot.claimed.exchange(true)) bank.Make(slot);
  std::shared_future<std::shared_ptr<AudioClip>> clip = slot.clip;
  lock.unlock();
  try {
    return clip.get();
  } catch (const std::exception& e) {
    Log::Errorf("SoundBank: the clip '{}' could not be made: {}", name, e.what());
    return nullptr;
  }
}

void SoundBank::Stop() { TheBank().Stop(); }

std::string SoundBank::CachePath(const std::string& dataFolder, std::string_view name) {
  std::string path = dataFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += c_CacheFolder;
  path += '/';
  path += name;
  path += ".pcm";
  return path;
}

std::vector<std::int16_t> SoundBank::Samples(std::string_view name, const std::string& dataFolder) {
  const std::uint64_t hash = SoundRecipes::RecipeHash(name);
  if (hash == 0) return {};
  const std::string path = dataFolder.empty() ? std::string() : CachePath(dataFolder, name);
  if (!path.empty()) {
    if (std::optional<std::vector<std::int16_t>> cached = ReadCache(path, hash)) return std::move(*cached);
  }
  std::shared_ptr<AudioClip> made = SoundRecipes::Generate(name);
  if (!made) return {};
  std::vector<std::int16_t> samples = made->Pcm();
  if (!path.empty()) WriteCache(path, hash, samples);
  return samples;
}
