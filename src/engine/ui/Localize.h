// Localize: binds a label to a term key ("MainMenu/QuitConfirm"): the label shows the term in
// the current language from the moment it is enabled, and again whenever the language changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Localize final : public Component {
 public:
  static void RegisterType();

  const std::string& Term() const { return m_term; }
  // Binds another term and shows it at once.
  void SetTerm(const std::string& term);
  // Writes the translation into the Text on this object.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string m_term;
  EventToken m_token = 0;
  bool m_subscribed = false;
};

}  // namespace engine
