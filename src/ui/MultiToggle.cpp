/*
 * Passes on the toggle's own value-changed event together with index, read when the event fires,
 * and subscribes once even if Start runs again.
 */
#include "ui/MultiToggle.h"

#include "engine/core/Reflection.h"

void MultiToggle::Start() {
  engine::Toggle::Start();
  if (m_listening) return;
  m_listening = true;
  OnValueChanged().AddListener(*this, [this](bool state) { onIndexedValueChanged.Raise(index, state); });
}

void MultiToggle::RegisterType() {
  engine::TypeRegistry::Register<MultiToggle>("MultiToggle").Base<engine::Toggle>().Field("index", &MultiToggle::index);
}
