// DesktopPermissionService: a desktop has no runtime permissions; everything is granted.
#pragma once

#include "engine/platform/PermissionService.h"

namespace engine {

class DesktopPermissionService final : public PermissionService {
 public:
  bool IsGranted(std::string_view) const override { return true; }
  void Request(std::string_view) override {}
};

}  // namespace engine
