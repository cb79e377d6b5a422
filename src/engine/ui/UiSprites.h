// UiSprites: the toolkit's own plain pictures, drawn in code so a screen looks finished before
// any art exists — a rounded box and a paper panel for nine-slicing, a knob, a checkmark and a
// drop-down arrow. They are white (tinted by the image colour) and load like any sprite:
// Resources::Load<Sprite>("UI/Builtin/RoundedBox"). A picture file at the same path wins.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Resources;
class Sprite;

class UiSprites {
 public:
  static constexpr std::string_view c_Prefix = "UI/Builtin/";
  // "RoundedBox", "Paper", "Knob", "Checkmark", "ArrowDown", "Frame"; nullptr for other names.
  static std::shared_ptr<Sprite> Make(std::string_view name);
  static void RegisterResources(Resources& resources);
};

}  // namespace engine
