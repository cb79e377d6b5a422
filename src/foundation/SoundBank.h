// SoundBank: the recipe clips, made once and kept. Each clip's 16-bit samples are stored in the
// data folder under its recipe hash, so a later start reads them instead of synthesising again,
// and Start() has every clip made (or read) on worker threads while the loading screen shows.
//
//   SoundBank::Start();                        // the loading screen, at creation
//   auto click = SoundBank::Clip("click");     // waits only if its worker is not done yet
//
// A clip is always whole when it is handed out: Clip() waits for a clip in the making, or makes
// it on the calling thread when no worker has begun it, so a sound never plays half made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

class SoundBank {
 public:
  // The cache folder inside a data folder.
  static constexpr std::string_view c_CacheFolder = "cache/sounds";

  // Starts making every recipe clip on worker threads and returns at once; the data folder is
  // the one in use now. Nothing when already started. The workers are joined at engine shutdown.
  static void Start();
  // Whether workers were started and not stopped since.
  static bool Started();
  // The clip of the recipe `name` (nullptr without one): from the workers when started (the
  // same clip object for every call until Stop()), else made (or read from the cache) now.
  static std::shared_ptr<engine::AudioClip> Clip(std::string_view name);
  // Lets running workers finish the clip in hand, joins them and forgets every clip.
  static void Stop();

  // The cache file of the recipe `name` in `dataFolder`.
  static std::string CachePath(const std::string& dataFolder, std::string_view name);
  // The 16-bit samples of the recipe `name`: read from the cache in `dataFolder` when it holds
  // this recipe's samples, else synthesised and written there (an empty folder: not cached). A
  // damaged or outdated file is ignored and replaced. Empty when there is no recipe.
  static std::vector<std::int16_t> Samples(std::string_view name, const std::string& dataFolder);
};
