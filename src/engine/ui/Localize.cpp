/*
 * Pushes the translation of a term into the Text beside it, on enabling, on a new term and on each
 * language change while subscribed.
 */
#include "engine/ui/Localize.h"

#include "engine/core/Reflection.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Text.h"

namespace engine {

void Localize::RegisterType() {
  TypeRegistry::Register<Localize>("Localize")
      .Base<Component>()
      .Field("term", &Localize::m_term)
      .Method("SetTerm", &Localize::SetTerm);
}

void Localize::SetTerm(const std::string& term) {
  m_term = term;
  // While inactive the term is only stored; OnEnable applies it later.
  if (IsActiveAndEnabled()) Apply();
}

void Localize::Apply() {
  if (m_term.empty()) return;
  if (Text* text = GetComponent<Text>()) text->SetText(LocalizationManager::Translate(m_term));
}

void Localize::OnEnable() {
  // Guards against a second subscription, whose token would overwrite the first.
  if (!m_subscribed) {
    m_token = LocalizationManager::LanguageChanged().Subscribe(*this, [this] { Apply(); });
    m_subscribed = true;
  }
  Apply();
}

void Localize::OnDisable() {
  if (m_subscribed) LocalizationManager::LanguageChanged().Unsubscribe(m_token);
  m_subscribed = false;
}

}  // namespace engine
