/*
 * Keeps one process-wide permission service that callers reach through a reference and can swap,
 * and implements the scripted service. A scripted request is logged, then answered from its script
 * entry or the default. Late answers wait in a list until they are settled together.
 */
#include "engine/platform/PermissionService.h"

#include "engine/platform/DesktopPermissionService.h"
#include "engine/platform/ScriptedPermissionService.h"

namespace engine {
namespace {

std::unique_ptr<PermissionService>& Installed() {
  static std::unique_ptr<PermissionService> service = std::make_unique<DesktopPermissionService>();
  return service;
}

}  // namespace

PermissionService& PermissionService::Instance() { return *Installed(); }

void PermissionService::SetInstance(std::unique_ptr<PermissionService> service) {
  // The assignment destroys the previous service, so a reference kept from Instance() must not
  // outlive this call.
  Installed() = service ? std::move(service) : std::make_unique<DesktopPermissionService>();
}

bool ScriptedPermissionService::IsGranted(std::string_view permission) const {
  auto it = m_granted.find(permission);
  return it != m_granted.end() && it->second;
}

void ScriptedPermissionService::Request(std::string_view permission) {
  m_requests.emplace_back(permission);
  auto scripted = m_script.find(permission);
  const e_Answer answer = scripted == m_script.end() ? m_defaultAnswer : scripted->second;
  switch (answer) {
    case e_Answer::Grant:
      m_granted[std::string(permission)] = true;
      break;
    case e_Answer::Deny:
      m_granted[std::string(permission)] = false;
      break;
    case e_Answer::Late:
      // m_granted is untouched here, so an earlier answer still stands while this one waits;
      // asking twice queues two entries.
      m_pending.emplace_back(permission);
      break;
  }
}

bool ScriptedPermissionService::IsPending(std::string_view permission) const {
  for (const auto& pending : m_pending) {
    if (pending == permission) return true;
  }
  return false;
}

void ScriptedPermissionService::AnswerPending(bool grant) {
  for (auto& permission : m_pending) m_granted[permission] = grant;
  m_pending.clear();
}

}  // namespace engine
