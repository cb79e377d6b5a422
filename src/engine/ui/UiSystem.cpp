/*
 * Connects the interface toolkit to an engine: start-up registration first, then two hooks per
 * frame. Install registers the component types and resource loaders, sets the hooks that reach
 * into EventSystem, and hands the system to the engine. From then on PollInput drives the current
 * EventSystem, and Render updates the canvases and submits their draw lists. Both hooks take their
 * canvases from the same draw-order query.
 */
#include "engine/ui/UiSystem.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/TouchGestures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiSprites.h"

namespace engine {

void RegisterUiTypes() {
  // The values run row by row, three to a row, so value / 3 is the vertical third and value % 3
  // the horizontal one: LowerCenter, 7, is row 2, column 1.
  TypeRegistry::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                                        {"UpperCenter", 1},
                                                        {"UpperRight", 2},
                                                        {"MiddleLeft", 3},
                                                        {"MiddleCenter", 4},
                                                        {"MiddleRight", 5},
                                                        {"LowerLeft", 6},
                                                        {"LowerCenter", 7},
                                                        {"LowerRight", 8}});
  RectTransform::RegisterType();
  Canvas::RegisterType();
  CanvasScaler::RegisterType();
  CanvasGroup::RegisterType();
  RectMask2D::RegisterType();
  Graphic::RegisterType();
  Image::RegisterType();
  Text::RegisterType();
  LayoutElement::RegisterType();
  LayoutGroup::RegisterType();
  HorizontalOrVerticalLayoutGroup::RegisterType();
  HorizontalLayoutGroup::RegisterType();
  VerticalLayoutGroup::RegisterType();
  GridLayoutGroup::RegisterType();
  ContentSizeFitter::RegisterType();
  Selectable::RegisterType();
  Button::RegisterType();
  Toggle::RegisterType();
  ToggleGroup::RegisterType();
  Slider::RegisterType();
  Scrollbar::RegisterType();
  ScrollRect::RegisterType();
  Dropdown::RegisterType();
  InputField::RegisterType();
  EventSystem::RegisterType();
  EventTrigger::RegisterType();
  Localize::RegisterType();
}

void RegisterUiResources(Resources& resources) {
  Font::RegisterResources(resources);
  UiSprites::RegisterResources(resources);
}

UiSystem& UiSystem::Install(Engine& engine) {
  RegisterUiTypes();
  RegisterUiResources(engine.GetResources());
  // The back event is reached through a static function and belongs to no engine, so its
  // subscribers are dropped when the engine runs its static clears.
  engine.RegisterStaticClear([] { EventSystem::BackPressed().Clear(); });
  // Touch aiming leaves alone a finger that lands on the interface (a HUD button): the gesture
  // facility asks the UI what lies under the finger.
  TouchGestures::SetGuiHitTest([](const Vector2& point) { return EventSystem::RaycastTopmost(point) != nullptr; });
  auto system = std::make_unique<UiSystem>();
  // Taken before the move, which leaves `system` null; the object itself stays where it is, so the
  // reference holds for as long as the engine keeps the system.
  UiSystem& ref = *system;
  engine.AddSystem(std::move(system));
  return ref;
}

void UiSystem::PollInput() {
  EventSystem* events = EventSystem::Current();
  if (!events) {
    // Static, so the vector's storage is reused from call to call.
    static std::vector<Canvas*> s_canvases;
    Canvas::GetCanvasesInDrawOrder(s_canvases);
    if (s_canvases.empty()) return;
    // Reached only with a canvas present, so a run without interface gets no such object. The new
    // EventSystem processes input in this same call.
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  events->Process();
}

void UiSystem::Render() {
  // Runs before the headless test below, so canvases are updated even when nothing is drawn.
  Canvas::ForceUpdateCanvases();
  // Headless (or with no renderer) nothing draws the lists, so none is built: a canvas builds
  // its list when something asks for it.
  const RenderSystem* renderer = RenderSystem::Active();
  if (!renderer || renderer->IsHeadless()) return;
  static std::vector<Canvas*> s_canvases;
  Canvas::GetCanvasesInDrawOrder(s_canvases);
  for (Canvas* canvas : s_canvases) {
    // Canvases with nothing to draw are not submitted.
    if (!canvas->DrawList().commands.empty()) Renderer::SubmitUi(canvas->DrawList());
  }
}

}  // namespace engine
