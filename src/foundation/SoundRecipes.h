// SoundRecipes: makes the game's sound effects and the menu march from code — noise bursts,
// filtered oscillators and envelopes, each clip from its own fixed seed, so every run sounds the same.
// Registered as the generator of "Sounds/<name>" clips; a .wav or .ogg at that path wins over the recipe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class Resources;
}  // namespace engine

class SoundRecipes {
 public:
  static constexpr int c_SampleRate = 44100;  // Hz, mono
  // Resource folder of the clips: "Sounds/click".
  static constexpr std::string_view c_Folder = "Sounds/";
  // The loudest sample any recipe writes (full scale is 1).
  static constexpr float c_MaxPeak = 0.9f;

  // Every clip a recipe makes, in a fixed order.
  static const std::vector<std::string>& Names();
  static bool Has(std::string_view name);
  // A new clip named `name`, or nullptr when there is no recipe of that name.
  static std::shared_ptr<engine::AudioClip> Generate(std::string_view name);
  // Whether the clip is meant to loop seamlessly (engines, steam, the march).
  static bool IsLoop(std::string_view name);
  // Changes whenever what Generate(name) makes could: the recipe's row, and the build's hash of
  // the code that synthesises and stores clips. 0 when there is no such recipe. A cached copy of
  // the samples is good exactly while this matches.
  static std::uint64_t RecipeHash(std::string_view name);
  // How long the clip runs, in seconds (0 without a recipe): the longest are worth starting first.
  static float Seconds(std::string_view name);

  // The clips a power-up plays as it starts and ends: "<type>Start" and "<type>End".
  static std::string PowerupStartClip(std::string_view type) { return std::string(type) + "Start"; }
  static std::string PowerupEndClip(std::string_view type) { return std::string(type) + "End"; }

  // Makes the resources answer "Sounds/<name>" with the recipe's clip (through SoundBank, which
  // keeps it on disk and may have it made already) when no file is there.
  static void Register(engine::Resources& resources);
};
