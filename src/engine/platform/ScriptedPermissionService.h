// ScriptedPermissionService: permissions for tests — each is granted, refused, or answered only
// when the test says so, and every request is recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/PermissionService.h"

namespace engine {

class ScriptedPermissionService final : public PermissionService {
 public:
  enum class e_Answer { Grant, Deny, Late };

  // What a request for a permission not scripted answers.
  explicit ScriptedPermissionService(e_Answer defaultAnswer = e_Answer::Grant) : m_defaultAnswer(defaultAnswer) {}

  // How a request for this permission is answered.
  void Script(std::string permission, e_Answer answer) { m_script[std::move(permission)] = answer; }
  // Granted (or not) already, without a request.
  void SetGranted(std::string permission, bool granted) { m_granted[std::move(permission)] = granted; }
  // Late requests made so far get their answer now.
  void AnswerPending(bool grant);

  bool IsGranted(std::string_view permission) const override;
  void Request(std::string_view permission) override;
  bool IsPending(std::string_view permission) const override;

  const std::vector<std::string>& Requests() const { return m_requests; }
  std::size_t PendingCount() const { return m_pending.size(); }

 private:
  e_Answer m_defaultAnswer;
  std::map<std::string, e_Answer, std::less<>> m_script;
  std::map<std::string, bool, std::less<>> m_granted;
  std::vector<std::string> m_requests;
  std::vector<std::string> m_pending;
};

}  // namespace engine
