// FxUiFlash: the small flashes on overlay widgets (a shield gained or shattered, a power-up
// button arriving). Put on the root of a pooled interface template: over its life it scales the
// root from m_startScale to m_endScale, turns it, fades every image below it, throws the child
// pieces outward (the shards of a shattered shield) and lets them fall, then hands itself back
// to "Pool_FX". Works in game time, so a pause holds it like every other effect.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

class FxUiFlash : public engine::Component {
 public:
  float m_duration = 0.5f;     // seconds
  float m_startScale = 0.5f;   // uniform local scale at the start ...
  float m_endScale = 2.0f;     // ... and at the end (eased out)
  float m_startAlpha = 1.0f;   // every image's alpha factor at the start ...
  float m_endAlpha = 0.0f;     // ... and at the end (linear)
  float m_spin = 0.0f;         // degrees about z over the whole life
  float m_spread = 0.0f;       // child pieces end this many times farther out than they start
  float m_fall = 0.0f;         // local units the child pieces drop by the end (eased in)

  float m_timer = 0.0f;  // seconds since taken from the pool

  void Awake() override;
  void OnSpawned() override;
  void Update() override;

  static void RegisterType();

 private:
  void Apply(float t);

  // A child piece; one with a rectangle is moved by its anchored position, which layout keeps.
  struct Piece {
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::RectTransform> rect;
    engine::Vector3 start;
  };
  struct Image {
    engine::Ref<engine::Graphic> graphic;
    engine::Color color;
  };
  std::vector<Piece> m_pieces;
  std::vector<Image> m_images;
};
