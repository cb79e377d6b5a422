// PermissionService: runtime permissions by name ("android.permission.BLUETOOTH"), as a phone
// asks the player for them. A desktop grants everything (DesktopPermissionService); tests script
// refusals and late answers (ScriptedPermissionService).
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class PermissionService {
 public:
  virtual ~PermissionService() = default;

  virtual bool IsGranted(std::string_view permission) const = 0;
  // Asks for the permission; the answer may come later (IsGranted tells once it has).
  virtual void Request(std::string_view permission) = 0;
  // Whether a request for the permission is still waiting for the player's answer.
  virtual bool IsPending(std::string_view /*permission*/) const { return false; }

  // The installed service; a desktop one until another is installed.
  static PermissionService& Instance();
  // nullptr goes back to the desktop service.
  static void SetInstance(std::unique_ptr<PermissionService> service);
};

}  // namespace engine
