/*
 * Maps the screen's safe rectangle to the anchors of the object's own panel. OnEnable starts
 * iWatch, which calls Refresh after each wait; Refresh compares the screen with the Last fields
 * and calls ApplySafeArea only when something differs. LastOrientation starts as AutoRotation,
 * which CurrentOrientation never returns, so the first Refresh always applies.
 */
#include "ui/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/i18n/TextFormat.h"
#include "engine/ui/RectTransform.h"

namespace {

SafeArea::e_Orientation CurrentOrientation() {
  // A square screen counts as landscape.
  return engine::Screen::Width() >= engine::Screen::Height() ? SafeArea::e_Orientation::Landscape
                                                             : SafeArea::e_Orientation::Portrait;
}

bool Same(const engine::Rect& a, const engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

engine::RectTransform* SafeArea::Panel() {
  if (!m_panel) m_panel = GetComponent<engine::RectTransform>();
  return m_panel;
}

engine::Rect SafeArea::GetSafeArea() { return engine::Screen::SafeArea(); }

float SafeArea::AspectRatio() const {
  const engine::Rect r = GetSafeArea();
  // Zero stands for a rectangle without height, which avoids the division.
  return r.height > 0.0f ? r.width / r.height : 0.0f;
}

void SafeArea::Awake() {
  if (!Panel()) {
    engine::Log::Error("Cannot apply safe area - no RectTransform found on " + GetGameObject().Name());
    Object::Destroy(&GetGameObject());
  }
}

void SafeArea::OnEnable() {
  if (Panel()) StartRoutine(iWatch());
}

engine::Routine SafeArea::iWatch() {
  // One wait object for every pass: the check is cheap, the allocation is not needed.
  const engine::WaitForSeconds wait(1.0f);
  while (IsActiveAndEnabled()) {
    // The wait comes first, so a newly enabled panel is adjusted about a second later unless
    // Refresh is called directly.
    co_await wait;
    Refresh();
  }
}

void SafeArea::Refresh() {
  const engine::Rect safe = GetSafeArea();
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  const e_Orientation orientation = CurrentOrientation();
  if (Same(safe, LastSafeArea) && width == LastScreenWidth && height == LastScreenHeight &&
      orientation == LastOrientation) {
    return;
  }
  LastScreenWidth = width;
  LastScreenHeight = height;
  LastOrientation = orientation;
  ApplySafeArea(safe);
}

void SafeArea::ApplySafeArea(engine::Rect r) {
  // Stored before the axis overrides below, because Refresh compares it with the raw rectangle;
  // storing the altered one would make every check see a change.
  LastSafeArea = r;
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (width <= 0.0f || height <= 0.0f || !Panel()) return;
  // An axis that does not conform spans the full screen.
  if (!ConformX) {
    r.x = 0.0f;
    r.width = width;
  }
  if (!ConformY) {
    r.y = 0.0f;
    r.height = height;
  }
  // Anchors are fractions of the screen: a safe area from x = 100, 1800 wide, on a 2000-wide
  // screen gives 0.05 and 0.95.
  Panel()->SetAnchors(engine::Vector2(r.x / width, r.y / height),
                      engine::Vector2((r.x + r.width) / width, (r.y + r.height) / height));
  // Listeners run after the anchors have moved.
  OnSafeAreaChanged.Invoke();
  if (Logging) {
    engine::Log::Info(engine::TextFormat::Format(
        "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
        {GetGameObject().Name(), r.x, r.y, r.width, r.height, engine::Screen::Width(), engine::Screen::Height()}));
  }
}

void SafeArea::RegisterType() {
  engine::TypeRegistry::Register<SafeArea>("SafeArea")
      .Base<engine::Component>()
      .Field("ConformX", &SafeArea::ConformX)
      .Field("ConformY", &SafeArea::ConformY)
      .Field("Logging", &SafeArea::Logging)
      .Field("OnSafeAreaChanged", &SafeArea::OnSafeAreaChanged)
      .Method("Refresh", &SafeArea::Refresh);
}
