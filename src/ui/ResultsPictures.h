// ResultsPictures: the pictures of the results screens, drawn in code — the 22 rank insignia
// (chevrons, rockers, bars, oak leaves, an eagle, stars and a wreath as the ranks rise) and the
// kill markers per nation (a German cross, a Japanese disc, an Italian roundel).
//
// Registered as the generator of "Ranks/Ranks_NN" and "Textures/Results/<name>" textures and
// sprites; a picture file at that path wins over the recipe. Every picture is the same on
// every run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

class ResultsPictures {
 public:
  static constexpr std::string_view c_RanksFolder = "Ranks/";
  static constexpr std::string_view c_Folder = "Textures/Results/";
  static constexpr int c_InsigniaSize = 128;  // pixels, square
  static constexpr int c_MarkerSize = 64;

  // The kill-marker pictures: "KillMarker_Germany", "KillMarker_Japan", "KillMarker_Italy".
  static const std::vector<std::string>& MarkerNames();
  // The insignia of a rank index 0..21 as a new texture; nullptr outside that range.
  static std::shared_ptr<engine::Texture> GenerateInsignia(int rank);
  // A kill marker (or nullptr when no recipe has that name).
  static std::shared_ptr<engine::Texture> GenerateMarker(std::string_view name);

  static void Register(engine::Resources& resources);
};
