// UiSystem: joins the UI toolkit to the engine's frame. After input is polled it lets the
// current EventSystem turn input into UI events (making one when a canvas exists and none
// does); before the world is rendered it runs the UI pass (Canvas::ForceUpdateCanvases) and
// hands every canvas's draw list to the renderer in sorting order (headless, where nothing
// would draw them, the lists are not built). Install it after input and
// before rendering, so its lists are drawn in the frame they are built.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class UiSystem final : public EngineSystem {
 public:
  // Registers the UI types and resources (fonts, font materials, built-in sprites) and adds
  // the system to the engine.
  static UiSystem& Install(Engine& engine);

  const char* SystemName() const override { return "UI"; }
  void PollInput() override;
  void Render() override;
};

// Registers the toolkit's component types, structs and enumerations for data files. Idempotent.
void RegisterUiTypes();
// Font, FontMaterial and built-in sprite loaders on an engine's resources.
void RegisterUiResources(Resources& resources);

}  // namespace engine
