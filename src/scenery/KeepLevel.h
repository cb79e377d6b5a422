// KeepLevel: holds chosen world angles of its object at 0 every frame (by default the heading),
// whatever its parents do.
#pragma once

#include "engine/core/Component.h"

class KeepLevel : public engine::Component {
 public:
  bool m_levelX = false;  // pitch
  bool m_levelY = true;   // heading
  bool m_levelZ = false;  // roll

  void Update() override;

  static void RegisterType();
};
