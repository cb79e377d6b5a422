// OffScreenMarker: the arrow at the screen edge that points at an enemy plane out of view.
// So far only what the enemy aircraft call is declared here.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class OffScreenMarker : public engine::Component {
 public:
  // A marker for `target`, or nullptr when none could be made.
  static OffScreenMarker* Add(engine::Transform& target);
  // Destroys the marker's object.
  void Remove();
};
