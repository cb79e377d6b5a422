#include "ui/TermText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Text.h"

void TermText::Set(engine::Text& label, Builder build) {
  TermText* term = label.GetGameObject().GetComponent<TermText>();
  if (!term) term = label.GetGameObject().AddComponent<TermText>();
  term->m_build = std::move(build);
  if (!term->m_subscribed) {
    // Owned by the component: the handler goes with the label. Labels on screens that are
    // switched off follow too, so they are right when the screen opens again.
    engine::LocalizationManager::LanguageChanged().Subscribe(*term, [term] { term->Refill(); });
    term->m_subscribed = true;
  }
  term->Write(label);
}

void TermText::Set(const engine::Ref<engine::Text>& label, Builder build) {
  if (engine::Text* text = label.Get()) Set(*text, std::move(build));
}

void TermText::Refill() {
  if (!m_build) return;
  engine::Text* label = GetComponent<engine::Text>();
  if (!label) return;
  if (label->GetText() != m_written) {
    m_build = nullptr;
    return;
  }
  Write(*label);
}

void TermText::Write(engine::Text& label) {
  m_written = m_build();
  label.SetText(m_written);
}
