// BuildModeConditional: keeps its object only in one edition of the game (the standard or the
// tournament edition). `any` matches neither, so such an object is always switched off.
#pragma once

#include "engine/core/Component.h"
#include "foundation/BuildInfo.h"

class BuildModeConditional : public engine::Component {
 public:
  BuildInfo::e_SKU m_limitSKU = BuildInfo::e_SKU::standard;

  void Awake() override;
  static void RegisterType();
};
