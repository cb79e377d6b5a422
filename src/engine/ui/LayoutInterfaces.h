// The layout roles a UI component can take. Components that have a size of their own (text,
// images, LayoutElement, layout groups) are layout elements; layout groups and ContentSizeFitter
// are controllers that set sizes and positions. LayoutRebuilder runs them (LayoutRebuilder.h).
#pragma once

namespace engine {

// Sizes in local units; a value below 0 means "no say" for that property.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Work out the widths (children's are ready). Then, after widths are set, the heights.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1.0f; }
  virtual float PreferredWidth() const { return -1.0f; }
  virtual float FlexibleWidth() const { return -1.0f; }
  virtual float MinHeight() const { return -1.0f; }
  virtual float PreferredHeight() const { return -1.0f; }
  virtual float FlexibleHeight() const { return -1.0f; }
  // Among several elements on one object, the highest priority with a say wins.
  virtual int LayoutPriority() const { return 0; }
};

// Sets the sizes and positions of its children (layout groups).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Sets its own object's size (ContentSizeFitter); runs before the object's groups.
class ILayoutSelfController : public ILayoutController {};

// An element a layout group leaves alone.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoreLayout() const = 0;
};

}  // namespace engine
