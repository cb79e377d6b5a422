// IAlphaTarget: what a keyframe clip's colour-alpha track drives. Components that have an
// opacity (UI images and text, canvas groups, renderers with a fading material) implement it, so
// the animation module needs to know none of them:
//
//   class Image final : public engine::Component, public engine::IAlphaTarget { ... };
//
// A track's target object uses its first component that implements this.
#pragma once

namespace engine {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  // Opacity in 0..1.
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
