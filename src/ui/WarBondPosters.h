// WarBondPosters: the pictures of the war-bond screen and of the start-up promotion panels,
// drawn in code in the game's poster style (flat period colours, sunbursts, aircraft in
// silhouette, block-lettered slogans on a banner): the 21 war-bond posters
// "WarBondPosters/WarBondPoster1" .. "WarBondPoster21" (no leading zero), and the promotion
// pictures "KelpfallAd" and "Italy01_Promo01". A picture file at one of those paths wins over
// the recipe. Every picture is the same on every run.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

class WarBondPosters {
 public:
  static constexpr int c_Width = 320;  // pixels, portrait
  static constexpr int c_Height = 460;
  static constexpr int c_PromoWidth = 640;
  static constexpr int c_PromoHeight = 320;

  // Poster 1..21 as a new texture; nullptr outside that range.
  static std::shared_ptr<engine::Texture> GeneratePoster(int number);
  // "KelpfallAd" or "Italy01_Promo01"; nullptr for any other name.
  static std::shared_ptr<engine::Texture> GeneratePromo(std::string_view name);
  // The poster number of a picture name ("WarBondPoster7" → 7); 0 for anything else.
  static int PosterNumber(std::string_view name);

  static void Register(engine::Resources& resources);
};
