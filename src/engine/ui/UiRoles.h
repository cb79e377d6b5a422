// UiRoles: what a component's exact type is to the UI toolkit — a Graphic, a layout element, a
// layout controller (one that sizes itself or one that sizes its children), a layout ignorer —
// found with dynamic_cast once per type and then read from a table. The walks that run every
// frame (drawing, hit tests, layout) meet every component of every UI object; a cross-cast each
// time was most of what they cost. Internal to the UI module; main thread only.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"

namespace engine {

class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;

namespace ui_roles {

// Where each role's base sits in an object of the type (-1: not that role). Every object of
// one most-derived type has its bases at the same offsets.
struct Roles {
  std::ptrdiff_t graphic = -1;
  std::ptrdiff_t element = -1;
  std::ptrdiff_t controller = -1;
  std::ptrdiff_t ignorer = -1;
  bool selfController = false;
};

const Roles& Of(const Component& component);

template <typename T>
T* At(Component& component, std::ptrdiff_t offset) {
  return offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(&component) + offset);
}
template <typename T>
const T* At(const Component& component, std::ptrdiff_t offset) {
  return offset < 0 ? nullptr : reinterpret_cast<const T*>(reinterpret_cast<const char*>(&component) + offset);
}

// dynamic_cast<Graphic*>, dynamic_cast<ILayoutElement*> and so on, by the table.
inline Graphic* AsGraphic(Component& c) { return At<Graphic>(c, Of(c).graphic); }
inline const ILayoutElement* AsElement(const Component& c) { return At<ILayoutElement>(c, Of(c).element); }
inline ILayoutElement* AsElement(Component& c) { return At<ILayoutElement>(c, Of(c).element); }
inline ILayoutController* AsController(Component& c) { return At<ILayoutController>(c, Of(c).controller); }
inline const ILayoutIgnorer* AsIgnorer(const Component& c) { return At<ILayoutIgnorer>(c, Of(c).ignorer); }

}  // namespace ui_roles
}  // namespace engine
